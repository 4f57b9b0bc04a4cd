#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "TColor.h"
#include "TControl.h"

class QLabel;

// A line across the bottom of its parent's client area, under everything
// else, made of places side by side: what the program is doing and what went
// wrong, each thing in its own place. Each place is shortened on its own when
// the line is too narrow; the whole text of a place is its tooltip.
// Control and bidirectional-override characters are shown escaped, never
// obeyed.
class TStatusLine : public TControl {
public:
    struct Place {
        QString text;
        // A piece of text (a part ID, a device, a file's path) that may be
        // shortened in the middle, at each place it occurs; empty: none.
        QString shorten;
        // The whole place may be cut at its end when nothing else helps;
        // a place holding a figure or a verdict never is.
        bool mayCut = false;
        std::optional<TColor> background;  // none: the usual
        // What the tooltip says; empty: the whole text. Lines stay lines.
        QString tooltip;
        // When the place is cut, these first characters stay whole (a
        // figure before the words that may go).
        int keep = 0;
    };

    // places: how many there are; they stay in this order, left to right.
    TStatusLine(TComponent *AOwner, int places = 1);

    int Places() const { return static_cast<int>(places_.size()); }
    void SetPlace(int index, const Place &place);
    const Place &PlaceAt(int index) const { return places_.at(index); }
    // The label that shows a place (its text as shown, its tooltip).
    QLabel *Label(int index = 0) const;
    // The order in which places that may be cut give way when the line is
    // too narrow, each down to what it keeps before the next is touched;
    // none given: from the right.
    void SetGiveWay(std::vector<int> order);
    // Shows text as the only place (kept for a plain window); part may be
    // shortened in the middle.
    void SetText(const AnsiString &text, const AnsiString &part);
    // Takes the full width of the parent and the bottom rows, one text line
    // high; call again when the parent changes size.
    void Dock();

    // Control characters as \r, \n, \t or \xNN; bidirectional marks,
    // embeddings, overrides and isolates as \uXXXX. Everything else stays.
    static QString Escaped(const QString &text);

protected:
    void FontChanged() override;

private:
    void ShowFitted();

    std::vector<Place> places_;
    std::vector<QLabel *> labels_;
    std::vector<int> giveWay_;
};
