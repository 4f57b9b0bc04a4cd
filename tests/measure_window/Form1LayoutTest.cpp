/*
 * Opens Form1 through the fixture's OpenWindow with a missing device and checks that the window is
 * built as stored. A table of ControlCase rows drives one parameterized test per label, button and
 * edit box. Each run finds the control by name and checks its parent, position and visibility,
 * then the rules for its kind, then its font both as a TFont and as the QFont and palette Qt
 * shows. Separate tests cover the window's geometry and colour, the order of its components, the
 * tab order, the serial component's settings, the status line when no device opens, and the
 * fallback to the stored port.
 */
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>
#include <string>
#include <vector>

#include "Form1Fixture.h"
#include "TQtColor.h"

namespace {

// Picks which branch of IsLaidOutAsStored checks a control and which palette role must carry its
// font colour.
enum class Kind { Label, Button, Edit };

// One control as stored: position, size, caption and font; width and height are compared only for
// buttons and the edit box.
struct ControlCase {
    const char *name;
    Kind kind;
    int left, top, width, height;  // labels: the stored size, replaced by the text's
    const char *text;
    TColor fontColor;
    // Negative, as stored; the shown QFont must have the negated pixel size, so -20 becomes 20
    // pixels.
    int fontHeight;
    int charset;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ControlCase &c, std::ostream *os) { *os << c.name; }

// Buttons and the edit box show the window's font.
const ControlCase kControls[] = {
    {"Label1", Kind::Label, 40, 8, 100, 25, "計算次數：", clNavy, -20, ANSI_CHARSET},
    {"Label2", Kind::Label, 136, 8, 59, 25, "Label2", clBlack, -20, ANSI_CHARSET},
    {"Label3", Kind::Label, 208, 8, 100, 25, "圓柱半徑：", clNavy, -20, ANSI_CHARSET},
    {"Label4", Kind::Label, 304, 8, 59, 25, "Label4", clBlack, -20, ANSI_CHARSET},
    {"Label5", Kind::Label, 128, 192, 44, 25, "Max:", clNavy, -20, ANSI_CHARSET},
    {"Label6", Kind::Label, 184, 200, 59, 25, "Label6", clBlack, -20, ANSI_CHARSET},
    {"Label7", Kind::Label, 128, 232, 38, 25, "Min:", clNavy, -20, ANSI_CHARSET},
    {"Label8", Kind::Label, 184, 240, 59, 25, "Label8", clBlack, -20, ANSI_CHARSET},
    {"Label9", Kind::Label, 120, 272, 80, 25, "Average:", clNavy, -20, ANSI_CHARSET},
    {"Label10", Kind::Label, 200, 280, 59, 20, "Label10", clBlack, -17, ANSI_CHARSET},
    {"Label11", Kind::Label, 120, 312, 96, 29, "真圓度：", clRed, -23, ANSI_CHARSET},
    {"Button1", Kind::Button, 40, 192, 65, 25, "Button1", clWindowText, -13, DEFAULT_CHARSET},
    {"Button2", Kind::Button, 40, 232, 65, 25, "Button2", clWindowText, -13, DEFAULT_CHARSET},
    {"Button3", Kind::Button, 40, 272, 65, 25, "Button3", clWindowText, -13, DEFAULT_CHARSET},
    {"Edit1", Kind::Edit, 224, 312, 121, 24, "Edit1", clWindowText, -13, DEFAULT_CHARSET},
    {"Button4", Kind::Button, 40, 312, 65, 25, "Button4", clWindowText, -13, DEFAULT_CHARSET},
    {"Button5", Kind::Button, 496, 8, 75, 25, "Button5", clWindowText, -13, DEFAULT_CHARSET},
};

// Each kControls row becomes its own test instance, named by the row's name.
class Form1ControlTest : public Form1Fixture, public testing::WithParamInterface<ControlCase> {};

TEST_P(Form1ControlTest, IsLaidOutAsStored) {
    OpenWindow(MissingDevice);
    const ControlCase &c = GetParam();
    // The cast gives null both when no component has that name and when it is not a TControl, and
    // the assertion stops the test before anything dereferences it.
    auto *control = dynamic_cast<TControl *>(Form1->FindComponent(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Parent(), Form1);
    EXPECT_EQ(control->Widget()->parentWidget(), Form1->Widget());
    EXPECT_EQ(control->Left(), c.left);
    EXPECT_EQ(control->Top(), c.top);
    EXPECT_TRUE(control->Visible());

    // Captions are UTF-8, so the Chinese label texts compare equal to the QString the widget
    // holds.
    const QString text = QString::fromUtf8(c.text);
    switch (c.kind) {
        case Kind::Label: {
            auto *label = dynamic_cast<TLabel *>(control);
            ASSERT_NE(label, nullptr) << "not a TLabel";
            EXPECT_TRUE(label->AutoSize());
            EXPECT_EQ(TQtText::ToQString(label->Caption()), text);
            EXPECT_EQ(label->Label()->text(), text);
            EXPECT_FALSE(label->ParentFont());
            // Sized to its text in its own font, not to the stored size.
            const QFontMetrics metrics(control->Widget()->font());
            // Label1 is stored 100 wide, yet its width must be the caption's advance in its own
            // 20-pixel font.
            EXPECT_EQ(control->Width(), metrics.horizontalAdvance(text));
            EXPECT_EQ(control->Height(), metrics.height());
            break;
        }
        case Kind::Button: {
            auto *button = dynamic_cast<TButton *>(control);
            ASSERT_NE(button, nullptr) << "not a TButton";
            EXPECT_EQ(button->Button()->text(), text);
            // OnClick is only tested for being set, not for what it does.
            EXPECT_TRUE(button->OnClick) << "OnClick bound";
            EXPECT_TRUE(button->ParentFont());
            EXPECT_EQ(control->Width(), c.width);
            EXPECT_EQ(control->Height(), c.height);
            break;
        }
        case Kind::Edit: {
            auto *edit = dynamic_cast<TEdit *>(control);
            ASSERT_NE(edit, nullptr) << "not a TEdit";
            EXPECT_EQ(edit->LineEdit()->text(), text);
            EXPECT_TRUE(edit->ReadOnly());
            EXPECT_TRUE(edit->ParentFont());
            EXPECT_EQ(control->Width(), c.width);
            EXPECT_EQ(control->Height(), c.height);
            break;
        }
    }

    const TFont &font = control->Font();
    EXPECT_EQ(font.Name, AnsiString("MS Sans Serif"));
    EXPECT_EQ(font.Height, c.fontHeight);
    EXPECT_EQ(font.Color, c.fontColor);
    EXPECT_EQ(font.Charset, c.charset);
    EXPECT_FALSE(font.Bold);
    EXPECT_FALSE(font.Italic);
    const QFont shown = control->Widget()->font();
    EXPECT_EQ(shown.families(), (QStringList{"Liberation Sans", "DejaVu Sans", "AR PL UMing TW"}));
    // Font.Height -13 must show as pixelSize 13.
    EXPECT_EQ(shown.pixelSize(), -c.fontHeight);
    // Labels colour their text with WindowText, buttons with ButtonText and the edit box with
    // Text; that role must hold the stored TColor converted by TQtColor.
    const QPalette::ColorRole role = c.kind == Kind::Label    ? QPalette::WindowText
                                     : c.kind == Kind::Button ? QPalette::ButtonText
                                                              : QPalette::Text;
    EXPECT_EQ(control->Widget()->palette().color(role), TQtColor::ToQColor(c.fontColor));
}

// Tests are named after the control, so a failure reads as
// Table/Form1ControlTest.IsLaidOutAsStored/Label11.
INSTANTIATE_TEST_SUITE_P(Table, Form1ControlTest, testing::ValuesIn(kControls),
                         [](const testing::TestParamInfo<ControlCase> &p) { return std::string(p.param.name); });

using Form1LayoutTest = Form1Fixture;

TEST_F(Form1LayoutTest, WindowIsPlacedAndColouredAsTheProgramSetsIt) {
    OpenWindow(MissingDevice);
    EXPECT_EQ(Form1->Name, AnsiString("Form1"));
    EXPECT_EQ(Form1->Caption(), AnsiString("Form1"));
    EXPECT_EQ(Form1->Widget()->windowTitle(), "Form1");
    EXPECT_EQ(Form1->Left(), 40);
    EXPECT_EQ(Form1->Top(), 20);
    EXPECT_EQ(Form1->ClientWidth(), 730);
    EXPECT_EQ(Form1->ClientHeight(), 465);
    // At the default scale the canvas image has exactly the client area's 730 by 465 pixels.
    EXPECT_EQ(Form1->Canvas->Image().size(), QSize(730, 465));
    EXPECT_EQ(Form1->Color(), clSilver);
    const TFont &font = Form1->Font();
    EXPECT_EQ(font.Name, AnsiString("MS Sans Serif"));
    EXPECT_EQ(font.Height, -13);
    EXPECT_EQ(font.Color, clWindowText);
    EXPECT_EQ(font.Charset, DEFAULT_CHARSET);
    EXPECT_EQ(Application->MainForm(), Form1);
}

// The order is creation order, not name order: Label11 follows Button3, and StatusLine comes last
// with no published member.
TEST_F(Form1LayoutTest, ComponentsAreStoredInOrderAndBoundToThePublishedMembers) {
    OpenWindow(MissingDevice);
    std::vector<std::string> names;
    for (TComponent *c : Form1->Components()) names.push_back(c->Name.str());
    const std::vector<std::string> expected = {
        "ComThread1", "Label1",  "Label2",  "Label3",  "Label4",  "Label5", "Label6",  "Label7",  "Label8",    "Label9",
        "Label10",    "Button1", "Button2", "Button3", "Label11", "Edit1",  "Button4", "Button5", "StatusLine"};
    EXPECT_EQ(names, expected);
    const std::vector<TComponent *> members = {
        Form1->ComThread1, Form1->Label1,  Form1->Label2,  Form1->Label3, Form1->Label4,  Form1->Label5,
        Form1->Label6,     Form1->Label7,  Form1->Label8,  Form1->Label9, Form1->Label10, Form1->Button1,
        Form1->Button2,    Form1->Button3, Form1->Label11, Form1->Edit1,  Form1->Button4, Form1->Button5};
    // Only the first 18 entries have members; StatusLine is checked by name alone, and expected[i]
    // names any mismatch.
    for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(members[i], Form1->Components()[i]) << expected[i];
}

// Walks Qt's focus chain from Button1 and keeps only widgets that accept Tab focus, so the labels
// drop out of the list.
TEST_F(Form1LayoutTest, TabOrderRunsThroughTheButtonsAndTheEditBox) {
    OpenWindow(MissingDevice);
    const std::vector<QWidget *> expected = {Form1->Button1->Widget(), Form1->Button2->Widget(),
                                             Form1->Button3->Widget(), Form1->Edit1->Widget(),
                                             Form1->Button4->Widget(), Form1->Button5->Widget()};
    std::vector<QWidget *> chain;
    QWidget *w = expected.front();
    do {
        if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != expected.front() && chain.size() < 20);
    EXPECT_EQ(chain, expected);
}

TEST_F(Form1LayoutTest, SerialComponentHasTheStoredSettingsAndTheDefaults) {
    OpenWindow(MissingDevice);
    ComThread::TComThread *com = Form1->ComThread1;
    // Baud, data bits, parity and stop bits together are what the status line spells as 9600 7E2.
    EXPECT_EQ(com->Baud(), 9600u);
    EXPECT_EQ(com->DataBits(), 7u);
    EXPECT_EQ(com->Parity(), ComThread::even);
    EXPECT_EQ(com->StopBits(), ComThread::s2);
    EXPECT_EQ(com->Port(), 2u);
    EXPECT_EQ(com->Timeout(), 200u);
    EXPECT_EQ(com->BufSize(), 128u);
    EXPECT_EQ(com->PacketSize(), 80u);
    EXPECT_TRUE(com->OnPacketReceived);
}

TEST_F(Form1LayoutTest, WithoutADeviceTheWindowOpensAndSaysWhy) {
    OpenWindow(MissingDevice);
    Form1->Show();
    EXPECT_TRUE(Form1->Widget()->isVisible());
    EXPECT_FALSE(Form1->ComThread1->Connected());
    EXPECT_EQ(Form1->ComThread1->ErrorText(), AnsiString("Comport Unavailable."));
    const std::string device = MissingDevice;
    // The missing device's path appears twice: as the port's name and again in front of the
    // system's reason.
    EXPECT_EQ(Status(), device + " 9600 7E2 Comport Unavailable. " + device + ": No such file or directory");
    // Under every control, across the window.
    EXPECT_EQ(Form1->StatusLine->Left(), 0);
    EXPECT_EQ(Form1->StatusLine->Width(), 730);
    EXPECT_EQ(Form1->StatusLine->Top() + Form1->StatusLine->Height(), 465);
    // Every other control must end at or above the status line's top edge, so none is covered by
    // it.
    for (TControl *control : Form1->Controls()) {
        if (control == Form1->StatusLine) continue;
        EXPECT_LE(control->Top() + control->Height(), Form1->StatusLine->Top()) << control->Name;
    }
}

TEST_F(Form1LayoutTest, TheStoredPortIsReadWhenNoDeviceIsGiven) {
    // An empty device makes the component use its stored port, which opens as /dev/ttyS1; rfind at
    // position 0 checks only the status's start.
    OpenWindow("");
    EXPECT_EQ(Form1->ComThread1->Device(), AnsiString("/dev/ttyS1"));
    EXPECT_EQ(Status().rfind("/dev/ttyS1 9600 7E2 ", 0), 0u) << Status();
}

}  // namespace
