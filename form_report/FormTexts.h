#pragma once

#include <QString>

#include "FormAnalysis.h"

// The words the form window and the part report use for a part's form, in
// one place, each through Qt's translator (English source texts). Numbers
// carry a '.' point in every locale.
class FormTexts {
public:
    // "5.00 µm": an amplitude to a hundredth of a micrometre, a tenth of the
    // radius step the gauge resolves.
    static QString Micrometres(double um);
    // One line on the dominant form, or why there is none or no analysis.
    static QString Dominant(const FormAnalysis &form);
    // One line on the ovality; empty when the part was not analysed.
    static QString Ovality(const FormAnalysis &form);
    // What a two-point measurement can and cannot see.
    static QString MethodNote();
    // Axis titles of the bar chart.
    static QString AmplitudeAxis();
    static QString UprAxis();
};
