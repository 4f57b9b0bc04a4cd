/*
 * Passes Qt's paint, close and resize events to the callbacks TForm attaches; an event whose
 * callback is empty, as after Detach, is not passed on.
 */
#include "TFormWindow.h"

#include <QCloseEvent>
#include <QPainter>

TFormWindow::TFormWindow() { setAttribute(Qt::WA_OpaquePaintEvent); }

void TFormWindow::paintEvent(QPaintEvent *event) {
    if (!calls_.paint) return;
    QPainter painter(this);
    calls_.paint(painter, event->rect());
}

void TFormWindow::closeEvent(QCloseEvent *event) {
    if (calls_.closed) calls_.closed();
    event->accept();
}

void TFormWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (calls_.resized) calls_.resized();
}
