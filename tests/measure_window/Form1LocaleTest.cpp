// The window shows numbers with the user's decimal comma. This process is
// started as by a German user: the environment is set before main, before
// anything reads the decimal separator.
#include <locale.h>
#include <stdlib.h>

#include "Form1Fixture.h"

namespace {

const bool germanUser = [] {
    unsetenv("LC_ALL");
    return setenv("LC_NUMERIC", "de_DE.UTF-8", 1) == 0;
}();

using Form1LocaleTest = Form1Fixture;

TEST_F(Form1LocaleTest, LabelsAndRoundnessUseTheDecimalSeparatorOfTheLocale) {
    ASSERT_TRUE(germanUser);
    if (locale_t de = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", nullptr)) {
        freelocale(de);
    } else {
        GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine (scripts/setup.sh generates it)";
    }
    OpenWindow(MissingDevice);
    AnsiString first = "14.9250\r\n", second = "14.9300\r\n";
    Form1->ComThread1PacketReceived(nullptr, first);
    Form1->ComThread1PacketReceived(nullptr, second);
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("2"));
    EXPECT_EQ(Form1->Label4->Caption(), AnsiString("7,465"));
    EXPECT_EQ(Form1->Label6->Caption(), AnsiString("7,465"));
    EXPECT_EQ(Form1->Label8->Caption(), AnsiString("7,4625"));
    EXPECT_EQ(Form1->Label10->Caption(), AnsiString("7,46375"));
    Form1->Button4->Click();
    EXPECT_EQ(Form1->Edit1->Text(), AnsiString("0,0024999999999995"));
}

}  // namespace
