/*
 * Builds the order a gauge study is measured in and turns it to and from one line of text. Type1
 * and Crossed make the list of placements, Text joins them as part/operator/trial with single
 * blanks between, and Parse reads such a line back, checking each name with Name, so a plan whose
 * names all pass Name and whose trials are at least 1 comes back from Text and Parse unchanged.
 */
#include "StudyPlan.h"

#include <algorithm>
#include <charconv>
#include <numeric>

std::vector<StudyPlan::Placement> StudyPlan::Type1(const std::string &master, const std::string &op, int placements) {
    std::vector<Placement> plan;
    // Trials are numbered from 1, so a placements count of zero or less gives an empty plan.
    for (int t = 1; t <= placements; ++t) plan.push_back({master, op, t});
    return plan;
}

std::vector<StudyPlan::Placement> StudyPlan::Crossed(int parts, const std::vector<std::string> &operators, int trials,
                                                     std::mt19937 &random) {
    // A negative part count is taken as zero and gives an empty plan; otherwise order holds 1 …
    // parts.
    std::vector<int> order(static_cast<std::size_t>(std::max(parts, 0)));
    std::iota(order.begin(), order.end(), 1);
    std::vector<Placement> plan;
    for (int t = 1; t <= trials; ++t)
        for (const std::string &op : operators) {
            // The parts are shuffled again for each operator within each trial: 3 parts, 2
            // operators and 2 trials give 12 placements in four blocks of three, each block in its
            // own order.
            std::shuffle(order.begin(), order.end(), random);
            for (int part : order) plan.push_back({std::to_string(part), op, t});
        }
    return plan;
}

std::string StudyPlan::Text(const std::vector<Placement> &plan) {
    std::string text;
    for (const Placement &p : plan)
        text += (text.empty() ? "" : " ") + p.part + "/" + p.op + "/" + std::to_string(p.trial);
    return text;
}

bool StudyPlan::Parse(std::string_view text, std::vector<Placement> &plan) {
    plan.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        // When no blank is left, find returns npos and min clamps it, so the last item runs to the
        // end of the text.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view item = text.substr(at, end - at);
        at = end + 1;
        // Doubled, leading or trailing blanks give empty items, which are skipped.
        if (item.empty()) continue;
        // The part ends at the first slash and the trial starts after the last one, so anything
        // between them, slashes included, becomes the operator, which Name then refuses.
        const std::size_t first = item.find('/'), last = item.rfind('/');
        if (first == std::string_view::npos || first == last) return false;
        Placement p{std::string(item.substr(0, first)), std::string(item.substr(first + 1, last - first - 1)), 0};
        const std::string_view trial = item.substr(last + 1);
        // The whole trial text must be a number: "2x", an empty trial, 0 or a negative value all
        // fail.
        const auto [stop, error] = std::from_chars(trial.data(), trial.data() + trial.size(), p.trial);
        if (error != std::errc() || stop != trial.data() + trial.size() || p.trial < 1 || !Name(p.part) || !Name(p.op))
            return false;
        plan.push_back(std::move(p));
    }
    // A text of blanks only gives an empty plan, which counts as no plan.
    return !plan.empty();
}

bool StudyPlan::Name(std::string_view name) {
    if (name.empty()) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses control bytes and DEL, the blank and slash that separate placements, and ';' and
        // ','.
        return u < 0x20 || u == 0x7F || c == ' ' || c == '/' || c == ';' || c == ',';
    });
}
