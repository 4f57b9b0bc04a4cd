/*
 * Turns process names, run-rule hits, monitor results and figures into translated display text.
 * Status and ToReview build their sentences from Name and Rule and lower-case the characteristic's
 * name for use mid-sentence. The number formatters show a dash for a missing value, and
 * IndexWithInterval adds a 95 % interval only when one exists.
 */
#include "ProcessTexts.h"

#include <QCoreApplication>

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("ProcessTexts", text); }
}  // namespace

QString ProcessTexts::Name(Characteristic c) {
    switch (c) {
        case Characteristic::Roundness: return Tr("Roundness");
        case Characteristic::DiameterMax: return Tr("Largest diameter");
        case Characteristic::DiameterMin: return Tr("Smallest diameter");
        // Diameter leaves the switch and gets "Mean diameter" below, as does any value outside the
        // listed cases.
        case Characteristic::Diameter: break;
    }
    return Tr("Mean diameter");
}

QString ProcessTexts::Rule(const RunRules::Hit &hit) {
    switch (hit.rule) {
        case 1:
            return hit.upward ? Tr("a part above the upper control limit") : Tr("a part below the lower control limit");
        case 2:
            return hit.upward ? Tr("2 of 3 parts more than 2 sigma above the centre line")
                              : Tr("2 of 3 parts more than 2 sigma below the centre line");
        case 3:
            return hit.upward ? Tr("4 of 5 parts more than 1 sigma above the centre line")
                              : Tr("4 of 5 parts more than 1 sigma below the centre line");
        case 4:
            return hit.upward ? Tr("8 parts in a row above the centre line")
                              : Tr("8 parts in a row below the centre line");
        case 5: return hit.upward ? Tr("6 parts in a row increasing") : Tr("6 parts in a row decreasing");
        // Any rule number other than 1 to 5 is read as the moving-range signal, whichever way
        // upward points.
        default: return Tr("a moving range above its upper control limit");
    }
}

QString ProcessTexts::Status(const std::vector<ProcessMonitor::Signal> &fired) {
    QStringList said;
    for (const ProcessMonitor::Signal &s : fired)
        said << Tr("%1, %2").arg(Name(s.characteristic).toLower(), Rule(s.hit));
    // An empty list still yields the "Process:" prefix, followed by nothing.
    return Tr("Process: %1").arg(said.join(QStringLiteral("; ")));
}

QString ProcessTexts::ToReview(const ProcessMonitor::ToReview &review) {
    const QString name = Name(review.characteristic).toLower();
    // Only exactly one point takes the singular text.
    return review.points == 1 ? Tr("%1 baseline has 1 point to review").arg(name)
                              : Tr("%1 baseline has %2 points to review").arg(name).arg(review.points);
}

QString ProcessTexts::Note(const ProcessNote &note) {
    // The note composes its own sentence and calls back for each piece of text, which is
    // translated in the "ProcessNote" context.
    return QString::fromStdString(
        note.Say([](const char *text) { return QCoreApplication::translate("ProcessNote", text).toStdString(); }));
}

QString ProcessTexts::Mm(std::optional<long double> value) {
    return value ? QString::number(static_cast<double>(*value), 'f', 6) : QStringLiteral("–");
}

QString ProcessTexts::Ppm(std::optional<long double> value) {
    // Worked values: 0.005 gives "< 0.01", 0.347 gives "0.35", 12.6 gives "13" and 0 gives "0".
    if (!value) return QStringLiteral("–");
    // Whole parts per million; below 1 ppm two significant digits, below 0.01 ppm no more than that.
    if (*value > 0 && *value < 0.01L) return QStringLiteral("< 0.01");
    return *value >= 1 || *value == 0 ? QString::number(static_cast<double>(*value), 'f', 0)
                                      : QString::number(static_cast<double>(*value), 'g', 2);
}

QString ProcessTexts::Index(std::optional<long double> value) {
    return value ? QString::number(static_cast<double>(*value), 'f', 2) : QStringLiteral("–");
}

QString ProcessTexts::IndexWithInterval(const CapabilityIndex &index) {
    // Both the value and the interval are needed for the bracketed form, such as "1.33 (1.12–1.54,
    // 95 %)"; otherwise only the value, or a dash, is shown.
    if (!index.value || !index.interval) return Index(index.value);
    return Tr("%1 (%2–%3, 95 %)").arg(Index(index.value), Index(index.interval->first), Index(index.interval->second));
}
