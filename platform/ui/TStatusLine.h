#pragma once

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

protected:
    void CaptionChanged() override;
    void FontChanged() override;
};
