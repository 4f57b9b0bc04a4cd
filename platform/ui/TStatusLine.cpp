#include "TStatusLine.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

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

void TStatusLine::SetText(const AnsiString &text, const AnsiString &part) {
    part_ = part;
    if (Caption() == text) ShowFitted();
    else SetCaption(text);
}

void TStatusLine::CaptionChanged() { ShowFitted(); }

void TStatusLine::ShowFitted() {
    const QString text = TQtText::ToQString(Caption());
    const QString part = TQtText::ToQString(part_);
    Label()->setToolTip(text);
    const qsizetype count = part.isEmpty() ? 0 : text.count(part);
    const QFontMetrics metrics(Widget()->font());
    const int room = Label()->contentsRect().width() - 2 * Label()->indent();
    if (count == 0 || metrics.horizontalAdvance(text) <= room) {
        Label()->setText(text);
        return;
    }
    QString rest = text;
    rest.remove(part);
    const int minimum = metrics.horizontalAdvance(part.left(6) + QChar(0x2026));
    const int each = std::max(minimum, static_cast<int>((room - metrics.horizontalAdvance(rest)) / count));
    QString shown = text;
    shown.replace(part, metrics.elidedText(part, Qt::ElideMiddle, each));
    Label()->setText(shown);
}

void TStatusLine::FontChanged() { Dock(); }

void TStatusLine::Dock() {
    if (!Parent()) return;
    const int height = QFontMetrics(Widget()->font()).height() + 2 * Label()->frameWidth() + 2;
    SetBounds(0, Parent()->Height() - height, Parent()->Width(), height);
    ShowFitted();
}

void TStatusLine::SetHighlight(TColor background) {
    QPalette palette = Label()->palette();
    palette.setColor(QPalette::Window, TQtColor::ToQColor(background));
    palette.setColor(QPalette::WindowText, Qt::black);
    Label()->setPalette(palette);
}

void TStatusLine::ClearHighlight() { Label()->setPalette(QPalette()); }
