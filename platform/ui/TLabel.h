#pragma once

#include "TControl.h"

class QLabel;

// Static text drawn over the form's background and drawings. With AutoSize
// (the default) it takes the size of its text in its font, whatever size the
// resource stores.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent *AOwner);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    QLabel *Label() const;

    void WriteProperty(const AnsiString &name, const TStoredValue &value) override;
    void Loaded() override;

protected:
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void AdjustSize();

    bool autoSize_ = true;
};
