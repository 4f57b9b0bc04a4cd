/*
 * A dialog that sets up a gauge study of type 1, 2 or 3 and shows the order in which its
 * measurements will be taken. The constructor builds two pages in a stack: one for a type 1 master
 * study, and one shared by the crossed types 2 and 3. Tolerance fields and a read-only plan view
 * sit below the stack, and every edit that affects the order calls ShowPlan to redraw it from the
 * raw text. On OK, accept calls Read, which checks each field and builds the Setup and the plan. A
 * refusal keeps the dialog open with the reason shown and the offending field focused. A crossed
 * study's random order is rebuilt from the seed shuffle_ both for the view and in Read.
 */
#include "StudyDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "GaugeFacts.h"
#include "PartIdRule.h"

namespace {
QString Tr(const char *source) { return QCoreApplication::translate("StudyDialog", source); }

constexpr int kDecimals = 5;  // what the study's file keeps of a reference or tolerance

// A value in mm as typed, "0.005" or "0,005", with at most 5 decimals.
bool ReadMm(const QString &typed, std::optional<long double> &value) {
    // A comma is taken as the decimal point. The text is parsed into a count at kDecimals places
    // and divided by 100000, so "0,005" gives 0.005. On a parse failure, value is left untouched.
    QString text = typed.trimmed();
    text.replace(',', '.');
    long long scaled = 0;
    if (!Gauge::ParseDecimal(text.toStdString(), kDecimals, scaled)) return false;
    value = static_cast<long double>(scaled) / 100000.0L;
    return true;
}

QString Mm(long long scaled, int decimals) { return QString::fromStdString(Gauge::Fixed(scaled, decimals)); }
}  // namespace

StudyDialog::StudyDialog(const Limits &limits, QWidget *parent)
    : QDialog(parent), random_(std::random_device{}()), shuffle_(random_()) {
    setWindowTitle(Tr("Gauge study"));
    type_ = new QComboBox(this);
    type_->addItem(Tr("Type 1: one master, repeatability and bias (Cg, Cgk)"));
    type_->addItem(Tr("Type 2: parts × operators × trials (GR&R by ANOVA)"));
    type_->addItem(Tr("Type 3: parts × trials, one operator (GR&R by ANOVA)"));

    master_ = new QLineEdit(Tr("master"), this);
    operator_ = new QLineEdit(this);
    placements_ = new QSpinBox(this);
    // The spin boxes hold values in their ranges (placements 10–100, parts 2–50, trials 2–10), so
    // Read does not check them again.
    placements_->setRange(10, 100);
    placements_->setValue(50);
    referenceDiameter_ = new QLineEdit(this);
    referenceRoundness_ = new QLineEdit(this);
    auto *type1 = new QWidget(this);
    auto *type1Form = new QFormLayout(type1);
    type1Form->setContentsMargins(0, 0, 0, 0);
    type1Form->addRow(Tr("Master:"), master_);
    type1Form->addRow(Tr("Operator:"), operator_);
    type1Form->addRow(Tr("Placements:"), placements_);
    type1Form->addRow(Tr("Master's diameter (mm):"), referenceDiameter_);
    type1Form->addRow(Tr("Master's roundness (mm):"), referenceRoundness_);

    parts_ = new QSpinBox(this);
    parts_->setRange(2, 50);
    parts_->setValue(10);
    operators_ = new QLineEdit(QStringLiteral("A, B, C"), this);
    trials_ = new QSpinBox(this);
    trials_->setRange(2, 10);
    trials_->setValue(3);
    alpha_ = new QLineEdit(QStringLiteral("0.05"), this);
    auto *crossed = new QWidget(this);
    auto *crossedForm = new QFormLayout(crossed);
    crossedForm->setContentsMargins(0, 0, 0, 0);
    crossedForm->addRow(Tr("Parts:"), parts_);
    crossedForm->addRow(Tr("Operators (names, comma between):"), operators_);
    crossedForm->addRow(Tr("Trials:"), trials_);
    crossedForm->addRow(Tr("α for pooling the interaction:"), alpha_);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(type1);
    pages_->addWidget(crossed);

    // The diameter's tolerance is the width between the size limits, the
    // roundness's its upper limit.
    toleranceDiameter_ = new QLineEdit(this);
    // The diameter tolerance is filled only when both size limits are set; for example, limits of
    // 19.9900 and 20.0100 give 0.0200. Otherwise it stays empty.
    if (limits.SizeMinSteps() && limits.SizeMaxSteps())
        toleranceDiameter_->setText(Mm(*limits.SizeMaxSteps() - *limits.SizeMinSteps(), Gauge::kStepDecimals));
    toleranceRoundness_ = new QLineEdit(QString::fromStdString(limits.Roundness().Text()), this);
    auto *tolerances = new QFormLayout;
    tolerances->addRow(Tr("Diameter tolerance T (mm):"), toleranceDiameter_);
    tolerances->addRow(Tr("Roundness tolerance T (mm):"), toleranceRoundness_);

    planView_ = new QPlainTextEdit(this);
    planView_->setReadOnly(true);
    planView_->setMinimumHeight(140);
    shuffleButton_ = new QPushButton(Tr("Shuffle"), this);
    auto *planHead = new QHBoxLayout;
    planHead->addWidget(new QLabel(Tr("Order of the measurements:"), this), 1);
    planHead->addWidget(shuffleButton_);

    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #c00000"));
    problem_->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &StudyDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StudyDialog::reject);

    auto *top = new QFormLayout;
    top->addRow(Tr("Study:"), type_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages_);
    layout->addLayout(tolerances);
    layout->addLayout(planHead);
    layout->addWidget(planView_, 1);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Index 0 is type 1 on page 0, and types 2 and 3 share page 1. Choosing type 3 keeps only the
    // first operator name, so "A, B, C" becomes "A".
    connect(type_, &QComboBox::currentIndexChanged, this, [this](int index) {
        ShowPage(index == 0 ? 0 : 1);
        if (index == 2) operators_->setText(operators_->text().section(',', 0, 0).trimmed());
        ShowPlan();
    });
    // Only the fields that change the order redraw the plan; the tolerance, reference and α fields
    // do not.
    for (QLineEdit *field : {master_, operator_, operators_})
        connect(field, &QLineEdit::textChanged, this, &StudyDialog::ShowPlan);
    for (QSpinBox *field : {placements_, parts_, trials_})
        connect(field, &QSpinBox::valueChanged, this, &StudyDialog::ShowPlan);
    // Shuffle draws a new seed and rebuilds the plan from it, and Read later uses that same seed.
    connect(shuffleButton_, &QPushButton::clicked, this, [this] {
        shuffle_ = random_();
        ShowPlan();
    });
    ShowPage(0);
    ShowPlan();
}

void StudyDialog::ShowPage(int page) {
    // Only the page shown takes room: no gap below the shorter one.
    for (int i = 0; i < pages_->count(); ++i)
        pages_->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                         i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // After the size policies change, adjusting the stack and then the dialog shrinks both to the
    // page now shown.
    pages_->setCurrentIndex(page);
    pages_->adjustSize();
    adjustSize();
}

// A hidden label means no refusal is on show, so stale text left in it is not returned.
QString StudyDialog::Problem() const { return problem_->isHidden() ? QString() : problem_->text(); }

bool StudyDialog::Read(StudyFile::Setup &setup, std::vector<StudyPlan::Placement> &plan, QString &why,
                       QWidget *&field) {
    // setup is cleared first, so nothing from an earlier attempt remains; the combo index 0–2
    // becomes type 1–3.
    setup = {};
    setup.type = type_->currentIndex() + 1;
    // A name must pass the part ID rule and StudyPlan::Name, and either failure gives the same
    // message. The lambda does not set field, so each caller sets it.
    auto name = [&why](const QString &typed, const QString &what) -> std::optional<std::string> {
        QString problem;
        const QString checked = PartIdRule::Checked(typed, problem);
        if (!problem.isEmpty() || !StudyPlan::Name(checked.toStdString())) {
            why = Tr("%1 '%2': a name is one word, without blanks, '/', ';' or ','.").arg(what, typed);
            return std::nullopt;
        }
        return checked.toStdString();
    };
    // With required false, an empty field returns true with value unset. With zero true, 0 itself
    // is accepted. Negative values are refused in every case, and field is set to the edit.
    auto mm = [&why, &field](QLineEdit *edit, const QString &what, bool required, bool zero,
                             std::optional<long double> &value) {
        value.reset();
        if (edit->text().trimmed().isEmpty() && !required) return true;
        if (!ReadMm(edit->text(), value) || *value < 0 || (!zero && *value == 0)) {
            why = Tr("%1 '%2' is not a value in mm above zero with at most 5 decimals.").arg(what, edit->text());
            field = edit;
            value.reset();
            return false;
        }
        return true;
    };
    const bool type1 = setup.type == 1;
    // Both tolerances are required only for type 1; in the crossed types they may stay empty and
    // unset.
    if (!mm(toleranceDiameter_, Tr("The diameter tolerance"), type1, false, setup.toleranceDiameter) ||
        !mm(toleranceRoundness_, Tr("The roundness tolerance"), type1, false, setup.toleranceRoundness))
        return false;
    if (type1) {
        const auto master = name(master_->text(), Tr("The master"));
        // The comma expression stores the field to focus and returns false in one statement.
        if (!master) return (field = master_), false;
        const auto op = name(operator_->text(), Tr("The operator"));
        if (!op) return (field = operator_), false;
        // The master's roundness may be 0, but its diameter may not.
        if (!mm(referenceDiameter_, Tr("The master's diameter"), true, false, setup.referenceDiameter) ||
            !mm(referenceRoundness_, Tr("The master's roundness"), true, true, setup.referenceRoundness))
            return false;
        // For type 1, parts holds the master's name and trials the number of placements.
        setup.parts = *master;
        setup.operators = {*op};
        setup.trials = placements_->value();
        plan = StudyPlan::Type1(*master, *op, setup.trials);
        return true;
    }
    // Empty pieces between commas are skipped, so "A,,B" names two operators; each name is
    // checked, and a repeated name is refused.
    for (const QString &typed : operators_->text().split(',', Qt::SkipEmptyParts)) {
        const auto op = name(typed, Tr("The operator"));
        if (!op) return (field = operators_), false;
        if (std::find(setup.operators.begin(), setup.operators.end(), *op) != setup.operators.end()) {
            why = Tr("The operator '%1' is named twice.").arg(QString::fromStdString(*op));
            return (field = operators_), false;
        }
        setup.operators.push_back(*op);
    }
    if (setup.type == 2 && setup.operators.size() < 2) {
        why = Tr("A type 2 study has two operators or more; with one it is a type 3 study.");
        return (field = operators_), false;
    }
    if (setup.type == 3 && setup.operators.size() != 1) {
        why = Tr("A type 3 study has one operator.");
        return (field = operators_), false;
    }
    // As with millimetre values, a comma is taken as the decimal point.
    QString alpha = alpha_->text().trimmed();
    alpha.replace(',', '.');
    bool ok = false;
    setup.alpha = alpha.toDouble(&ok);
    // The study's file keeps α to 6 decimals, as it was typed.
    if (!ok || !(setup.alpha >= 0.000001 && setup.alpha <= 0.999999) ||
        std::abs(setup.alpha * 1e6 - std::round(setup.alpha * 1e6)) > 1e-6) {
        why = Tr("α '%1' is not a number from 0.000001 to 0.999999 with at most 6 decimals.").arg(alpha_->text());
        return (field = alpha_), false;
    }
    // For the crossed types, parts holds the number of parts as text, for example "10".
    setup.parts = std::to_string(parts_->value());
    setup.trials = trials_->value();
    // A fresh generator from the same seed that ShowPlan uses, so Crossed starts from the same
    // generator state as for the order on show.
    std::mt19937 random(shuffle_);
    plan = StudyPlan::Crossed(parts_->value(), setup.operators, setup.trials, random);
    return true;
}

void StudyDialog::ShowPlan() {
    std::vector<StudyPlan::Placement> plan;
    const bool type1 = type_->currentIndex() == 0;
    // Shuffle is disabled for type 1 because its order takes no random generator.
    shuffleButton_->setEnabled(!type1);
    // The order needs the names only: the values are checked by OK.
    if (type1) {
        // The names here are only trimmed, not checked, so the plan is drawn even while a name
        // would be refused on OK.
        plan = StudyPlan::Type1(master_->text().trimmed().toStdString(), operator_->text().trimmed().toStdString(),
                                placements_->value());
    } else {
        std::vector<std::string> operators;
        for (const QString &op : operators_->text().split(',', Qt::SkipEmptyParts))
            operators.push_back(op.trimmed().toStdString());
        std::mt19937 random(shuffle_);
        plan = StudyPlan::Crossed(parts_->value(), operators, trials_->value(), random);
    }
    QStringList lines;
    int n = 0;
    // Lines are numbered from 1; type 1 lines name the master and its placement, the others a part
    // and a trial.
    for (const StudyPlan::Placement &p : plan)
        lines << (type1 ? Tr("%1. master %2 · operator %3 · placement %4") : Tr("%1. part %2 · operator %3 · trial %4"))
                     .arg(++n)
                     .arg(QString::fromStdString(p.part), QString::fromStdString(p.op))
                     .arg(p.trial);
    planView_->setPlainText(lines.join('\n'));
}

// The reason is shown above the buttons. A line edit also gets its text selected, so new typing
// replaces it.
void StudyDialog::Refuse(const QString &why, QWidget *field) {
    problem_->setText(why);
    problem_->show();
    if (field) {
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field)) edit->selectAll();
    }
}

// OK closes the dialog only when Read succeeds; only then are setup_ and plan_ replaced and the
// problem line hidden.
void StudyDialog::accept() {
    QString why;
    QWidget *field = nullptr;
    StudyFile::Setup setup;
    std::vector<StudyPlan::Placement> plan;
    if (!Read(setup, plan, why, field)) return Refuse(why, field);
    setup_ = setup;
    plan_ = plan;
    problem_->hide();
    QDialog::accept();
}
