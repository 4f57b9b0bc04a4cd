#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FailureInTests.h"
#include "ReadFile.h"
#include "RecordsBacklog.h"
#include "Sender.h"
#include "TempFolder.h"

// What the database tests share: a records folder with generated parts and
// readings (written by the records' own row writers), waiting for a
// condition, and the check that the server holds every row of the records
// exactly once, with the same content.
namespace DatabaseTest {

using RecordsBacklog::AddBacklog;
using RecordsBacklog::Append;
using RecordsBacklog::Backlog;

// Polls every 20 ms until the condition holds; false after the limit.
bool WaitFor(const std::function<bool()> &condition, std::chrono::seconds limit = std::chrono::seconds(120));

// True once the sender has everything confirmed.
bool UpToDate(const SenderStatus &status);
// Waits until the sender, in a look at the records begun after this call,
// found everything confirmed: every row recorded before the call is then on
// the server. False after the limit, which bounds a hang only: a backlog
// under the thread sanitizer on a busy machine took over two minutes.
bool WaitCaughtUp(const Sender &sender, std::chrono::seconds limit = std::chrono::seconds(600));

// The rows of the tables for the station that differ from the records
// (missing, extra or changed), in words; empty when the server holds every
// row exactly once, with the same values. Rows the records cannot parse are
// left out. Rows named in skip ("readings.csv:57") are left out too. The
// files of the archives (folders the records were moved into) count too.
std::string Differences(const std::string &conninfo, const std::filesystem::path &folder,
                        const std::string &stationUuid, const std::set<std::string> &skip = {},
                        const std::vector<std::filesystem::path> &archives = {});
// How many rows the server holds for the station in a table.
long long ServerRows(const std::string &conninfo, const std::string &table, const std::string &stationUuid);

// Sender options for a folder, with small batches so a send takes many.
Sender::Options Options(const std::filesystem::path &folder, const std::string &conninfo,
                        std::size_t readingsPerBatch = 2000, std::size_t partsPerBatch = 200);

}  // namespace DatabaseTest
