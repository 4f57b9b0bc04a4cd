/*
 * Checks that measurement rows make up the design a study type needs and lays them out for the
 * calculations. Type1Values wants one part, one operator and trials 1…n with no gaps, and returns
 * the values in trial order. Crossed numbers parts and operators in order of first appearance. It
 * then fills a balanced table in which every part is measured by every operator in every trial.
 * Both stop at the first rule broken and report it through Fail: with the row's line where one row
 * is to blame, and 0 otherwise.
 */
#include "StudyDesign.h"

#include <algorithm>
#include <map>

namespace {

template <typename Key>
std::size_t IndexOf(std::vector<Key> &list, const Key &key) {
    const auto found = std::find(list.begin(), list.end(), key);
    if (found != list.end()) return static_cast<std::size_t>(found - list.begin());
    list.push_back(key);
    return list.size() - 1;
}

bool Fail(StudyProblem &problem, long line, const char *reason, std::vector<std::string> args = {}) {
    problem = {line, {reason, std::move(args)}};
    return false;
}

}  // namespace

bool StudyDesign::Type1Values(const std::vector<StudyRow> &rows, std::vector<long double> &values,
                              StudyProblem &problem) {
    if (rows.empty()) return Fail(problem, 0, QT_TRANSLATE_NOOP("GaugeStudy", "no measurements"));
    // The map orders the trials, so the values come out as trial 1, 2, 3… whatever order the file
    // gives them in.
    std::map<int, const StudyRow *> byTrial;
    for (const StudyRow &row : rows) {
        if (row.part != rows.front().part)
            return Fail(
                problem, row.line,
                QT_TRANSLATE_NOOP("GaugeStudy", "a type 1 study measures one master: part '%1' after part '%2'"),
                {row.part, rows.front().part});
        if (row.op != rows.front().op)
            return Fail(
                problem, row.line,
                QT_TRANSLATE_NOOP("GaugeStudy", "a type 1 study has one operator: operator '%1' after operator '%2'"),
                {row.op, rows.front().op});
        const auto [at, added] = byTrial.emplace(row.trial, &row);
        if (!added)
            return Fail(problem, row.line,
                        QT_TRANSLATE_NOOP("GaugeStudy", "trial %1 is given twice (first on line %2)"),
                        {std::to_string(row.trial), std::to_string(at->second->line)});
    }
    int expected = 1;
    for (const auto &[trial, row] : byTrial) {
        // The trials must run 1…n without gaps: trials 1, 2 and 4 fail at 4 with 'trial 3 is
        // missing', on the line of trial 4.
        if (trial != expected)
            return Fail(problem, row->line,
                        QT_TRANSLATE_NOOP("GaugeStudy", "trial %1 is missing (the trials are numbered from 1)"),
                        {std::to_string(expected)});
        ++expected;
        values.push_back(row->value);
    }
    if (values.size() < 2)
        return Fail(problem, 0, QT_TRANSLATE_NOOP("GaugeStudy", "one trial only: a type 1 study needs two or more"));
    return true;
}

bool StudyDesign::Crossed(const std::vector<StudyRow> &rows, int type, StudyTable &table, StudyProblem &problem) {
    if (rows.empty()) return Fail(problem, 0, QT_TRANSLATE_NOOP("GaugeStudy", "no measurements"));
    table = {};
    // Trials per part-and-operator cell, keyed by the indices IndexOf gives; the pointers into
    // rows are used only within this call.
    std::map<std::pair<std::size_t, std::size_t>, std::map<int, const StudyRow *>> cells;
    for (const StudyRow &row : rows) {
        const std::size_t i = IndexOf(table.parts, row.part), j = IndexOf(table.operators, row.op);
        const auto [at, added] = cells[{i, j}].emplace(row.trial, &row);
        if (!added)
            return Fail(
                problem, row.line,
                QT_TRANSLATE_NOOP("GaugeStudy", "part '%1', operator '%2', trial %3 is given twice (first on line %4)"),
                {row.part, row.op, std::to_string(row.trial), std::to_string(at->second->line)});
        // The study's trial count is the highest trial seen anywhere, and every cell must then
        // hold all of them.
        table.trials = std::max(table.trials, row.trial);
    }
    // The size checks run before the balance check, so a file with one part reports that rather
    // than a missing cell.
    if (table.parts.size() < 2)
        return Fail(problem, 0,
                    QT_TRANSLATE_NOOP("GaugeStudy", "one part only: a GR&R study needs two parts or more (10 usual)"));
    if (type == 3 && table.operators.size() > 1)
        return Fail(problem, 0,
                    QT_TRANSLATE_NOOP("GaugeStudy", "a type 3 study has one operator; the file names %1: use type 2"),
                    {std::to_string(table.operators.size())});
    if (type == 2 && table.operators.size() < 2)
        return Fail(problem, 0,
                    QT_TRANSLATE_NOOP("GaugeStudy", "a type 2 study needs two operators or more; with one use type 3"));
    if (table.trials < 2)
        return Fail(problem, 0,
                    QT_TRANSLATE_NOOP("GaugeStudy", "one trial only: a GR&R study needs two trials or more"));
    table.values.assign(table.parts.size() * table.operators.size() * static_cast<std::size_t>(table.trials), 0);
    for (std::size_t i = 0; i < table.parts.size(); ++i)
        for (std::size_t j = 0; j < table.operators.size(); ++j) {
            const auto cell = cells.find({i, j});
            if (cell == cells.end())
                return Fail(
                    problem, 0,
                    QT_TRANSLATE_NOOP("GaugeStudy", "unbalanced: part '%1' has no measurement by operator '%2'"),
                    {table.parts[i], table.operators[j]});
            // With trials up to 3 seen anywhere, a cell holding only trials 1 and 2 fails at
            // 'trial 3 of 3'.
            for (int k = 1; k <= table.trials; ++k) {
                const auto trial = cell->second.find(k);
                if (trial == cell->second.end())
                    return Fail(problem, 0,
                                QT_TRANSLATE_NOOP("GaugeStudy", "part '%1', operator '%2': trial %3 of %4 is missing"),
                                {table.parts[i], table.operators[j], std::to_string(k), std::to_string(table.trials)});
                // Trial numbers start at 1, table positions at 0.
                table.At(i, j, k - 1) = trial->second->value;
            }
        }
    return true;
}
