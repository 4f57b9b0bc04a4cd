#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

// The order a gauge study is measured in, shown before it begins and kept in
// the study's set-up row ("part/operator/trial", a blank between). A type 1
// study places its master n times; a crossed study (type 2, type 3) has each
// operator measure every part once per trial, the parts in a random order
// within each trial and operator (AIAG MSA), so no part's place in the run
// bears on its values.
class StudyPlan {
public:
    struct Placement {
        std::string part, op;
        int trial = 0;
        bool operator==(const Placement &) const = default;
    };

    static std::vector<Placement> Type1(const std::string &master, const std::string &op, int placements);
    // Parts named 1 … parts.
    static std::vector<Placement> Crossed(int parts, const std::vector<std::string> &operators, int trials,
                                          std::mt19937 &random);

    static std::string Text(const std::vector<Placement> &plan);
    // False when the text is no plan (a placement without its three pieces,
    // a trial that is not a number).
    static bool Parse(std::string_view text, std::vector<Placement> &plan);

    // A name the plan and the study's file keep as it is: not empty, no
    // blank, '/', ';', ',' or control character.
    static bool Name(std::string_view name);
};
