/*
 * Runs the Limits dialog: three optional limit fields prefilled from the given Limits, a reason
 * field and a hidden red problem label. accept reads the three texts together through
 * Limits::Read. On success it stores the result and closes; otherwise it shows the refusal, grows
 * the dialog to fit and selects the refused field, with result_ unchanged.
 */
#include "LimitsDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "VerdictTexts.h"

namespace {
QString Tr(const char *source) { return QCoreApplication::translate("LimitsDialog", source); }
}  // namespace

// result_ starts as the given limits and changes only in a successful accept, so after Cancel,
// Result returns them as they were.
LimitsDialog::LimitsDialog(const Limits &limits, QWidget *parent) : QDialog(parent), result_(limits) {
    setWindowTitle(Tr("Limits"));
    roundness_ = new QLineEdit(QString::fromStdString(limits.Roundness().Text()), this);
    sizeMin_ = new QLineEdit(QString::fromStdString(limits.SizeMinText()), this);
    sizeMax_ = new QLineEdit(QString::fromStdString(limits.SizeMaxText()), this);
    for (QLineEdit *field : {roundness_, sizeMin_, sizeMax_}) field->setPlaceholderText(Tr("none"));
    reason_ = new QLineEdit(this);
    reason_->setPlaceholderText(Tr("optional, e.g. drawing revision C"));
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #c00000"));
    problem_->hide();

    auto *form = new QFormLayout;
    form->addRow(Tr("Roundness tolerance (mm):"), roundness_);
    form->addRow(Tr("Smallest diameter (mm):"), sizeMin_);
    form->addRow(Tr("Largest diameter (mm):"), sizeMax_);
    form->addRow(Tr("Reason for the change:"), reason_);
    auto *hint = new QLabel(Tr("An empty field judges nothing. Diameters lie within 14.9000 and 14.9999 mm, "
                               "in the gauge's steps of 0.0001 mm; a value on its limit passes."),
                            this);
    hint->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &LimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LimitsDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    // Never smaller than its fields and words need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

QString LimitsDialog::Reason() const {
    // One line in the change log, whatever was pasted.
    return reason_->text().simplified();
}

// Success hides the label without clearing its text, so visibility, not text, says whether a
// refusal is current.
QString LimitsDialog::Problem() const { return problem_->isHidden() ? QString() : problem_->text(); }

void LimitsDialog::accept() {
    Limits limits;
    Limits::Refusal refusal;
    // Read fills a local Limits; result_ is replaced only when all three texts are taken.
    if (Limits::Read(roundness_->text().toStdString(), sizeMin_->text().toStdString(), sizeMax_->text().toStdString(),
                     limits, refusal)) {
        result_ = limits;
        problem_->hide();
        QDialog::accept();
        return;
    }
    problem_->setText(VerdictTexts::Refusal(refusal));
    problem_->show();
    // The dialog grows with the message: the fields keep their height.
    layout()->activate();
    // activate lays out the newly shown label first. A word-wrapped label makes the height depend
    // on the width, so the height is asked for at the current width. The dialog only grows here,
    // never shrinks.
    const int needed =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->totalSizeHint().height();
    if (height() < needed) resize(width(), needed);
    // Any refused field other than roundness or smallest diameter selects the largest-diameter
    // field.
    QLineEdit *field = refusal.field == Limits::Field::Roundness ? roundness_
                       : refusal.field == Limits::Field::SizeMin ? sizeMin_
                                                                 : sizeMax_;
    field->setFocus();
    field->selectAll();
}
