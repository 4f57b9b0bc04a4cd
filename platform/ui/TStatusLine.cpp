/*
 * Lays out one label per place across the control and fits each place's text into its share of the
 * width. SetPlace escapes and stores a place, and SetGiveWay and Dock change the layout; each of
 * them then runs ShowFitted. ShowFitted measures each non-empty place and shrinks the shortenable
 * pieces in proportion. It then narrows the cuttable places in give-way order and hands any spare
 * width to the last place. The caption holds every non-empty place's text, joined with vertical
 * bars.
 */
#include "TStatusLine.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "TQtColor.h"
#include "TQtText.h"

namespace {
// A shortened piece keeps about this many characters: a short ID or device
// is never shortened at all.
constexpr int kKeptChars = 16;

// True for the left-to-right, right-to-left and Arabic letter marks, the embeddings and overrides
// U+202A to U+202E, and the isolates U+2066 to U+2069.
bool Bidirectional(char16_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
}  // namespace

TStatusLine::TStatusLine(TComponent *AOwner, int places) : TControl(AOwner, new QWidget) {
    // Its own background: a drawing under it must not make the text unreadable.
    Widget()->setAutoFillBackground(true);
    // At least one label is made, so labels_[0], which is read for padding and height, always
    // exists.
    for (int i = 0; i < std::max(1, places); ++i) {
        auto *label = new QLabel(Widget());
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setIndent(4);
        label->setAutoFillBackground(true);
        // The line reads left to right whatever a text holds.
        label->setLayoutDirection(Qt::LeftToRight);
        labels_.push_back(label);
        places_.emplace_back();
    }
}

QLabel *TStatusLine::Label(int index) const { return labels_.at(index); }

QString TStatusLine::Escaped(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\r') out += QStringLiteral("\\r");
        else if (c == '\n') out += QStringLiteral("\\n");
        else if (c == '\t') out += QStringLiteral("\\t");
        else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            out += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else if (Bidirectional(c))
            out += QStringLiteral("\\u") + QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else out += ch;
    }
    return out;
}

void TStatusLine::SetPlace(int index, const Place &place) {
    Place shown = place;
    shown.text = Escaped(place.text);
    shown.shorten = Escaped(place.shorten);
    // keep counts original characters, but escaping can lengthen them, so it is recounted on the
    // escaped prefix: a, tab, b with keep 2 becomes four characters with keep 3.
    shown.keep = static_cast<int>(Escaped(place.text.left(place.keep)).size());
    QStringList tips;
    // Tooltip lines are escaped one by one so the newlines between them stay real; empty lines are
    // dropped.
    for (const QString &line : place.tooltip.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) tips << Escaped(line);
    shown.tooltip = tips.join(QLatin1Char('\n'));
    Place &now = places_.at(index);
    // An unchanged place returns here, without touching the label or refitting the line.
    if (now.text == shown.text && now.shorten == shown.shorten && now.mayCut == shown.mayCut &&
        now.background == shown.background && now.tooltip == shown.tooltip && now.keep == shown.keep)
        return;
    now = shown;
    QLabel *label = labels_.at(index);
    if (shown.background) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, TQtColor::ToQColor(*shown.background));
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    } else {
        label->setPalette(QPalette());
    }
    label->setToolTip(shown.tooltip.isEmpty() ? shown.text : shown.tooltip);
    QStringList whole;
    for (const Place &p : places_)
        if (!p.text.isEmpty()) whole << p.text;
    SetCaption(TQtText::FromQString(whole.join(QStringLiteral(" | "))));
    ShowFitted();
}

void TStatusLine::SetGiveWay(std::vector<int> order) {
    giveWay_ = std::move(order);
    ShowFitted();
}

void TStatusLine::SetText(const AnsiString &text, const AnsiString &part) {
    SetPlace(0, {TQtText::ToQString(text), TQtText::ToQString(part), true, std::nullopt, {}, 0});
}

void TStatusLine::ShowFitted() {
    const int count = Places();
    const QFontMetrics metrics(Widget()->font());
    // Frame and indent on both sides, taken from the first label because every label is set up
    // alike.
    const int pad = 2 * labels_[0]->frameWidth() + 2 * labels_[0]->indent();
    std::vector<int> natural(count, 0), least(count, 0), width(count, 0);
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
        const Place &p = places_[i];
        labels_[i]->setVisible(!p.text.isEmpty());
        if (p.text.isEmpty()) continue;
        shown.push_back(i);
        natural[i] = metrics.horizontalAdvance(p.text) + pad;
        least[i] = natural[i];
        // least is the width with every occurrence of the piece cut to kKeptChars characters plus
        // an ellipsis, but it is never more than natural.
        if (!p.shorten.isEmpty() && p.text.contains(p.shorten)) {
            QString rest = p.text;
            rest.remove(p.shorten);
            const int each = metrics.horizontalAdvance(p.shorten.left(kKeptChars) + QChar(0x2026));
            least[i] = std::min(
                natural[i], metrics.horizontalAdvance(rest) + pad + static_cast<int>(p.text.count(p.shorten)) * each);
        }
        width[i] = natural[i];
    }
    if (shown.empty()) return;
    const int room = Width();
    auto total = [&] {
        int sum = 0;
        for (int i : shown) sum += width[i];
        return sum;
    };
    // First the long pieces in the middle, each in proportion to what it can
    // give, so a long ID gives much and a short device little; then, from the
    // right, whole places that may be cut.
    long long spare = 0;
    for (int i : shown) spare += width[i] - least[i];
    // Each place gives its share of the overflow, rounded up. Since take is at most spare, no
    // place gives more than its own slack. An overflow of 30 with slacks of 60 and 20 takes 23 and
    // 8.
    if (const int over = total() - room; over > 0 && spare > 0) {
        const long long take = std::min<long long>(over, spare);
        for (int i : shown) width[i] -= static_cast<int>((take * (width[i] - least[i]) + spare - 1) / spare);
    }
    // Four M's plus padding is the narrowest a place with nothing kept is cut to.
    const int smallest = metrics.horizontalAdvance(QStringLiteral("MMMM")) + pad;
    std::vector<int> order = giveWay_;
    if (order.empty()) order.assign(shown.rbegin(), shown.rend());
    for (int i : order) {
        if (total() <= room) break;
        // Indexes outside the places, empty places and places without mayCut are skipped.
        if (i < 0 || i >= count || places_[i].text.isEmpty() || !places_[i].mayCut) continue;
        const Place &p = places_[i];
        // What it keeps, its piece shortened as far as it may be, and an ellipsis.
        QString keptText = p.text.left(p.keep);
        if (!p.shorten.isEmpty() && keptText.contains(p.shorten))
            keptText.replace(p.shorten, p.shorten.left(kKeptChars) + QChar(0x2026));
        const int kept = p.keep > 0 ? metrics.horizontalAdvance(keptText + QChar(0x2026)) + pad + 1 : smallest;
        // A place narrows only by what is still over, and not below its kept width unless it was
        // already narrower. For example, width 200, kept 80 and over 50 gives 150.
        width[i] = std::max(std::min(kept, width[i]), width[i] - (total() - room));
    }
    // What is left over goes to the last place, so the line is one panel wide.
    if (total() < room) width[shown.back()] += room - total();

    int x = 0;
    for (int i : shown) {
        const Place &p = places_[i];
        QString text = p.text;
        const int inner = width[i] - pad;
        // A place at its natural width shows its text unchanged.
        if (width[i] < natural[i]) {
            // The part kept whole and the rest, which may be cut at its end.
            QString kept = p.text.left(p.keep);
            QString rest = p.text.mid(p.keep);
            if (!p.shorten.isEmpty() && p.text.contains(p.shorten)) {
                QString others = p.text;
                others.remove(p.shorten);
                const int occurrences = static_cast<int>(p.text.count(p.shorten));
                const int each = std::max(metrics.horizontalAdvance(p.shorten.left(kKeptChars) + QChar(0x2026)),
                                          (inner - metrics.horizontalAdvance(others)) / occurrences);
                const QString shortened = metrics.elidedText(p.shorten, Qt::ElideMiddle, each);
                kept.replace(p.shorten, shortened);
                rest.replace(p.shorten, shortened);
            }
            text = kept + rest;
            if (metrics.horizontalAdvance(text) > inner) {
                // Qt's elision cuts between whole characters and ends with an ellipsis.
                const QString cut =
                    metrics.elidedText(rest, Qt::ElideRight, std::max(0, inner - metrics.horizontalAdvance(kept)));
                // When no character of the rest fits, a lone ellipsis still marks the cut.
                text = kept + (cut.isEmpty() && !rest.isEmpty() ? QString(QChar(0x2026)) : cut);
                // With nothing kept and the result still too wide, the whole text is elided to the
                // inner width.
                if (kept.isEmpty() && metrics.horizontalAdvance(text) > inner)
                    text = metrics.elidedText(text, Qt::ElideRight, inner);
            }
        }
        labels_[i]->setText(text);
        // Labels sit side by side from the left, each as tall as the control.
        labels_[i]->setGeometry(x, 0, width[i], Height());
        x += width[i];
    }
}

void TStatusLine::FontChanged() { Dock(); }

void TStatusLine::Dock() {
    if (!Parent()) return;
    // The height is one line of the font, plus both frame borders and two pixels.
    const int height = QFontMetrics(Widget()->font()).height() + 2 * labels_[0]->frameWidth() + 2;
    SetBounds(0, Parent()->Height() - height, Parent()->Width(), height);
    ShowFitted();
}
