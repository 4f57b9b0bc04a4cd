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
    // Takes the full width of the parent and the bottom rows, one text line
    // high; call again when the parent changes size.
    void Dock();
    // A background that stands out (a verdict), or the usual one again.
    void SetHighlight(TColor background);
    void ClearHighlight();

protected:
    void CaptionChanged() override;
    void FontChanged() override;
};
