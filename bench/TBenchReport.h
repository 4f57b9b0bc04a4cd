#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "TProgramFigures.h"
#include "TReaderFigures.h"

// The one table the benchmark prints: each figure for ours and the peers,
// the ratios ours/theirs, the goal and whether ours meets it; notes below.
class TBenchReport {
public:
    TBenchReport(TReaderFigures ours, std::vector<TReaderFigures> peers, TProgramFigures program)
        : ours_(std::move(ours)), peers_(std::move(peers)), program_(std::move(program)) {}

    void AddNote(std::string note) { notes_.push_back(std::move(note)); }
    // For a short run whose figures say nothing: no figure is held to its goal.
    void LeaveUnjudged() { judged_ = false; }
    void Print(std::ostream &out, const std::string &heading) const;

private:
    TReaderFigures ours_;
    std::vector<TReaderFigures> peers_;
    TProgramFigures program_;
    std::vector<std::string> notes_;
    bool judged_ = true;
};
