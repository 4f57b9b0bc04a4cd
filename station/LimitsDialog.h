#pragma once

#include <QDialog>

#include "Limits.h"

class QLabel;
class QLineEdit;

// The "Limits…" dialog: the roundness tolerance and the smallest and largest
// diameter, each optional. OK takes the three together only when all are
// good; otherwise the dialog stays open and says which value it refuses and
// why, with that field selected.
class LimitsDialog : public QDialog {
public:
    LimitsDialog(const Limits &limits, QWidget *parent = nullptr);

    // The limits taken by OK.
    const Limits &Result() const { return result_; }

    QLineEdit *RoundnessField() const { return roundness_; }
    QLineEdit *SizeMinField() const { return sizeMin_; }
    QLineEdit *SizeMaxField() const { return sizeMax_; }
    // Why the limits change, for the change log; may be empty.
    QLineEdit *ReasonField() const { return reason_; }
    QString Reason() const;
    // Empty while nothing is refused.
    QString Problem() const;

    void accept() override;

private:
    Limits result_;
    QLineEdit *roundness_;
    QLineEdit *sizeMin_;
    QLineEdit *sizeMax_;
    QLineEdit *reason_;
    QLabel *problem_;
};
