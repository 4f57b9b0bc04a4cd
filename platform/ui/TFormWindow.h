#pragma once

#include <QWidget>

class TForm;

// The top-level widget of a form: paints the form's colour and its backing
// image under the controls, and tells the form about closing and resizing.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm *form);
    // The form is going away: no more calls into it.
    void Detach() { form_ = nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TForm *form_;
};
