#include "TFormWindow.h"

#include <QCloseEvent>
#include <QPainter>

#include "TForm.h"

TFormWindow::TFormWindow(TForm *form) : form_(form) {}

void TFormWindow::paintEvent(QPaintEvent *event) {
    if (!form_) return;
    QPainter painter(this);
    form_->PaintBackground(painter, event->rect());
}

void TFormWindow::closeEvent(QCloseEvent *event) {
    if (form_) form_->WindowClosed();
    event->accept();
}

void TFormWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (form_) form_->WindowResized();
}
