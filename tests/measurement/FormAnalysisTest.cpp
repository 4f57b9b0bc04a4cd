// The even harmonics of a part's form from its 30 two-point diameters,
// checked on parts built from known harmonics of the radius.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "FormAnalysis.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kR0 = 7.4625;  // mm

// One harmonic of the radius: amplitude in µm, UPR, phase in radians.
struct Wave {
    double amplitudeUm;
    int upr;
    double phase;
};

// The radius of the part in the direction θ, in mm.
double Radius(const std::vector<Wave> &waves, double theta) {
    double r = kR0;
    for (const Wave &w : waves) r += w.amplitudeUm / 1000.0 * std::cos(w.upr * theta + w.phase);
    return r;
}

// What the gauge measures: the diameter through the centre at 6k degrees is
// the radius there plus the radius opposite.
std::vector<double> Diameters(const std::vector<Wave> &waves) {
    std::vector<double> d;
    for (int k = 1; k <= FormAnalysis::Samples; ++k) {
        const double theta = k * kPi / 30.0;
        d.push_back(Radius(waves, theta) + Radius(waves, theta + kPi));
    }
    return d;
}

// The same diameters as the gauge reports them, in 0.0001 mm steps.
std::vector<double> OnGaugeSteps(std::vector<double> d) {
    for (double &x : d) x = std::round(x * 10000.0) / 10000.0;
    return d;
}

void ExpectAmplitudes(const FormAnalysis &form, const std::vector<Wave> &expected, double toleranceUm) {
    ASSERT_TRUE(form.Complete());
    for (int upr = 2; upr <= 30; upr += 2) {
        double want = 0.0;
        for (const Wave &w : expected)
            if (w.upr == upr) want = w.amplitudeUm;
        EXPECT_NEAR(form.AmplitudeUm(upr), want, toleranceUm) << "UPR " << upr;
    }
}

struct SingleCase {
    int upr;
    double phase;
    double seenUm;  // the amplitude the 30 diameters show
};

void PrintTo(const SingleCase &c, std::ostream *os) { *os << "UPR " << c.upr << " phase " << c.phase; }

class SingleHarmonic : public testing::TestWithParam<SingleCase> {};

// Every even harmonic shows at its own UPR with its amplitude, whatever its
// phase, and nowhere else; every odd one cancels in the diameters.
TEST_P(SingleHarmonic, ShowsAtItsUprOnly) {
    const SingleCase c = GetParam();
    const FormAnalysis form(Diameters({{5.0, c.upr, c.phase}}));
    if (c.upr % 2 == 0) {
        ExpectAmplitudes(form, {{c.seenUm, c.upr, 0.0}}, 1e-9);
        EXPECT_EQ(form.DominantUpr(), c.upr);
    } else {
        ExpectAmplitudes(form, {}, 1e-9);
        EXPECT_NEAR(form.DiameterRangeUm(), 0.0, 1e-9);
    }
}

std::vector<SingleCase> SingleCases() {
    std::vector<SingleCase> cases;
    for (int upr = 2; upr <= 28; upr += 2) {
        cases.push_back({upr, 0.0, 5.0});
        cases.push_back({upr, 0.7, 5.0});
    }
    // 30 UPR turns once per 12°: the 6° samples see its peaks or its zero
    // crossings, so only the cosine part shows.
    cases.push_back({30, 0.0, 5.0});
    cases.push_back({30, kPi / 3.0, 2.5});
    for (int upr = 3; upr <= 29; upr += 2) cases.push_back({upr, 0.4, 0.0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, SingleHarmonic, testing::ValuesIn(SingleCases()),
                         [](const testing::TestParamInfo<SingleCase> &p) {
                             return "Upr" + std::to_string(p.param.upr) + (p.param.phase == 0.0 ? "" : "Shifted");
                         });

TEST(FormAnalysis, PureOvalityOfFiveMicrometres) {
    const FormAnalysis form(OnGaugeSteps(Diameters({{5.0, 2, 0.3}})));
    // The gauge's 0.1 µm diameter steps blur each amplitude by a few hundredths.
    ExpectAmplitudes(form, {{5.0, 2, 0.0}}, 0.03);
    EXPECT_NEAR(form.OvalityUm(), 5.0, 0.03);
    EXPECT_EQ(form.DominantUpr(), 2);
    EXPECT_NEAR(form.DiameterRangeUm(), 20.0, 0.1);  // 2 A on each side
}

TEST(FormAnalysis, MixOfHarmonicsIsTakenApart) {
    const std::vector<Wave> mix = {{2.0, 2, 0.0},  {3.5, 4, 1.0}, {1.0, 10, 2.0},
                                   {0.5, 22, 0.3}, {4.0, 3, 0.0}, {1.5, 7, 0.9}};
    const FormAnalysis form(Diameters(mix));
    ExpectAmplitudes(form, {{2.0, 2, 0.0}, {3.5, 4, 0.0}, {1.0, 10, 0.0}, {0.5, 22, 0.0}}, 1e-9);
    EXPECT_EQ(form.DominantUpr(), 4);  // the 4-µm 3-lobe part is invisible
    EXPECT_DOUBLE_EQ(form.OvalityUm(), form.AmplitudeUm(2));
}

TEST(FormAnalysis, ThreeLobePartLooksPerfectlyRound) {
    // A shape of constant width: every diameter the same, on gauge steps too.
    const FormAnalysis form(OnGaugeSteps(Diameters({{8.0, 3, 0.0}})));
    ASSERT_TRUE(form.Complete());
    EXPECT_EQ(form.DiameterRangeUm(), 0.0);
    for (double a : form.AmplitudesUm()) EXPECT_EQ(a, 0.0);
    EXPECT_EQ(form.DominantUpr(), 0);
}

TEST(FormAnalysis, NoiseOnTopOfOvalityKeepsTheOvalityAndTheDominantUpr) {
    // Reproducible noise of up to ±0.3 µm on each diameter.
    std::uint32_t state = 12345;
    auto noise = [&] {
        state = state * 1664525u + 1013904223u;
        return (static_cast<double>(state >> 8) / (1u << 24) - 0.5) * 0.0006;
    };
    std::vector<double> d = Diameters({{3.0, 2, 1.2}, {1.0, 6, 0.0}});
    for (double &x : d) x += noise();
    const FormAnalysis form(OnGaugeSteps(d));
    // The noise spreads over all 15 bars, a few hundredths of a µm on each.
    ExpectAmplitudes(form, {{3.0, 2, 0.0}, {1.0, 6, 0.0}}, 0.2);
    EXPECT_EQ(form.DominantUpr(), 2);
}

TEST(FormAnalysis, EqualHarmonicsNameTheLowestUpr) {
    const FormAnalysis form(Diameters({{2.0, 8, 0.0}, {2.0, 6, 1.0}}));
    EXPECT_EQ(form.DominantUpr(), 6);
}

TEST(FormAnalysis, OnlyACompletePartIsAnalysed) {
    const std::vector<double> part = Diameters({{5.0, 2, 0.0}});
    struct Case {
        std::vector<double> diameters;
        FormAnalysis::Status status;
    };
    std::vector<double> tooFew(part.begin(), part.end() - 1);
    std::vector<double> tooMany = part;
    tooMany.push_back(14.925);
    std::vector<double> notANumber = part;
    notANumber[17] = std::nan("");
    std::vector<double> infinite = part;
    infinite[0] = INFINITY;
    const Case cases[] = {{{}, FormAnalysis::Status::TooFew},
                          {tooFew, FormAnalysis::Status::TooFew},
                          {tooMany, FormAnalysis::Status::TooMany},
                          {notANumber, FormAnalysis::Status::NotANumber},
                          {infinite, FormAnalysis::Status::NotANumber}};
    for (const Case &c : cases) {
        const FormAnalysis form(c.diameters);
        SCOPED_TRACE(c.diameters.size());
        EXPECT_EQ(form.State(), c.status);
        EXPECT_FALSE(form.Complete());
        EXPECT_EQ(form.Diameters(), static_cast<int>(c.diameters.size()));
        EXPECT_EQ(form.DominantUpr(), 0);
        for (double a : form.AmplitudesUm()) EXPECT_EQ(a, 0.0);
        EXPECT_EQ(form.AmplitudeUm(2), 0.0);
    }
}

TEST(FormAnalysis, GaugeDigitsBecomeTheNearestDoublesOfTheirDiameters) {
    // 14.9 + d × 0.0001 computed in doubles would miss some of these.
    EXPECT_EQ(FormAnalysis::DiametersMm({250, -99, 999, 0, -95, -57}),
              (std::vector<double>{14.925, 14.8901, 14.9999, 14.9, 14.8905, 14.8943}));
}

TEST(FormAnalysis, MethodNoteSaysWhatTwoPointsCannotSee) {
    const std::string note = FormAnalysis::MethodNote();
    for (const char *phrase : {"two-point diameters", "half a turn", "free of any error in centring", "even harmonics",
                               "3, 5, 7 ... UPR", "constant width", "invisible to this and to any two-point method"})
        EXPECT_NE(note.find(phrase), std::string::npos) << phrase;

    // Each paragraph goes through the translator under one context.
    std::vector<std::string> asked;
    const std::string translated = FormAnalysis::MethodNote([&](const char *context, const char *source) {
        asked.push_back(context);
        return std::string("<") + source + ">";
    });
    EXPECT_EQ(asked, std::vector<std::string>(3, FormAnalysis::TranslationContext));
    EXPECT_EQ(translated.front(), '<');
    EXPECT_NE(translated.find(">\n\n<"), std::string::npos);
}

}  // namespace
