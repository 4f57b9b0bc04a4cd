/*
 * Builds the form window and refreshes it for each part. ShowPart analyses the diameters once and
 * hands that same FormAnalysis to the chart and to both text labels.
 */
#include "FormWindow.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "FormTexts.h"

FormWindow::FormWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      chart_(new HarmonicChart(this)),
      dominant_(new QLabel(this)),
      ovality_(new QLabel(this)),
      note_(new QLabel(this)) {
    setWindowTitle(QCoreApplication::translate("FormWindow", "Form of the part"));
    // The chart's face list at 13 px becomes the window font, which the labels inherit.
    setFont(HarmonicChart::ChartFont(13));
    note_->setWordWrap(true);
    note_->setText(FormTexts::MethodNote());
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dominant_->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chart_, 1);
    layout->addWidget(dominant_);
    layout->addWidget(ovality_);
    layout->addSpacing(6);
    layout->addWidget(note_);
    resize(560, 520);
    // An empty part shows the too-few text and a chart without bars until the first reading.
    ShowPart({});
}

void FormWindow::ShowPart(const std::vector<double> &diametersMm) {
    const FormAnalysis form(diametersMm);
    chart_->Show(form);
    dominant_->setText(FormTexts::Dominant(form));
    const QString ovality = FormTexts::Ovality(form);
    ovality_->setText(ovality);
    // Hidden when empty, so an incomplete part leaves no blank line.
    ovality_->setVisible(!ovality.isEmpty());
}
