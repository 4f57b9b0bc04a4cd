// `roundness --gauge-study`: its figures against statsmodels and SciPy on
// generated studies (study_check.py computes them independently), and the
// files it refuses with status 2.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>

#include "ChildProcess.h"
#include "StudyFile.h"
#include "StudyRecords.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

// Holds one run's exit status and everything it wrote to stdout and stderr, so a test can check
// all three.
struct Result {
    int exitCode;
    std::string out, err;
};

// Puts ROUNDNESS_BINARY in front of the arguments and starts it with the display variables and
// LANGUAGE given std::nullopt, and LC_ALL and LANG set to the language argument, so the caller
// picks the locale. The default "C.UTF-8" keeps the words in English and the numbers with a '.'.
Result RunProgram(std::vector<std::string> args, const char *language = "C.UTF-8") {
    args.insert(args.begin(), ROUNDNESS_BINARY);
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"LC_ALL", language},
                           {"LANG", language},
                           {"LANGUAGE", std::nullopt}};
    ChildProcess program(args, options);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value. A run that times out is still recorded as a failure, and whatever was
    // captured is returned.
    EXPECT_TRUE(program.Wait(60s));
    return {program.ExitCode(), program.Stdout(), program.Stderr()};
}

// A crossed study of gauge diameters in mm, rounded to the gauge's 0.0001 mm.
struct Generated {
    const char *name;
    // type is the value given to --type. Type 1 generates one "master" part and one operator,
    // whatever the counts say; types 2 and 3 generate a crossed parts × operators × trials design.
    int type, parts, operators, trials;
    // Standard deviations in mm. Each one scales a draw from the standard normal distribution for
    // that effect.
    double partSd, operatorSd, interactionSd, errorSd;
    // Seeds std::mt19937, so each named study is generated with the same values on every run.
    unsigned seed;
    bool sameOperators;  // operator B repeats A's trials in another order: no operator or interaction effect
    // The exact JSON text expected after "interaction_pooled": ; nullptr skips that check, which
    // the type 1 cases use.
    const char *pooled;  // what interaction_pooled must say
};

// gtest calls this to show a parameter, so failures name the study rather than print its raw
// bytes.
void PrintTo(const Generated &g, std::ostream *out) { *out << g.name; }

class StatsmodelsAgreementTest : public testing::TestWithParam<Generated> {
protected:
    TempFolder dir_{"roundness-study"};
};

std::string Mm(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::round(v * 10000) / 10000);
    return text;
}

TEST_P(StatsmodelsAgreementTest, FiguresAgreeToOneInAMillion) {
    const Generated &g = GetParam();
    std::mt19937 random(g.seed);
    std::normal_distribution<double> normal;
    const std::string csv = (dir_ / "study.csv").string();
    std::ofstream file(csv);
    file << "part,operator,trial,value\n";
    std::vector<double> parts, operators;
    // One true diameter per part, around 14.925 mm. All parts are drawn before any operator
    // offset, so a seed always yields the same parts.
    for (int p = 0; p < g.parts; ++p) parts.push_back(14.925 + g.partSd * normal(random));
    for (int o = 0; o < g.operators; ++o) operators.push_back(g.operatorSd * normal(random));
    // Collects operator A's printed values for the current part, in trial order. It is filled
    // while o == 0 and emptied after each part, so later operators always read the current part's
    // values.
    std::vector<std::string> first;  // operator A's values of a part, for sameOperators
    for (int p = 0; p < g.parts; ++p) {
        for (int o = 0; o < g.operators; ++o) {
            // One value per part-operator cell, shared by all of that cell's trials. The
            // interaction term is drawn here, once per cell.
            const double cell = parts[p] + operators[o] + g.interactionSd * normal(random);
            for (int t = 0; t < g.trials; ++t) {
                std::string value;
                if (g.type == 1) {
                    value = Mm(14.925 + g.errorSd * normal(random));
                } else if (g.sameOperators && o > 0) {
                    // Operator B and later reuse A's values in a rotated order. With 3 trials and
                    // o = 1, trials 0, 1, 2 take A's values 1, 2, 0. The operators' sets of values
                    // are then identical, so both effects are zero.
                    value = first[(t + o) % g.trials];
                } else {
                    value = Mm(cell + g.errorSd * normal(random));
                    if (o == 0) first.push_back(value);
                }
                // Type 1 rows all name the part "master"; other rows name parts P1, P2, … and
                // operators A, B, … with trials counted from 1.
                file << (g.type == 1 ? "master" : "P" + std::to_string(p + 1)) << ',' << static_cast<char>('A' + o)
                     << ',' << t + 1 << ',' << value << '\n';
            }
        }
        first.clear();
    }
    // Closes the file so the rows are flushed before the child process reads it.
    file.close();

    std::vector<std::string> args = {"--gauge-study",        csv,           "--json", "--type",
                                     std::to_string(g.type), "--tolerance", "0.005"};
    // A type 1 study refuses to run without --reference (see Type1WithoutReference); the reference
    // here equals the 14.925 that the values are drawn around.
    if (g.type == 1) args.insert(args.end(), {"--reference", "14.9250", "--resolution", "0.0001"});
    const Result result = RunProgram(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Saves the program's JSON so that study_check.py can compare it with its own figures.
    std::ofstream(dir_ / "report.json") << result.out;
    if (g.pooled) {
        // This is a plain text search, so it relies on exactly one space after the colon in the
        // program's JSON.
        EXPECT_NE(result.out.find(std::string("\"interaction_pooled\": ") + g.pooled), std::string::npos);
    }

    // The script gets the CSV, the JSON, the type and the same 0.005 tolerance, plus the type 1
    // reference and resolution or empty strings. An exit status of 0 means its figures agree.
    ChildProcess check({PYTHON3, STUDY_CHECK, csv, (dir_ / "report.json").string(), std::to_string(g.type), "0.05",
                        "0.005", g.type == 1 ? "14.925" : "", g.type == 1 ? "0.0001" : ""});
    ASSERT_TRUE(check.Wait(120s));
    EXPECT_EQ(check.ExitCode(), 0) << check.Stdout() << check.Stderr() << "\n" << result.out;
}

// InteractionKept has a real interaction and expects it kept. InteractionPooled has none and
// expects it pooled. OneOperator is type 3 with a single operator and expects null. Type1AllEqual
// has errorSd 0, so every value is "14.9250".
INSTANTIATE_TEST_SUITE_P(
    Studies, StatsmodelsAgreementTest,
    testing::Values(Generated{"InteractionKept", 2, 10, 3, 3, 0.002, 0.0003, 0.0006, 0.0002, 7, false, "false"},
                    Generated{"InteractionPooled", 2, 10, 3, 2, 0.002, 0.0003, 0, 0.0002, 11, false, "true"},
                    Generated{"ZeroComponents", 2, 5, 2, 3, 0.001, 0, 0, 0.0003, 3, true, "true"},
                    Generated{"OneOperator", 3, 8, 1, 4, 0.0015, 0, 0, 0.0002, 5, false, "null"},
                    Generated{"Type1", 1, 1, 1, 50, 0, 0, 0, 0.00012, 9, false, nullptr},
                    Generated{"Type1AllEqual", 1, 1, 1, 25, 0, 0, 0, 0, 2, false, nullptr}),
    [](const testing::TestParamInfo<Generated> &param) { return std::string(param.param.name); });

struct BadFile {
    const char *name;
    std::string text;
    std::vector<std::string> args;
    // Text that follows the file name directly: ":N: …" when the program names a line, ": …" when
    // it does not.
    std::string said;  // what the error line must hold after the file's name
};

void PrintTo(const BadFile &b, std::ostream *out) { *out << b.name; }

class BadStudyFileTest : public testing::TestWithParam<BadFile> {
protected:
    TempFolder dir_{"roundness-study"};
};

// Two parts by operators A and B, two trials: the rows of a good study.
std::string Good() {
    return "part,operator,trial,value\n"
           "1,A,1,0.10\n1,A,2,0.11\n1,B,1,0.12\n1,B,2,0.10\n"
           "2,A,1,0.20\n2,A,2,0.21\n2,B,1,0.22\n2,B,2,0.19\n";
}

// Removes the row's first occurrence. The row must be in the text: otherwise find gives npos and
// erase throws std::out_of_range.
std::string Without(std::string text, const std::string &row) { return text.erase(text.find(row), row.size()); }

// A refused file must give exit status 2, nothing on stdout, and exactly one stderr line:
// "roundness: " + the path + the reason.
TEST_P(BadStudyFileTest, IsRefusedWithStatus2TheLineAndTheReason) {
    const BadFile &bad = GetParam();
    const std::string file = (dir_ / "bad.csv").string();
    std::ofstream(file) << bad.text;
    std::vector<std::string> args = {"--gauge-study", file, "--json"};
    args.insert(args.end(), bad.args.begin(), bad.args.end());
    const Result result = RunProgram(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "") << "nothing is guessed";
    EXPECT_EQ(result.err, "roundness: " + file + bad.said + "\n");
}

const std::vector<std::string> kType2 = {"--type", "2"};

INSTANTIATE_TEST_SUITE_P(
    Files, BadStudyFileTest,
    testing::Values(
        BadFile{"MissingTrial", Without(Good(), "2,B,2,0.19\n"), kType2,
                ": part '2', operator 'B': trial 2 of 2 is missing"},
        BadFile{"Unbalanced", Good() + "3,A,1,0.3\n3,A,2,0.3\n", kType2,
                ": unbalanced: part '3' has no measurement by operator 'B'"},
        BadFile{"TextInAValue", Good() + "3,A,1,0.3x\n", kType2, ":10: the value '0.3x' is not a number (a '.' point)"},
        BadFile{"DecimalComma", "part,operator,trial,value\n1,A,1,\"0,3\"\n", kType2,
                ":2: the value '0,3' is not a number (a '.' point)"},
        BadFile{"OnePartOnly", "part,operator,trial,value\n1,A,1,0.1\n1,A,2,0.1\n1,B,1,0.1\n1,B,2,0.1\n", kType2,
                ": one part only: a GR&R study needs two parts or more (10 usual)"},
        BadFile{"TrialTwice", Good() + "1,A,2,0.3\n", kType2,
                ":10: part '1', operator 'A', trial 2 is given twice (first on line 3)"},
        BadFile{"OneTrial", "part,operator,trial,value\n1,A,1,0.1\n2,A,1,0.1\n1,B,1,0.1\n2,B,1,0.1\n", kType2,
                ": one trial only: a GR&R study needs two trials or more"},
        BadFile{"NoHeader", "1,A,1,0.1\n", kType2, ":1: the first line must be the header part,operator,trial,value"},
        BadFile{"ShortRow", Good() + "3,A,1\n", kType2, ":10: 3 fields where a row has 4 (part,operator,trial,value)"},
        BadFile{"TrialZero", Good() + "3,A,0,0.1\n", kType2, ":10: the trial '0' is not a whole number from 1 to 1000"},
        BadFile{"Type2OneOperator", "part,operator,trial,value\n1,A,1,0.1\n1,A,2,0.1\n2,A,1,0.2\n2,A,2,0.2\n", kType2,
                ": a type 2 study needs two operators or more; with one use type 3"},
        BadFile{"Type1TwoParts",
                "part,operator,trial,value\nm,A,1,0.1\nm,A,2,0.1\nn,A,3,0.1\n",
                {"--type", "1", "--tolerance", "0.1", "--reference", "0.1"},
                ":4: a type 1 study measures one master: part 'n' after part 'm'"},
        BadFile{"Type1WithoutReference",
                Good(),
                {"--type", "1", "--tolerance", "0.1"},
                ": a type 1 study needs --tolerance and --reference"},
        BadFile{"NoType", Good(), {}, ": a plain CSV (part,operator,trial,value) needs --type 1, 2 or 3"},
        BadFile{"Empty", "", kType2, ": the file is empty"}),
    [](const testing::TestParamInfo<BadFile> &param) { return std::string(param.param.name); });

TEST(GaugeStudyProgramTest, AMissingFileIsNamedWithTheSystemsReason) {
    const Result result = RunProgram({"--gauge-study", "/nonexistent/study.csv", "--type", "2"});
    EXPECT_EQ(result.exitCode, 2);
    // The reason is the system's own error text, in English because RunProgram's default locale is
    // C.UTF-8.
    EXPECT_EQ(result.err, "roundness: /nonexistent/study.csv: cannot be read: No such file or directory\n");
}

// A type 1 study's own file written as a study is kept: 25 placements of a
// master in the records folder's studies/, one of them discarded and
// measured again. Both characteristics are judged; the JSON, the words and
// the PDF agree; the words are in the user's language, the numbers with a '.'.
TEST(GaugeStudyProgramTest, AStudysOwnFileGivesBothCharacteristicsInWordsJsonAndPdf) {
    TempFolder dir("roundness-study");
    StudyFile::Setup setup;
    setup.time = "2026-12-15T09:00:00.000+01:00";
    setup.type = 1;
    setup.parts = "master";
    setup.operators = {"Lin"};
    setup.trials = 25;
    setup.referenceDiameter = 14.9250L;
    setup.referenceRoundness = 0.0005L;
    setup.toleranceDiameter = 0.005L;
    setup.toleranceRoundness = 0.0025L;
    // An empty folder starts at study 1. Every records call here is asserted false, so a false
    // return means it succeeded.
    ASSERT_EQ(StudyRecords::NextNumber(dir.Path()), 1);
    ASSERT_FALSE(StudyRecords(dir.Path(), 6).Setup(setup));
    ASSERT_EQ(StudyRecords::NextNumber(dir.Path()), 7) << "one above the largest study";
    StudyRecords records(dir.Path(), 7);
    ASSERT_FALSE(records.Setup(setup));
    for (int t = 1; t <= 25; ++t) {
        // Before the real trial 5, a reading of thirty 900s is written and then discarded. It must
        // not reach the figures, and n must stay 25.
        if (t == 5) {
            ASSERT_FALSE(records.Trial(setup.time, "master", "Lin", t, std::vector<int>(30, 900)));
            ASSERT_FALSE(records.Discard(setup.time, "master", "Lin", t));
        }
        // 250 ± a step or two, ten steps around: a roundness of 0.0005 mm.
        std::vector<int> digits;
        // Every trial holds 245 and 255, and all other digits lie in 249..251. The extremes are
        // therefore the same in all 25 placements, so their roundness is equal and its sd is 0.
        for (int i = 0; i < 30; ++i) digits.push_back(i == 0 ? 245 : i == 1 ? 255 : 249 + (i * t) % 3);
        ASSERT_FALSE(records.Trial(setup.time, "master", "Lin", t, digits));
    }
    ASSERT_EQ(records.Path(), dir.Path() / "studies" / "study-7.csv");

    // A German locale writes 0,5 with printf: the JSON keeps its '.'.
    const Result json = RunProgram({"--gauge-study", records.Path().string(), "--json"}, "de_DE.UTF-8");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // rfind at position 0 checks that the output starts with the study number, the type and n = 25
    // of the diameter.
    EXPECT_EQ(json.out.rfind("{\"study\": 7, \"type\": 1, \"diameter\": {\"type\": 1, \"n\": 25, ", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("\"roundness\": {\"type\": 1, \"n\": 25, \"mean\": 0.0005, \"sd\": 0, "), std::string::npos)
        << "every placement's roundness is 0.0005 mm: " << json.out;
    // 0.0001 mm resolution over the 0.005 mm tolerance is 2 %.
    EXPECT_NE(json.out.find("\"resolution_percent\": 2, "), std::string::npos) << "0.0001 of 0.005 mm";
    EXPECT_NE(json.out.find("\"resolution_percent\": 2, \"capable\": null"), std::string::npos)
        << "roundness: s = 0 cannot be judged";

    // The report says what the command line says.
    const Result english =
        RunProgram({"--gauge-study", records.Path().string(), "--pdf", (dir / "study-7.pdf").string()});
    ASSERT_EQ(english.exitCode, 0) << english.err;
    // The "-" argument makes pdftotext write the extracted text to stdout, where Stdout() collects
    // it.
    ChildProcess pdftotext({"pdftotext", (dir / "study-7.pdf").string(), "-"});
    ASSERT_TRUE(pdftotext.Wait(60s));
    const std::string pdf = pdftotext.Stdout();
    // Takes the English "Cg " line up to its newline and requires that same text in the PDF. This
    // ties the report's figures to the command line's.
    const std::size_t cg = english.out.find("Cg ");
    ASSERT_NE(cg, std::string::npos) << english.out;
    const std::string figures = english.out.substr(cg, english.out.find('\n', cg) - cg);
    EXPECT_NE(pdf.find(figures), std::string::npos) << figures << " in\n" << pdf;
    EXPECT_NE(pdf.find("Run chart of the placements"), std::string::npos);
    EXPECT_NE(pdf.find("Operators: Lin"), std::string::npos);

    const Result words = RunProgram({"--gauge-study", records.Path().string()}, "zh_TW.UTF-8");
    ASSERT_EQ(words.exitCode, 0) << words.err;
    EXPECT_NE(words.out.find("25"), std::string::npos);
    EXPECT_EQ(words.out.find("placements"), std::string::npos) << "said in Traditional Chinese:\n" << words.out;
    // Equal when there is no comma at all (both npos) or when the first comma is followed by a
    // space. Only the first comma is checked.
    EXPECT_EQ(words.out.find(','), words.out.find(", ")) << "no decimal comma";
}

}  // namespace
