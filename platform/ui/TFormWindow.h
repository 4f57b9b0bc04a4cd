#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// The top-level widget of a form, made and used by TForm only: paints the
// form's background under the controls and tells the form about closing and
// resizing, through the calls the form attaches.
class TFormWindow : public QWidget {
public:
    struct Calls {
        std::function<void(QPainter &painter, const QRect &area)> paint;
        std::function<void()> closed;
        std::function<void()> resized;
    };

    TFormWindow();
    void Attach(Calls calls) { calls_ = std::move(calls); }
    // The form is going away: no more calls into it.
    void Detach() { calls_ = {}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Calls calls_;
};
