#pragma once

#include <QLabel>
#include <QWidget>
#include <vector>

#include "FormAnalysis.h"
#include "HarmonicChart.h"

// A window of its own beside the measurement window: the even harmonics of
// the current part as a bar chart, the dominant form and the ovality in
// words, and the note on what a two-point measurement cannot see. The
// measurement window calls ShowPart with the accepted diameters as readings
// come; below 30 it says that the analysis needs a complete part.
class FormWindow : public QWidget {
public:
    explicit FormWindow(QWidget *parent = nullptr);

    // The accepted diameters D1 ... Dn of the current part, in mm, in order.
    void ShowPart(const std::vector<double> &diametersMm);

    const FormAnalysis &Form() const { return chart_->Form(); }
    HarmonicChart *Chart() const { return chart_; }
    QLabel *Dominant() const { return dominant_; }
    QLabel *Ovality() const { return ovality_; }
    QLabel *Note() const { return note_; }

private:
    HarmonicChart *chart_;
    QLabel *dominant_;
    QLabel *ovality_;
    QLabel *note_;
};
