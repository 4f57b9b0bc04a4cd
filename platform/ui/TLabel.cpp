/*
 * A static-text control over a QLabel that shows plain text from its top-left corner, with no
 * margin or indent. Caption, font and load changes all resize it to fit its text while AutoSize is
 * on.
 */
#include "TLabel.h"

#include <QFontMetrics>
#include <QLabel>

#include "TQtText.h"

TLabel::TLabel(TComponent *AOwner) : TControl(AOwner, new QLabel) {
    Label()->setAutoFillBackground(false);
    Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label()->setTextFormat(Qt::PlainText);
    Label()->setContentsMargins(0, 0, 0, 0);
    Label()->setMargin(0);
    Label()->setIndent(0);
}

QLabel *TLabel::Label() const { return static_cast<QLabel *>(Widget()); }

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TLabel::CaptionChanged() {
    Label()->setText(TQtText::ToQString(Caption()));
    AdjustSize();
}

void TLabel::FontChanged() { AdjustSize(); }

void TLabel::Loaded() { AdjustSize(); }

void TLabel::AdjustSize() {
    // There is nothing to size while AutoSize is off or before a widget exists.
    if (!autoSize_ || !Widget()) return;
    const QFontMetrics metrics(Widget()->font());
    const QString text = TQtText::ToQString(Caption());
    Widget()->resize(metrics.horizontalAdvance(text), metrics.height());
}

void TLabel::WriteProperty(const AnsiString &name, const TStoredValue &value) {
    if (name == "AutoSize") {
        const AnsiString &id = value.AsIdentifier(name);
        // Only the identifiers True and False are accepted; any other value throws.
        if (id != "True" && id != "False") throw Exception("Invalid property value " + id + " for AutoSize");
        SetAutoSize(id == "True");
    } else if (name == "Transparent") {
        // The value is read as an identifier and then dropped.
        value.AsIdentifier(name);  // always transparent: drawings show through
    } else {
        TControl::WriteProperty(name, value);
    }
}
