#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "TComponent.h"

class QApplication;
class TForm;
class TQtDispatcher;

// The program's Qt application: owns the forms, runs the message loop and
// hands the worker threads' Synchronize calls to it.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Starts Qt with the command line (Qt takes the options it knows) and
    // puts the Qt dispatcher in place. Once only; later calls do nothing.
    void Initialize(int &argc, char **argv);

    // Makes a form owned by the application. The reference is set before the
    // form's constructor runs, so the constructor can reach its form through
    // it; on failure it is null again. OnCreate fires once constructed. The
    // first form made is the main form.
    template <class T>
    void CreateForm(T *&reference);

    TForm *MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until it closes or
    // Terminate is called; then destroys the forms. Meanwhile SIGTERM,
    // SIGINT and SIGHUP close the main form.
    void Run();
    // Ends the message loop.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Destroys every form, newest first, each after its OnDestroy; clears the
    // references CreateForm set.
    void DestroyForms();

    // A message box on a real display; standard error on the offscreen
    // platform, where nobody could close a box.
    void ShowException(const std::exception &e);
    // The window system Qt runs on ("xcb", "wayland", "offscreen"); empty
    // before Initialize.
    AnsiString PlatformName() const;

private:
    void FormConstructed(TForm *form, std::function<void()> clearReference);

    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<TQtDispatcher> dispatcher_;
    TForm *mainForm_ = nullptr;
    bool terminated_ = false;
    struct Made {
        TForm *form;
        std::function<void()> clearReference;
    };
    std::vector<Made> forms_;
};

extern TApplication *Application;

template <class T>
void TApplication::CreateForm(T *&reference) {
    // The constructor reaches its form through the reference, as the rest of
    // the program does.
    void *storage = ::operator new(sizeof(T));
    reference = static_cast<T *>(storage);
    T *form = nullptr;
    try {
        form = ::new (storage) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    reference = form;
    FormConstructed(form, [&reference] { reference = nullptr; });
}
