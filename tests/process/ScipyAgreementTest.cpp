// The roundness capability of `roundness --process-report --json` against an
// independent implementation: SciPy's weibull_min with the location fixed at
// 0 (its fit, or its censored likelihood maximised by scipy.optimize when
// values lie below the gauge's step), on generated records folders.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "ChildProcess.h"
#include "GaugeFacts.h"
#include "Records.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct DataSet {
    const char *name;
    int parts;
    double shape, scale;  // of the roundness in mm
    const char *tolerance;
    unsigned seed;
    bool limits = false;          // the control limits checked too (a stage without zeros in its base)
    std::vector<int> steps = {};  // the roundness in gauge steps, part by part, instead of drawn ones
};

// `zeros` parts of roundness 0 with `above` (in gauge steps) among them.
std::vector<int> Zeros(int zeros, const std::vector<int> &above) {
    std::vector<int> steps(static_cast<std::size_t>(zeros), 0);
    for (std::size_t i = 0; i < above.size(); ++i)
        steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(i * 7 % (steps.size() + 1)), above[i]);
    return steps;
}

// A part whose 30 diameters spread over exactly `steps` gauge steps: its
// roundness is steps × 0.00005 mm.
PartRow Part(long number, int steps, std::mt19937 &random) {
    PartRow row;
    row.part = number;
    row.started = row.finished = "2026-12-15T09:00:00.000+01:00";
    row.device = "/dev/ttyS1";
    row.complete = true;
    const int base = std::uniform_int_distribution<int>(100, 800)(random);
    std::uniform_int_distribution<int> within(0, steps);
    for (int i = 0; i < Gauge::kMaxSamples; ++i)
        row.digits.push_back(base + (i == 1 ? steps : i == 0 ? 0 : within(random)));
    return row;
}

class ScipyAgreementTest : public testing::TestWithParam<DataSet> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/roundness-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(ScipyAgreementTest, WeibullFitAndQuantilePpkAgreeToOneIn10000) {
    const DataSet &set = GetParam();
    std::mt19937 random(set.seed);
    std::weibull_distribution<double> roundness(set.shape > 0 ? set.shape : 1, set.scale > 0 ? set.scale : 1);
    std::ofstream values(dir_ / "values.txt");
    // Written as Records writes them, without a disk sync per row.
    fs::create_directories(dir_ / "records");
    std::ofstream parts(dir_ / "records" / "parts.csv");
    parts << Records::PartsHeader() << '\n';
    for (long part = 1; part <= set.parts; ++part) {
        const int steps = set.steps.empty() ? std::min(static_cast<int>(std::lround(roundness(random) / 0.00005)), 199)
                                            : set.steps[static_cast<std::size_t>(part - 1)];
        PartRow row = Part(part, steps, random);
        Failure error;
        ASSERT_TRUE(Tolerance::Parse(set.tolerance, row.tolerance, error)) << set.tolerance;
        parts << row.Line() << '\n';
        values << Gauge::Fixed(steps * 5LL, 5) << '\n';
    }
    parts.close();
    values.close();

    ChildProcess program({ROUNDNESS_BINARY, "--process-report", "--records", (dir_ / "records").string(), "--json"});
    ASSERT_TRUE(program.Wait(60s));
    ASSERT_EQ(program.ExitCode(), 0) << program.Stderr();
    std::ofstream(dir_ / "report.json") << program.Stdout();

    ChildProcess scipy({PYTHON_WITH_SCIPY, WEIBULL_CHECK, (dir_ / "report.json").string(),
                        (dir_ / "values.txt").string(), set.tolerance});
    ASSERT_TRUE(scipy.Wait(120s));
    std::cout << set.name << ":\n" << scipy.Stdout();
    EXPECT_EQ(scipy.ExitCode(), 0) << scipy.Stdout() << scipy.Stderr() << program.Stdout();
    if (!set.limits) return;
    // The roundness control limits: Weibull quantiles that allow for the base's estimation error.
    ChildProcess limits(
        {PYTHON_WITH_SCIPY, WEIBULL_LIMITS_CHECK, (dir_ / "report.json").string(), (dir_ / "values.txt").string()});
    ASSERT_TRUE(limits.Wait(300s));
    std::cout << limits.Stdout();
    EXPECT_EQ(limits.ExitCode(), 0) << limits.Stdout() << limits.Stderr() << program.Stdout();
}

INSTANTIATE_TEST_SUITE_P(
    GeneratedStages, ScipyAgreementTest,
    testing::Values(DataSet{"thirty parts", 30, 2.0, 0.003, "0.0100", 1, true},
                    DataSet{"many zeros and ties", 200, 1.0, 0.00012, "0.0010", 2},
                    DataSet{"skewed", 400, 1.2, 0.0008, "0.0050", 3},
                    DataSet{"narrow", 1000, 3.5, 0.004, "0.0080", 4, true},
                    DataSet{"long stage", 5000, 1.6, 0.002, "0.0060", 5},
                    // Zeros are censored at the gauge's step: six values above it
                    // make a fit, one does not.
                    DataSet{"36 zeros in 42", 42, 0, 0, "0.0010", 6, false, Zeros(36, {1, 2, 1, 4, 3, 2})},
                    DataSet{"35 zeros and one value", 36, 0, 0, "0.0010", 7, false, Zeros(35, {3})},
                    DataSet{"zeros, drawn", 300, 0.8, 0.00008, "0.0010", 8}),
    [](const auto &param) { return "set" + std::to_string(param.index); });

}  // namespace
