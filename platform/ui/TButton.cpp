/*
 * Wraps a QPushButton: its clicked signal calls Click, which runs OnClick through
 * ExceptionReporter, so a throwing handler is reported under the name "<Name>.OnClick".
 */
#include "TButton.h"

#include <QPushButton>

#include "ExceptionReporter.h"
#include "TQtText.h"

TButton::TButton(TComponent *AOwner) : TControl(AOwner, new QPushButton) {
    QObject::connect(Button(), &QPushButton::clicked, [this] { Click(); });
}

QPushButton *TButton::Button() const { return static_cast<QPushButton *>(Widget()); }

void TButton::Click() {
    if (OnClick) ExceptionReporter::Run([this] { OnClick(this); }, Name + ".OnClick");
}

void TButton::CaptionChanged() { Button()->setText(TQtText::ToQString(Caption())); }

void TButton::WriteEvent(const AnsiString &name, const std::any &method) {
    // Only OnClick is handled here; any other event name goes on to TControl.
    if (name == "OnClick") OnClick = EventFromMethod<TNotifyEvent>(name, method);
    else TControl::WriteEvent(name, method);
}
