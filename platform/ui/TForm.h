#pragma once

#include <QRect>
#include <functional>
#include <memory>

#include "TColor.h"
#include "TControl.h"
#include "TImageCanvas.h"

class QPainter;
class TFormWindow;

// A top-level window. Left and Top place the window on the screen; Width and
// Height (also ClientWidth and ClientHeight) are the size of its client area,
// the area the controls and the canvas use. The canvas draws into a backing
// image that the window repaints under its controls; it grows with the
// client area and never shrinks, so a drawing cut off by a smaller window
// comes back when the window grows again. Text on the canvas is drawn in the
// form's font.
//
// A form made by the application fires OnCreate once its constructor has
// finished and OnDestroy before it and its components are destroyed; an
// exception from either is shown and does not stop the program.
class TForm : public TControl {
public:
    explicit TForm(TComponent *AOwner);
    ~TForm() override;

    // The class name a form resource must give for this form.
    virtual AnsiString ClassName() const { return "TForm"; }

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int value) { SetWidth(value); }
    void SetClientHeight(int value) { SetHeight(value); }
    void SetWidth(int value) override;
    void SetHeight(int value) override;

    TColor Color() const { return color_; }
    void SetColor(TColor value);

    void Show();
    void Hide();
    void Close();
    // Repaints the window from its backing image.
    void Invalidate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnResize;

    TImageCanvas *const Canvas;

    // Fires OnCreate: called by whoever made the form, once made.
    void AfterConstruction();
    // Fires OnDestroy: called by whoever destroys the form, just before.
    void BeforeDestruction();

    // Called once the user or Close has closed the window; the application
    // ends its message loop through it when this is the main form.
    void SetClosedCallback(std::function<void()> callback) { closed_ = std::move(callback); }

    void WriteProperty(const AnsiString &name, const TStoredValue &value) override;
    void WriteEvent(const AnsiString &name, const std::any &method) override;

protected:
    // The canvas draws text in the form's font.
    void FontChanged() override;
    // Reads the form resource at a Qt resource path (":/...") into this form.
    void ReadResource(const char *path);
    // Orders keyboard focus among the form's controls by their TabOrder.
    void ApplyTabOrder();

private:
    void FireEvent(const TNotifyEvent &event, const char *what);
    void GrowCanvas(int width, int height);
    // For the window widget.
    void PaintBackground(QPainter &painter, const QRect &area);
    void WindowClosed();
    void WindowResized();

    TFormWindow *window_;
    std::unique_ptr<TImageCanvas> canvas_;
    TColor color_ = clBtnFace;
    std::function<void()> closed_;
};
