#pragma once

#include "TColor.h"
#include "TControl.h"

class QLabel;

// A line of text across the bottom of its parent's client area, under
// everything else: what the program is doing and what went wrong.
class TStatusLine : public TControl {
public:
    explicit TStatusLine(TComponent *AOwner);

    QLabel *Label() const;
    // Shows text as the caption; where the line is too narrow, each
    // occurrence of part (a long device path) is shortened in the middle,
    // so that what follows it stays in view. The tooltip holds the whole text.
    void SetText(const AnsiString &text, const AnsiString &part);
    // Takes the full width of the parent and the bottom rows, one text line
    // high; call again when the parent changes size.
    void Dock();
    // A background that stands out (a verdict), or the usual one again.
    void SetHighlight(TColor background);
    void ClearHighlight();

protected:
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void ShowFitted();

    AnsiString part_;
};
