// The Limits dialog: the three values taken together, or refused with the
// reason while the dialog stays open.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDialogButtonBox>

#include "LimitsDialog.h"

namespace {

// Every dialog starts from these limits, so a refusal can be checked as leaving them exactly as
// they were. EXPECT is used here because gtest allows ASSERT only in functions returning void.
Limits Given() {
    Limits limits;
    Limits::Refusal refusal;
    EXPECT_TRUE(Limits::Read("0.0025", "", "14.9300", limits, refusal));
    return limits;
}

TEST(LimitsDialogTest, ShowsTheLimitsAndTakesAllThreeOrSaysWhichItRefuses) {
    struct Case {
        const char *roundness, *sizeMin, *sizeMax;
        const char *problem;  // empty: taken
        // After a refusal, the field that should be wholly selected. It is unused for cases that
        // are taken.
        int field;            // 0, 1, 2: the one selected
    };
    // The cases cover: taken values; all three empty; a decimal comma and spaces around; the
    // smallest above the largest; a value outside the gauge's range; one finer than its step; a
    // value that is not a number; and decimals at and past the five the records keep.
    const Case cases[] = {
        {"0.003", "14.9250", "14.9300", "", 0},
        {"", "", "", "", 0},
        {"0,002", " 14.925 ", "", "", 0},
        {"0.003", "14.9400", "14.9300", "Smallest diameter: 14.9400 mm is above the largest diameter", 1},
        {"0.003", "14.8000", "", "Smallest diameter: 14.8000 mm is outside what the gauge reads, 14.9000 to 14.9999 mm",
         1},
        {"0.003", "", "14.93005", "Largest diameter: 14.93005 mm is finer than the gauge's step of 0.0001 mm", 2},
        {"abc", "", "", "Roundness tolerance: 'abc' is not a number in mm", 0},
        // At and beyond the decimals the records keep.
        {"0.00001", "14.9000", "14.9999", "", 0},
        {"0.0000000125", "", "",
         "Roundness tolerance: 0.0000000125 mm has more than 5 decimals: the records keep a roundness to 0.00001 mm",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.roundness) + " | " + c.sizeMin + " | " + c.sizeMax);
        // A new dialog from Given for each case, so no case sees another's edits.
        LimitsDialog dialog(Given());
        EXPECT_EQ(dialog.RoundnessField()->text(), "0.0025");
        EXPECT_EQ(dialog.SizeMinField()->text(), "");
        EXPECT_EQ(dialog.SizeMaxField()->text(), "14.9300");
        // Shown so that isVisible and the sizes checked after a refusal mean something.
        dialog.show();
        QLineEdit *fields[] = {dialog.RoundnessField(), dialog.SizeMinField(), dialog.SizeMaxField()};
        fields[0]->setText(c.roundness);
        fields[1]->setText(c.sizeMin);
        fields[2]->setText(c.sizeMax);
        // Clicking the button box's OK runs the dialog's own checking path.
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.Problem().toStdString(), c.problem);
        // An empty problem means taken. The result is compared with an independent Read of the
        // same three texts, so the dialog must take them just as Read does.
        if (*c.problem == '\0') {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            Limits expected;
            Limits::Refusal refusal;
            ASSERT_TRUE(Limits::Read(c.roundness, c.sizeMin, c.sizeMax, expected, refusal));
            EXPECT_TRUE(dialog.Result() == expected);
        } else {
            EXPECT_TRUE(dialog.isVisible()) << "a refusal keeps the dialog open";
            EXPECT_TRUE(dialog.Result() == Given()) << "and the limits as they were";
            EXPECT_EQ(fields[c.field]->selectedText(), fields[c.field]->text());
            // Grown with its message: no field squeezed, the message whole.
            for (QLineEdit *field : fields) EXPECT_GE(field->height(), field->minimumSizeHint().height());
            // The label showing the refusal is found by its text. Its height must cover its height
            // for its width, so a wrapped message is not cut off.
            const QLabel *problem = nullptr;
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                if (label->text() == dialog.Problem()) problem = label;
            ASSERT_NE(problem, nullptr);
            EXPECT_GE(problem->height(), problem->heightForWidth(problem->width()));
        }
    }
}

}  // namespace
