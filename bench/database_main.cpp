// The factory database's figures: how long a backlog of parts and readings
// takes to reach a PostgreSQL server of the benchmark's own, and the
// delivery latency of readings (gauge to handler, through our serial
// reader) while the sender works, against the same reader with the sender
// idle, and the server's time for the README's queries on what arrived.
// Prints figures; judges nothing.
//   bench_database [--parts N] [--reader PATH] [--latency-readings N] [--server-nice N] [--query-parts N,M]
// --parts 0 sends no backlog; --query-parts (100000,1000000) the sizes of
// the databases the README's queries are timed on.
// --server-nice lowers the server's priority, standing in for a server on
// another machine (as in a plant) on this shared one.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "FailureText.h"
#include "OutboxProgress.h"
#include "PostgresServer.h"
#include "RecordsBacklog.h"
#include "Schema.h"
#include "Sender.h"
#include "TReaderSession.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {
constexpr double kBacklogGoalS = 60.0;
constexpr int kLatencyPeriodMs = 100;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string Latency(std::vector<double> v) {
    char t[160];
    std::snprintf(t, sizeof t, "p50 %.3f / p99 %.3f / max %.3f ms (%zu readings)", Percentile(v, 50), Percentile(v, 99),
                  Percentile(v, 100), v.size());
    return t;
}

// A README query's text, by the name in its marker; empty when missing.
std::string ReadmeQuery(const std::string &readme, const std::string &name) {
    const std::string marker = "<!-- query: " + name + " -->\n```sql\n";
    const std::size_t from = readme.find(marker);
    if (from == std::string::npos) return {};
    const std::size_t to = readme.find("```", from + marker.size());
    std::string sql = readme.substr(from + marker.size(), to - from - marker.size());
    while (!sql.empty() && (sql.back() == '\n' || sql.back() == ';')) sql.pop_back();
    return sql;
}

void Replace(std::string &sql, const std::string &name, const std::string &value) {
    for (std::size_t at; (at = sql.find(name)) != std::string::npos;) sql.replace(at, name.size(), value);
}

// A database of n parts of one station, one every two minutes up to now
// (about 3.8 years of a busy gauge for a million), every fourth in two
// revisions, some failed: made by the server, through the insert the
// stations use (its trigger keeps the latest flags). Then the README's
// queries, each timed by the server (its execution, without the client's),
// the median of five, on last week (Monday to Monday in the plant's zone).
void QueryTimes(const PostgresServer &server, long n) {
    const std::string database = "queries_" + std::to_string(n);
    server.Sql("CREATE DATABASE " + database);
    server.Sql(Schema::Sql(), database);
    const std::string count = std::to_string(n);
    auto start = Clock::now();
    server.Sql(
        "INSERT INTO stations (station_uuid, name) VALUES ('00000000-0000-4000-8000-000000000001', 'bench');"
        "INSERT INTO parts (station_uuid, file, line, part, revision, id, started, finished, device, samples, "
        "complete, roundness_mm, tolerance_mm, verdict, reasons, signals, operator, program_version, gauge, row_hash) "
        "SELECT '00000000-0000-4000-8000-000000000001', 'parts.csv', k + 1 + r, k, r, 'P-' || k, "
        "t - interval '90 seconds', t, '/dev/ttyUSB0', 30, true, 0.00100 + (k % 37) * 0.0001, 0.00400, "
        "CASE WHEN k % 37 > 30 AND r = 1 THEN 'FAIL' ELSE 'PASS' END, '', '', 'Lin', '1.5.0', 'A1', "
        "md5(k || '-' || r)::uuid "
        "FROM generate_series(1, " +
            count + ") k CROSS JOIN LATERAL (SELECT now() - (" + count +
            " - k) * interval '2 minutes' AS t) x "
            "CROSS JOIN LATERAL generate_series(1, CASE WHEN k % 4 = 0 THEN 2 ELSE 1 END) r",
        database);
    const double filled = Seconds(Clock::now() - start);
    server.Sql("VACUUM ANALYZE", database);
    std::ifstream readmeFile(ROUNDNESS_SOURCE_DIR "/README.md");
    std::stringstream readmeText;
    readmeText << readmeFile.rdbuf();
    const std::string readme = readmeText.str();
    const std::string week = server.Sql(
        "SELECT (date_trunc('week', now() AT TIME ZONE 'Europe/Berlin') - interval '1 week')::date || ' ' || "
        "date_trunc('week', now() AT TIME ZONE 'Europe/Berlin')::date",
        database);
    std::printf("  README queries on %ld parts (%s rows, made in %.1f s; last week %s):\n", n,
                server.Sql("SELECT count(*) FROM parts", database).c_str(), filled, week.c_str());
    for (const std::string name : {"roundness per station and shift", "failed parts last week"}) {
        std::string sql = ReadmeQuery(readme, name);
        if (sql.empty()) {
            std::printf("    \"%s\": not in the README\n", name.c_str());
            continue;
        }
        Replace(sql, ":'tz'", "'Europe/Berlin'");
        Replace(sql, ":'from'", "'" + week.substr(0, week.find(' ')) + "'");
        Replace(sql, ":'to'", "'" + week.substr(week.find(' ') + 1) + "'");
        std::vector<double> times;
        std::string rows;
        for (int round = 0; round < 5; ++round) {
            const std::string plan = server.Sql("EXPLAIN (ANALYZE, TIMING OFF) " + sql, database);
            const std::size_t at = plan.find("Execution Time: ");
            if (at != std::string::npos) times.push_back(std::atof(plan.c_str() + at + 16));
        }
        rows = server.Sql("SELECT count(*) FROM (" + sql + ") q", database);
        const double median = times.empty() ? -1 : Percentile(times, 50);
        std::printf("    \"%s\": %.1f ms (median of %zu; %s rows; goal <= 100 ms: %s)\n", name.c_str(), median,
                    times.size(), rows.c_str(), median >= 0 && median <= 100 ? "met" : "NOT met");
    }
    server.Sql("DROP DATABASE " + database);
}
}  // namespace

int main(int argc, char **argv) {
    long parts = 100000;
    int latencyReadings = 150;
    std::string reader;
    int serverNice = 0;
    std::vector<long> queryParts = {100000, 1000000};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--parts" && i + 1 < argc) parts = std::stol(argv[++i]);
        else if (arg == "--reader" && i + 1 < argc) reader = argv[++i];
        else if (arg == "--latency-readings" && i + 1 < argc) latencyReadings = std::stoi(argv[++i]);
        else if (arg == "--server-nice" && i + 1 < argc) serverNice = std::stoi(argv[++i]);
        else if (arg == "--query-parts" && i + 1 < argc) {
            queryParts.clear();
            std::stringstream list(argv[++i]);
            for (std::string size; std::getline(list, size, ',');)
                if (!size.empty()) queryParts.push_back(std::stol(size));
        } else {
            std::fprintf(stderr,
                         "usage: %s [--parts N] [--reader PATH] [--latency-readings N] [--server-nice N] "
                         "[--query-parts N,M,...]\n",
                         argv[0]);
            return 2;
        }
    }

    PostgresServer server;
    server.Start();
    // Backends forked from now on inherit it.
    if (serverNice && setpriority(PRIO_PROCESS, static_cast<id_t>(server.ServerPid()), serverNice) != 0)
        std::fprintf(stderr, "bench_database: cannot lower the server's priority\n");
    if (parts <= 0) {
        std::printf("Factory database (PostgreSQL %s on this machine, server nice %d)\n",
                    server.Sql("SHOW server_version").c_str(), serverNice);
        for (const long n : queryParts) QueryTimes(server, n);
        return 0;
    }
    TempFolder folder;
    auto start = Clock::now();
    for (long first = 1; first <= parts; first += 10000)
        RecordsBacklog::AddBacklog(folder.Path(), {.firstPart = first, .parts = std::min(10000L, parts - first + 1)});
    const double made = Seconds(Clock::now() - start);
    const auto readingsBytes = fs::file_size(folder.Path() / "readings.csv");
    std::fprintf(stderr, "bench_database: %ld parts, %ld readings (%.0f MB) made in %.1f s\n", parts, parts * 31,
                 static_cast<double>(readingsBytes) / 1e6, made);

    // What the sender's check of every confirmed byte costs once a run:
    // readings.csv read and summed as a whole (from the page cache).
    double checkMs = 0;
    {
        const auto checkStart = Clock::now();
        std::ifstream in(folder.Path() / "readings.csv", std::ios::binary);
        std::string block(4u << 20, '\0');
        std::uint64_t sum = OutboxProgress::kChecksumStart;
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
            sum = OutboxProgress::Checksum(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())), sum);
        checkMs = Seconds(Clock::now() - checkStart) * 1000;
        if (sum == 0) std::printf(" ");
    }

    std::unique_ptr<TReaderSession> session;
    std::vector<double> idleLatency;
    if (!reader.empty()) {
        session = std::make_unique<TReaderSession>("ours", std::vector<std::string>{reader}, true);
        session->LatencyRound(latencyReadings, kLatencyPeriodMs, 11);
        idleLatency = session->Figures().latencyMs;
    }

    Sender::Options options;
    options.folder = folder.Path();
    options.connection = ConnectionInfo::Parse(server.TcpConnInfo());
    if (const Failure failed = StationIdentity::Load(folder.Path(), "bench", options.station)) {
        std::fprintf(stderr, "bench_database: no station identity: %s\n", FailureText::Of(failed).Say().c_str());
        return 1;
    }
    Sender sender(options);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    start = Clock::now();
    sender.Start();
    std::vector<double> busyLatency;
    double latencyDoneAt = 0;
    if (session) {
        session->LatencyRound(latencyReadings, kLatencyPeriodMs, 12);
        const auto &all = session->Figures().latencyMs;
        busyLatency.assign(all.begin() + static_cast<long>(idleLatency.size()), all.end());
        latencyDoneAt = Seconds(Clock::now() - start);
    }
    // A control: the same round beside one busy loop on a core, without the
    // sender, tells the server's share of the machine from the sender's own.
    std::vector<double> hogLatency;
    const auto hogRound = [&] {
        std::atomic<bool> stop{false};
        std::thread hog([&] {
            unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed)) spin = spin * 3 + 1;
            std::printf("%s", spin == 42 ? " " : "");
        });
        const std::size_t measured = session->Figures().latencyMs.size();
        session->LatencyRound(latencyReadings, kLatencyPeriodMs, 13);
        stop = true;
        hog.join();
        const auto &all = session->Figures().latencyMs;
        hogLatency.assign(all.begin() + static_cast<long>(measured), all.end());
    };
    for (;;) {
        const SenderStatus s = sender.Status();
        if (s.link == SenderStatus::Link::UpToDate && !s.readingsWaiting && !s.partsWaiting) break;
        if (Seconds(Clock::now() - start) > 1800) {
            std::fprintf(stderr, "bench_database: not delivered within 30 minutes (%s)\n",
                         FailureText::Of(s.detail).Say().c_str());
            return 1;
        }
        std::this_thread::sleep_for(20ms);
    }
    const double delivered = Seconds(Clock::now() - start);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    sender.Stop();
    if (session) hogRound();
    const auto cpu = [](const rusage &r) {
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const std::string onServer = server.Sql(
        "SELECT (SELECT count(*) FROM readings) || ' readings, ' || "
        "(SELECT count(*) FROM parts) || ' parts; ' || "
        "(SELECT pg_total_relation_size('readings') / greatest(count(*), 1) FROM readings) || "
        "' bytes a reading with its indexes'");

    std::printf("Factory database (PostgreSQL %s on this machine, over TCP loopback, server nice %d)\n",
                server.Sql("SHOW server_version").c_str(), serverNice);
    std::printf("  backlog: %ld parts, %ld readings (%.0f MB of readings.csv)\n", parts, parts * 31,
                static_cast<double>(readingsBytes) / 1e6);
    std::printf("  delivered in %.1f s (goal <= %.0f s: %s), %.0f rows/s; on the server: %s\n", delivered,
                kBacklogGoalS, delivered <= kBacklogGoalS ? "met" : "NOT met",
                static_cast<double>(parts * 32) / delivered, onServer.c_str());
    std::printf("  sender CPU (this process): %.1f s\n", cpu(after) - cpu(before));
    std::printf("  every confirmed byte checked (once a run): %.0f ms for readings.csv, %ld rows\n", checkMs,
                parts * 31 + 1);
    for (const long n : queryParts) QueryTimes(server, n);
    if (session) {
        std::printf("  delivery latency of readings, our reader, %d ms apart:\n", kLatencyPeriodMs);
        std::printf("    sender idle:    %s\n", Latency(idleLatency).c_str());
        std::printf("    sender working: %s (the round ended %.1f s into the send)\n", Latency(busyLatency).c_str(),
                    latencyDoneAt);
        std::printf("    control, no sender, one busy loop on a core: %s\n", Latency(hogLatency).c_str());
        session->Finish();
    }
    return 0;
}
