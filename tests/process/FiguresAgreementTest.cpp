// The chart and capability figures of `roundness --process-report --json`
// against an independent NumPy/SciPy computation (figures_check.py): σ
// within over the stage and over the base, the spread refusal, the R1 and MR
// signals, the stability test, the indices and their 95 % intervals, for the
// roundness, the mean diameter and each part's largest and smallest
// two-point diameter (the reference takes them from d01 … d30), and the
// observed and expected fractions out of tolerance.
#include <chrono>
#include <functional>
#include <iostream>
#include <random>

#include "ChildProcess.h"
#include "ProcessFixture.h"
#include "ProcessHistory.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Stage {
    const char *name;
    int parts;
    // The roundness in gauge steps and the diameter's digit of part i.
    std::function<std::pair<int, int>(int i, std::mt19937 &random)> part;
    // The limits, mm.
    const char *tolerance = "0.0060", *sizeMin = "14.9150", *sizeMax = "14.9250";
};

int Weibull(std::mt19937 &random, double shape, double scaleSteps) {
    return std::min(199, static_cast<int>(std::lround(std::weibull_distribution<double>(shape, scaleSteps)(random))));
}

int Normal(std::mt19937 &random, double mean, double sd) {
    return static_cast<int>(std::lround(std::normal_distribution<double>(mean, sd)(random)));
}

class FiguresAgreementTest : public ProcessFixture, public testing::WithParamInterface<Stage> {};

TEST_P(FiguresAgreementTest, AgreeWithScipy) {
    const Stage &stage = GetParam();
    std::mt19937 random(11);
    std::vector<PartRow> rows;
    for (int i = 0; i < stage.parts; ++i) {
        const auto [steps, digit] = stage.part(i, random);
        PartRow row = Part(i + 1, steps, digit);
        Failure error;
        ASSERT_TRUE(Tolerance::Parse(stage.tolerance, row.tolerance, error));
        row.sizeMinMm = stage.sizeMin;
        row.sizeMaxMm = stage.sizeMax;
        rows.push_back(row);
    }
    WriteParts(rows);
    // The values as the program reads them, for the reference.
    std::ofstream values(dir_ / "values.txt");
    values << "tolerance " << stage.tolerance << " lower " << stage.sizeMin << " upper " << stage.sizeMax << '\n';
    for (const ProcessPart &p : ProcessHistory::Load(dir_))
        values << p.part << ' ' << Gauge::Fixed(p.roundness, ProcessPart::kRoundnessDecimals) << ' '
               << Gauge::Fixed(p.diameter, ProcessPart::kDiameterDecimals) << '\n';
    values.close();

    ChildProcess program({ROUNDNESS_BINARY, "--process-report", "--records", dir_.string(), "--json"});
    ASSERT_TRUE(program.Wait(60s));
    ASSERT_EQ(program.ExitCode(), 0) << program.Stderr();
    std::ofstream(dir_ / "report.json") << program.Stdout();
    ChildProcess scipy(
        {PYTHON_WITH_SCIPY, FIGURES_CHECK, (dir_ / "report.json").string(), (dir_ / "values.txt").string()});
    // A bound for a hang only: the reference bootstrap takes minutes on a busy machine.
    ASSERT_TRUE(scipy.Wait(900s));
    std::cout << stage.name << ":\n" << scipy.Stdout();
    EXPECT_EQ(scipy.ExitCode(), 0) << scipy.Stdout() << scipy.Stderr() << program.Stdout();
}

// Roundness Weibull (shape 2, scale 8 steps), diameter normal (sd 6 digits)
// unless the stage says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Stages, FiguresAgreementTest,
    testing::Values(
        // A lively base and a quieter stage: σ within over the stage differs
        // from the base's; the bootstrap interval of the quantile Ppk.
        Stage{"stable, quieter after the base", 150,
              [](int i, std::mt19937 &r) {
                  return std::pair{Weibull(r, 2.0, 8), Normal(r, 200, i < 25 ? 8 : 5)};
              }},
        // 25 parts alike: no limits on either chart, no rule, no stability.
        Stage{"no spread in the base", 60,
              [](int i, std::mt19937 &r) {
                  return i < 25 ? std::pair{0, 200} : std::pair{Weibull(r, 2.0, 8), Normal(r, 200, 6)};
              }},
        // A part far off and back: R1 and MR at it, MR at the next.
        Stage{"one part far off", 80,
              [](int i, std::mt19937 &r) {
                  const int roundness = Weibull(r, 2.0, 8);
                  return std::pair{i == 50 ? 90 : roundness, Normal(r, 200, 6) + (i == 50 ? 60 : 0)};
              }},
        // The diameter shifted after the base: many R1, not stable; cp and
        // cpk withheld, pp and ppk given. Limits that a tenth of the parts
        // break on each side and on roundness: fractions out of tolerance
        // that the tails' formulas must get right.
        Stage{"shifted after the base, tight limits", 120,
              [](int i, std::mt19937 &r) {
                  return std::pair{Weibull(r, 2.0, 8), Normal(r, i < 25 ? 200 : 218, 6)};
              },
              "0.0006", "14.9195", "14.9228"}),
    [](const auto &param) { return "stage" + std::to_string(param.index); });

}  // namespace
