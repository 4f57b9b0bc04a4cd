/*
 * Wraps a Qt line edit as a TControl. The base class owns the widget and LineEdit casts it back,
 * so Text and ReadOnly read and write the widget directly and keep no copy here. Form resources
 * reach these setters through WriteProperty, which handles Text and ReadOnly and passes every
 * other name on to TControl.
 */
#include "TEdit.h"

#include <QLineEdit>

#include "TQtText.h"

TEdit::TEdit(TComponent *AOwner) : TControl(AOwner, new QLineEdit) {}

QLineEdit *TEdit::LineEdit() const { return static_cast<QLineEdit *>(Widget()); }

AnsiString TEdit::Text() const { return TQtText::FromQString(LineEdit()->text()); }

void TEdit::SetText(const AnsiString &value) {
    LineEdit()->setText(TQtText::ToQString(value));
    // Show the start of a long text, as a box the user has not typed in does.
    LineEdit()->setCursorPosition(0);
}

bool TEdit::ReadOnly() const { return LineEdit()->isReadOnly(); }

void TEdit::SetReadOnly(bool value) { LineEdit()->setReadOnly(value); }

void TEdit::WriteProperty(const AnsiString &name, const TStoredValue &value) {
    if (name == "Text") {
        SetText(value.AsString(name));
    } else if (name == "ReadOnly") {
        const AnsiString &id = value.AsIdentifier(name);
        // Only the exact identifiers True and False are accepted; any other identifier, a
        // lowercase true included, raises.
        if (id != "True" && id != "False") throw Exception("Invalid property value " + id + " for ReadOnly");
        SetReadOnly(id == "True");
    } else {
        TControl::WriteProperty(name, value);
    }
}
