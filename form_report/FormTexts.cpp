/*
 * Builds the sentences the form window and the part report show about a FormAnalysis. Each
 * sentence is looked up under the FormTexts translation context. Dominant picks its sentence from
 * the analysis state, so only a Complete analysis reaches the amplitude wording.
 */
#include "FormTexts.h"

#include <QCoreApplication>

namespace {
QString Tr(const char *source) { return QCoreApplication::translate("FormTexts", source); }
}  // namespace

// QString::number with 'f' ignores the locale, so 5 becomes "5.00". The %1 stays inside the
// translated text, so a translation can move the unit.
QString FormTexts::Micrometres(double um) { return Tr("%1 \u00b5m").arg(QString::number(um, 'f', 2)); }

QString FormTexts::Dominant(const FormAnalysis &form) {
    switch (form.State()) {
        case FormAnalysis::Status::TooFew:
            return Tr("The form analysis needs a complete part: %1 of %2 diameters so far.")
                .arg(form.Diameters())
                .arg(FormAnalysis::Samples);
        case FormAnalysis::Status::TooMany:
            return Tr("The form analysis needs a complete part of %1 diameters, not %2.")
                .arg(FormAnalysis::Samples)
                .arg(form.Diameters());
        case FormAnalysis::Status::NotANumber:
            return Tr("The form analysis needs %1 diameters that are numbers.").arg(FormAnalysis::Samples);
        case FormAnalysis::Status::Complete: break;
    }
    // A dominant UPR of 0 in a Complete analysis is the case this text words as all diameters
    // being equal.
    if (form.DominantUpr() == 0)
        return Tr("No even form: all %1 diameters are equal (odd-lobed form is not seen, see the note).")
            .arg(FormAnalysis::Samples);
    return Tr("Dominant form: %1 UPR, amplitude %2.")
        .arg(form.DominantUpr())
        .arg(Micrometres(form.AmplitudeUm(form.DominantUpr())));
}

QString FormTexts::Ovality(const FormAnalysis &form) {
    // An incomplete part gets an empty string, which FormWindow uses to hide its label.
    if (!form.Complete()) return {};
    return Tr("Ovality (UPR 2): %1.").arg(Micrometres(form.OvalityUm()));
}

QString FormTexts::MethodNote() {
    // FormAnalysis is given a callback that takes a context and a source text. Each piece is
    // translated under the context FormAnalysis supplies and is handed back as std::string.
    return QString::fromStdString(FormAnalysis::MethodNote([](const char *context, const char *source) {
        return QCoreApplication::translate(context, source).toStdString();
    }));
}

QString FormTexts::AmplitudeAxis() { return Tr("Amplitude (\u00b5m)"); }

QString FormTexts::UprAxis() { return Tr("Undulations per revolution (UPR)"); }
