#pragma once

#include "TControl.h"

class QPushButton;

// A push button; OnClick runs on a click or a key press while it has focus.
// An exception from the handler is shown and the program goes on.
class TButton : public TControl {
public:
    explicit TButton(TComponent *AOwner);

    QPushButton *Button() const;
    // As a click by the user would.
    void Click();

    TNotifyEvent OnClick;

    void WriteEvent(const AnsiString &name, const std::any &method) override;

protected:
    void CaptionChanged() override;
};
