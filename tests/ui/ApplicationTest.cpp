/*
 * Tests the application object's form lifecycle with TTracedForm, which records each step in a
 * shared event list and can be made to fail in its constructor or in OnCreate. CreateForm must set
 * the global pointer before the constructor runs, make the form the main form owned by
 * Application, and then fire OnCreate. DestroyForms must fire OnDestroy, then destroy the form and
 * after it the form's owned components, and reset the global to null. Errors thrown by OnCreate or
 * by button handlers are written to stderr and the program goes on. Run shows the main form and
 * returns when the form closes, through Close or through a stop signal.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <string>
#include <vector>

#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"

namespace {

std::vector<std::string> &Events() {
    // A function-local static, so the list exists before any form records into it; each test
    // clears it in SetUp.
    static std::vector<std::string> events;
    return events;
}

class TTracedForm;
// CreateForm writes the new form's address here, and the constructor compares it with this to show
// that it was set first.
TTracedForm *TracedForm = nullptr;

class TWitness : public TComponent {
public:
    using TComponent::TComponent;
    ~TWitness() override { Events().push_back("component destroyed"); }
};

class TTracedForm : public TForm {
public:
    // Static, so a test can switch failures on before CreateForm builds the form and SetUp can
    // switch them off again.
    static inline bool failConstruction = false;
    static inline bool failCreate = false;

    explicit TTracedForm(TComponent *AOwner) : TForm(AOwner) {
        Events().push_back(TracedForm == this ? "constructor sees its global" : "constructor without global");
        if (failConstruction) throw Exception("cannot build");
        // Owned by the form, so its destructor records when the form's components go.
        new TWitness(this);
        // The handlers capture nothing and record through the static event list.
        OnCreate = [](TObject *) {
            Events().push_back("OnCreate");
            if (failCreate) throw Exception("OnCreate failed");
        };
        OnDestroy = [](TObject *) { Events().push_back("OnDestroy"); };
    }
    ~TTracedForm() override { Events().push_back("form destroyed"); }
};

// Notes the window's close event, which the close button sends too.
class CloseWitness : public QObject {
public:
    CloseWitness(QObject *parent, bool &closed) : QObject(parent), closed_(closed) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Close) closed_ = true;
        // Returning false lets the close event go on to the window.
        return false;
    }

private:
    bool &closed_;
};

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        TTracedForm::failConstruction = false;
        TTracedForm::failCreate = false;
    }
    // Destroys whatever forms a test left behind; tests that already destroyed them reach this
    // call a second time.
    void TearDown() override { Application->DestroyForms(); }
};

TEST_F(ApplicationTest, CreateFormSetsTheGlobalFirstAndFiresOnCreateOnceConstructed) {
    Application->CreateForm(TracedForm);
    ASSERT_NE(TracedForm, nullptr);
    EXPECT_EQ(Application->MainForm(), TracedForm);
    EXPECT_EQ(TracedForm->Owner(), Application);
    EXPECT_EQ(Events(), (std::vector<std::string>{"constructor sees its global", "OnCreate"}));
}

TEST_F(ApplicationTest, OnDestroyFiresBeforeTheFormAndItsComponentsGo) {
    Application->CreateForm(TracedForm);
    Events().clear();
    Application->DestroyForms();
    // The form's own destructor records before the owned component's does, so owned components go
    // after the form's destructor body runs.
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnDestroy", "form destroyed", "component destroyed"}));
    EXPECT_EQ(TracedForm, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, AFailingConstructorLeavesNoFormBehind) {
    TTracedForm::failConstruction = true;
    EXPECT_THROW(Application->CreateForm(TracedForm), Exception);
    EXPECT_EQ(TracedForm, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    // An empty list shows that the partly built form was not left owned by Application.
    EXPECT_TRUE(Application->Components().empty());
}

TEST_F(ApplicationTest, AnErrorInOnCreateIsShownAndTheProgramGoesOn) {
    TTracedForm::failCreate = true;
    // The error text is captured from stderr, which is where this code shows it.
    testing::internal::CaptureStderr();
    Application->CreateForm(TracedForm);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(TracedForm, nullptr);
    EXPECT_NE(shown.find("OnCreate failed"), std::string::npos) << shown;
}

TEST_F(ApplicationTest, AnErrorInAButtonHandlerIsShownAndTheProgramGoesOn) {
    Application->CreateForm(TracedForm);
    auto *button = new TButton(TracedForm);
    button->SetParent(TracedForm);
    int clicks = 0;
    button->OnClick = [&clicks](TObject *) {
        ++clicks;
        throw Exception("button failed");
    };
    testing::internal::CaptureStderr();
    // click() emits Qt's clicked signal, so the handler runs the way it does for a user's click;
    // the second click shows the button still works after the first throw.
    button->Button()->click();  // through Qt's signal, as a user's click
    button->Button()->click();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(clicks, 2);
    EXPECT_NE(shown.find("button failed"), std::string::npos) << shown;
}

TEST_F(ApplicationTest, RunShowsTheMainFormAndReturnsWhenItCloses) {
    Application->CreateForm(TracedForm);
    bool shownWhileRunning = false;
    // A zero-delay single shot runs only once the event loop inside Run is going, so isVisible is
    // read while Run is active.
    QTimer::singleShot(0, [&shownWhileRunning] {
        shownWhileRunning = TracedForm->Widget()->isVisible();
        TracedForm->Close();
    });
    Application->Run();
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_EQ(TracedForm, nullptr) << "Run destroys the forms at its end";
    EXPECT_NE(std::find(Events().begin(), Events().end(), "OnDestroy"), Events().end());
}

// The program ends on a stop signal as on its close button: the loop ends and
// the forms are destroyed, OnDestroy first; afterwards the signal's own
// handling is back.
TEST_F(ApplicationTest, AStopSignalClosesTheMainFormAsItsCloseButtonDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Events().clear();
        Application->CreateForm(TracedForm);
        bool closed = false;
        TracedForm->Widget()->installEventFilter(new CloseWitness(TracedForm->Widget(), closed));
        // The signal is sent from inside the running loop, after Run has set up its handling.
        QTimer::singleShot(0, [signal] { kill(getpid(), signal); });
        Application->Run();
        EXPECT_TRUE(closed) << strsignal(signal);
        EXPECT_EQ(TracedForm, nullptr) << strsignal(signal);
        EXPECT_NE(std::find(Events().begin(), Events().end(), "OnDestroy"), Events().end()) << strsignal(signal);
        struct sigaction now = {};
        // With a null new action, sigaction only reads the current one; SIG_DFL shows that Run
        // restored the default handling for the next signal in the loop.
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << strsignal(signal);
    }
}

}  // namespace
