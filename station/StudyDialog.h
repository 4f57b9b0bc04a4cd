#pragma once

#include <QDialog>
#include <random>
#include <vector>

#include "Limits.h"
#include "StudyFile.h"
#include "StudyPlan.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

// The "Gauge study…" dialog: the study's type, then for a type 1 study the
// master, its operator, the placements and the master's reference values
// with the tolerances (the diameter's defaults to size max − size min, the
// roundness's to its upper limit); for a GR&R the number of parts, the
// operators' names, the trials, the tolerances (optional) and α. The order of
// the measurements is shown before OK (parts in a random order within each
// trial and operator); Shuffle draws another. OK takes the set-up only when
// every value is good; otherwise the dialog stays open and says why.
class StudyDialog : public QDialog {
public:
    StudyDialog(const Limits &limits, QWidget *parent = nullptr);

    // Taken by OK: the set-up (without its number and time) and the plan shown.
    const StudyFile::Setup &Setup() const { return setup_; }
    const std::vector<StudyPlan::Placement> &Plan() const { return plan_; }

    QComboBox *TypeField() const { return type_; }
    QLineEdit *MasterField() const { return master_; }
    QLineEdit *OperatorField() const { return operator_; }
    QSpinBox *PlacementsField() const { return placements_; }
    QLineEdit *ReferenceDiameterField() const { return referenceDiameter_; }
    QLineEdit *ReferenceRoundnessField() const { return referenceRoundness_; }
    QLineEdit *ToleranceDiameterField() const { return toleranceDiameter_; }
    QLineEdit *ToleranceRoundnessField() const { return toleranceRoundness_; }
    QSpinBox *PartsField() const { return parts_; }
    QLineEdit *OperatorsField() const { return operators_; }
    QSpinBox *TrialsField() const { return trials_; }
    QLineEdit *AlphaField() const { return alpha_; }
    QPlainTextEdit *PlanView() const { return planView_; }
    // Empty while nothing is refused.
    QString Problem() const;

    void accept() override;

private:
    // The set-up and plan the fields make; false with the refusal in words.
    bool Read(StudyFile::Setup &setup, std::vector<StudyPlan::Placement> &plan, QString &why, QWidget *&field);
    void ShowPlan();
    void ShowPage(int page);
    void Refuse(const QString &why, QWidget *field);

    std::mt19937 random_;
    unsigned shuffle_;  // the seed of the plan shown
    StudyFile::Setup setup_;
    std::vector<StudyPlan::Placement> plan_;
    QComboBox *type_;
    QStackedWidget *pages_;
    QLineEdit *master_, *operator_;
    QSpinBox *placements_;
    QLineEdit *referenceDiameter_, *referenceRoundness_;
    QLineEdit *toleranceDiameter_, *toleranceRoundness_;
    QSpinBox *parts_;
    QLineEdit *operators_;
    QSpinBox *trials_;
    QLineEdit *alpha_;
    QPlainTextEdit *planView_;
    QPushButton *shuffleButton_;
    QLabel *problem_;
};
