// The program picks its language from the locale variables, before Qt starts
// (--help, errors) as after; an English or C locale keeps today's English.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <optional>
#include <string>

#include "ChildProcess.h"
#include "TCommandLine.h"

namespace {

using namespace std::chrono_literals;

using Environment = std::map<std::string, std::optional<std::string>>;

// Only the variables of the case decide the language.
ChildProcess::Options Locale(const Environment &variables) {
    // The display variables are cleared so no window can open, and all four locale variables are
    // cleared so the parent's locale cannot leak in.
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", std::nullopt},         {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt}, {"LC_ALL", std::nullopt},
                           {"LC_MESSAGES", std::nullopt},     {"LANG", std::nullopt},
                           {"LANGUAGE", std::nullopt}};
    // The case's own variables override the cleared ones; an empty string, as in ManualPageBuild,
    // is set rather than removed.
    for (const auto &[name, value] : variables) options.environment[name] = value;
    return options;
}

struct HelpCase {
    const char *name;
    Environment variables;
    bool chinese;
};

// The cases cover LANG, LC_MESSAGES over LANG = C, and a LANGUAGE list. LC_ALL=C wins over a
// Chinese LANGUAGE, as does an empty LANGUAGE under C.UTF-8. English and an empty environment both
// stay English.
const HelpCase kHelp[] = {
    {"Lang", {{"LANG", "zh_TW.UTF-8"}}, true},
    {"LcMessages", {{"LANG", "C"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, true},
    {"LanguageList", {{"LANG", "zh_TW.UTF-8"}, {"LANGUAGE", "zh_TW:en"}}, true},
    {"CWhateverLanguageSays", {{"LC_ALL", "C"}, {"LANGUAGE", "zh_TW"}}, false},
    {"ManualPageBuild", {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}}, false},
    {"English", {{"LANG", "en_US.UTF-8"}}, false},
    {"Unset", {}, false},
};

// gtest calls this to print a case, so the case's name is shown.
void PrintTo(const HelpCase &c, std::ostream *os) { *os << c.name; }

class TranslationProgramTest : public testing::TestWithParam<HelpCase> {};

// --help must exit with 0 and an unknown option with 2, whatever the language.
TEST_P(TranslationProgramTest, HelpAndErrorsSpeakTheLocalesLanguage) {
    ChildProcess help({ROUNDNESS_BINARY, "--help"}, Locale(GetParam().variables));
    ASSERT_TRUE(help.Wait(60s));
    EXPECT_EQ(help.ExitCode(), 0);
    ChildProcess wrong({ROUNDNESS_BINARY, "--bogus"}, Locale(GetParam().variables));
    ASSERT_TRUE(wrong.Wait(60s));
    EXPECT_EQ(wrong.ExitCode(), 2);
    if (GetParam().chinese) {
        // rfind at position 0 checks that the output starts with the Chinese usage line.
        EXPECT_EQ(help.Stdout().rfind("用法：roundness [選項]...\n", 0), 0u) << help.Stdout();
        EXPECT_NE(help.Stdout().find("  --port DEVICE    本次執行從 DEVICE"), std::string::npos) << help.Stdout();
        EXPECT_EQ(wrong.Stderr().rfind("roundness: 未知的選項 '--bogus'\n用法：", 0), 0u) << wrong.Stderr();
    } else {
        // Byte for byte the English text the manual page is made from.
        EXPECT_EQ(help.Stdout(), TCommandLine::Usage("roundness"));
        EXPECT_EQ(wrong.Stderr(), "roundness: unknown option '--bogus'\n" + TCommandLine::Usage("roundness"));
    }
}

// Each instantiated test is named after its case, such as Lang or Unset.
INSTANTIATE_TEST_SUITE_P(Locales, TranslationProgramTest, testing::ValuesIn(kHelp),
                         [](const testing::TestParamInfo<HelpCase> &p) { return std::string(p.param.name); });

// Said before the window starts, from the translation embedded in the binary.
TEST(TranslationProgramTest, AnUnwritablePictureIsNamedInChinese) {
    // /dev/null exists but is not a regular file, so writing the snapshot there fails. The program
    // exits with 1 and a Chinese message, before any window starts.
    ChildProcess program({ROUNDNESS_BINARY, "--demo", "--snapshot", "/dev/null"}, Locale({{"LANG", "zh_TW.UTF-8"}}));
    ASSERT_TRUE(program.Wait(60s));
    EXPECT_EQ(program.ExitCode(), 1);
    EXPECT_EQ(program.Stderr(), "roundness: 無法寫入 /dev/null：不是一般檔案\n");
}

}  // namespace
