#include "TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "ExceptionReporter.h"
#include "TForm.h"
#include "TQtDispatcher.h"
#include "TQtText.h"
#include "TerminationSignals.h"

// Lives as long as the process: Qt is shut down by Run, or left to the
// process's end when the program stops before the loop.
TApplication *Application = new TApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    DestroyForms();
    if (TMainThreadDispatcher::Current() == dispatcher_.get()) TMainThreadDispatcher::SetCurrent(nullptr);
    if (qt_) ExceptionReporter::Install({});
}

void TApplication::Initialize(int &argc, char **argv) {
    if (qt_) return;
    qt_ = std::make_unique<QApplication>(argc, argv);
    // The main form's closing ends the loop; other windows do not.
    QApplication::setQuitOnLastWindowClosed(false);
    dispatcher_ = std::make_unique<TQtDispatcher>();
    TMainThreadDispatcher::SetCurrent(dispatcher_.get());
    ExceptionReporter::Install([this](const std::exception &e) { ShowException(e); });
    terminated_ = false;
}

void TApplication::FormConstructed(TForm *form, std::function<void()> clearReference) {
    forms_.push_back({form, std::move(clearReference)});
    if (!mainForm_) {
        mainForm_ = form;
        form->SetClosedCallback([this] { Terminate(); });
    }
    form->AfterConstruction();
}

void TApplication::Run() {
    if (!qt_) throw Exception("Application->Initialize was not called");
    // A stop signal closes the main form as its close button does; it is
    // still caught while the forms are destroyed, so the port gets closed.
    const TerminationSignals stopSignals([this](int) {
        if (mainForm_) mainForm_->Close();
        if (!terminated_) Terminate();
    });
    if (mainForm_ && !terminated_) {
        mainForm_->Show();
        QApplication::exec();
    }
    DestroyForms();
    terminated_ = false;
}

void TApplication::Terminate() {
    terminated_ = true;
    if (qt_) QApplication::quit();
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        Made made = std::move(forms_.back());
        forms_.pop_back();
        made.form->BeforeDestruction();
        if (mainForm_ == made.form) mainForm_ = nullptr;
        delete made.form;
        made.clearReference();
    }
}

AnsiString TApplication::PlatformName() const {
    return qt_ ? TQtText::FromQString(QGuiApplication::platformName()) : AnsiString();
}

void TApplication::ShowException(const std::exception &e) {
    const AnsiString platform = PlatformName();
    if (qt_ && platform != "offscreen" && platform != "minimal") {
        QMessageBox::critical(mainForm_ ? mainForm_->Widget() : nullptr, QApplication::applicationName(),
                              QString::fromUtf8(e.what()));
    } else {
        std::cerr << e.what() << std::endl;
    }
}
