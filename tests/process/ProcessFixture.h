#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GaugeFacts.h"
#include "PartRow.h"
#include "Records.h"

// A records folder of its own for each test, and parts written as the
// station writes them.
class ProcessFixture : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/roundness-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A complete part whose 30 diameters spread `steps` gauge steps above
    // `base` (digits): roundness steps × 0.00005 mm.
    static PartRow Part(long number, int steps, int base = 200, int revision = 1) {
        PartRow row;
        row.part = number;
        row.revision = revision;
        row.started = row.finished = "2026-12-15T09:00:00.000+01:00";
        row.device = "/dev/ttyS1";
        row.complete = true;
        for (int i = 0; i < Gauge::kMaxSamples; ++i) row.digits.push_back(base + (i == 1 ? steps : 0));
        return row;
    }

    // parts.csv with these rows, without a disk sync per row.
    void WriteParts(const std::vector<PartRow> &rows, const std::string &name = "parts.csv",
                    const std::string &header = Records::PartsHeader()) {
        std::filesystem::create_directories(dir_);
        std::ofstream out(dir_ / name, std::ios::app);
        if (out.tellp() == 0) out << header << '\n';
        for (const PartRow &row : rows) out << row.Line() << '\n';
    }

    std::filesystem::path dir_;
};
