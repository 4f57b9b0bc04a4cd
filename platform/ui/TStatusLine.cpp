#include "TStatusLine.h"

#include <QFontMetrics>
#include <QLabel>

#include "TQtColor.h"
#include "TQtText.h"

TStatusLine::TStatusLine(TComponent *AOwner) : TControl(AOwner, new QLabel) {
    Label()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label()->setTextFormat(Qt::PlainText);
    Label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label()->setIndent(4);
    // Its own background: a drawing under it must not make the text unreadable.
    Label()->setAutoFillBackground(true);
}

QLabel *TStatusLine::Label() const { return static_cast<QLabel *>(Widget()); }

void TStatusLine::CaptionChanged() {
    Label()->setText(TQtText::ToQString(Caption()));
    Label()->setToolTip(Label()->text());
}

void TStatusLine::FontChanged() { Dock(); }

void TStatusLine::Dock() {
    if (!Parent()) return;
    const int height = QFontMetrics(Widget()->font()).height() + 2 * Label()->frameWidth() + 2;
    SetBounds(0, Parent()->Height() - height, Parent()->Width(), height);
}

void TStatusLine::SetHighlight(TColor background) {
    QPalette palette = Label()->palette();
    palette.setColor(QPalette::Window, TQtColor::ToQColor(background));
    palette.setColor(QPalette::WindowText, Qt::black);
    Label()->setPalette(palette);
}

void TStatusLine::ClearHighlight() { Label()->setPalette(QPalette()); }
