#pragma once

#include "TControl.h"

class QLineEdit;

// A one-line edit box; Text is what it shows, ReadOnly keeps the user from
// changing it.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent *AOwner);

    QLineEdit *LineEdit() const;
    AnsiString Text() const;
    void SetText(const AnsiString &value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);

    void WriteProperty(const AnsiString &name, const TStoredValue &value) override;
};
