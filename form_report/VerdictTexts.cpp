/*
 * Turns verdicts, failed checks and refused limits into translatable words under the context
 * VerdictTexts. The figures arrive as the records' texts and are inserted as they are, so their
 * decimals and point never follow the locale. Status and Reasons are built from Reason, and
 * Refusal from Why.
 */
#include "VerdictTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
QString Tr(const char *source) { return QCoreApplication::translate("VerdictTexts", source); }

// Converts the records' text unchanged, with no locale formatting of numbers.
QString Q(const std::string &text) { return QString::fromStdString(text); }
}  // namespace

QString VerdictTexts::Reason(const PartVerdict::Reason &reason) {
    switch (reason.check) {
        case PartVerdict::Check::Roundness: return Tr("roundness %1 mm above %2").arg(Q(reason.value), Q(reason.limit));
        case PartVerdict::Check::SizeMin:
            // The first arg fills %1 and %2 with the two texts. The angle, an integer, then fills
            // the remaining %3.
            return Tr("diameter %1 mm below %2 at %3\u00b0").arg(Q(reason.value), Q(reason.limit)).arg(reason.angleDeg);
        case PartVerdict::Check::SizeMax:
            return Tr("diameter %1 mm above %2 at %3\u00b0").arg(Q(reason.value), Q(reason.limit)).arg(reason.angleDeg);
    }
    // Reached only for a check value outside the three cases, which then yields empty text.
    return {};
}

QString VerdictTexts::Status(const PartVerdict &verdict) {
    QString text = Q(verdict.Verdict());
    // A part with no reasons stays one word. Each reason is appended after a middle dot.
    for (const PartVerdict::Reason &reason : verdict.Reasons()) text += QStringLiteral(" \u00b7 ") + Reason(reason);
    return text;
}

QString VerdictTexts::Verdict(const std::string &verdict) {
    if (verdict == "PASS") return Tr("PASS");
    if (verdict == "FAIL") return Tr("FAIL");
    // Any other text, including the empty verdict of an unjudged part, passes through
    // untranslated.
    return Q(verdict);
}

QString VerdictTexts::Checks(const PartVerdict &verdict) {
    QStringList checks;
    for (const PartVerdict::Reason &reason : verdict.Reasons()) {
        switch (reason.check) {
            case PartVerdict::Check::Roundness: checks << Tr("roundness"); break;
            case PartVerdict::Check::SizeMin: checks << Tr("size min"); break;
            case PartVerdict::Check::SizeMax: checks << Tr("size max"); break;
        }
    }
    // The separator is translated too, so a language can join the words its own way.
    return checks.join(Tr(", "));
}

QString VerdictTexts::Reasons(const PartVerdict &verdict) {
    QStringList lines;
    for (const PartVerdict::Reason &reason : verdict.Reasons()) lines << Reason(reason);
    return lines.join(QLatin1Char('\n'));
}

QString VerdictTexts::Incomplete() { return Tr("INCOMPLETE"); }

QString VerdictTexts::Refusal(const Limits::Refusal &refusal) {
    QString field;
    switch (refusal.field) {
        case Limits::Field::Roundness: field = Tr("Roundness tolerance"); break;
        case Limits::Field::SizeMin: field = Tr("Smallest diameter"); break;
        case Limits::Field::SizeMax: field = Tr("Largest diameter"); break;
    }
    const QString why = Why(refusal);
    // A refusal with no problem gives empty text, never a bare field name with a colon.
    return why.isEmpty() ? why : Tr("%1: %2").arg(field, why);
}

QString VerdictTexts::Why(const Limits::Refusal &refusal) {
    const QString text = Q(refusal.text);
    const bool roundness = refusal.field == Limits::Field::Roundness;
    switch (refusal.problem) {
        // No problem means nothing to say; Refusal relies on this empty text.
        case Limits::Problem::None: return {};
        case Limits::Problem::NotANumber: return Tr("'%1' is not a number in mm").arg(text);
        case Limits::Problem::TooManyDecimals:
            return roundness
                       ? Tr("%1 mm has more than 5 decimals: the records keep a roundness to 0.00001 mm").arg(text)
                       : Tr("%1 mm is finer than the gauge's step of 0.0001 mm").arg(text);
        case Limits::Problem::OutOfRange:
            return roundness ? Tr("%1 mm is not above 0 and below 0.1 mm").arg(text)
                             : Tr("%1 mm is outside what the gauge reads, 14.9000 to 14.9999 mm").arg(text);
        // Only a smallest diameter can be above the largest, so this text needs no field test.
        case Limits::Problem::MinAboveMax: return Tr("%1 mm is above the largest diameter").arg(text);
    }
    return {};
}
