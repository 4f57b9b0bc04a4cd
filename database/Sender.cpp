#include "Sender.h"

#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>

#include "LocalTime.h"
#include "PgLink.h"
#include "RecordKinds.h"
#include "Schema.h"

using namespace std::chrono_literals;

namespace {
// Data the server refuses (class 22, 23: a key it holds with other
// contents among them): one bad row, which is then found by sending the
// batch row by row.
bool RowTrouble(const std::string &state) { return state.rfind("22", 0) == 0 || state.rfind("23", 0) == 0; }
constexpr const char *kKeyHeld = "23505";
}  // namespace

Sender::Sender(Options options) : options_(std::move(options)) {
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) {
        // Without its stop descriptor a wait could not be ended: it does not start.
        status_.link = SenderStatus::Link::Failing;
        status_.problem = SenderStatus::Problem::Server;
        status_.detail = Failure(Failure::Code::DatabaseCannotWake, {strerror(errno)});
    }
    status_.server = options_.connection.Server();
    status_.stationName = options_.station.Name();
    status_.stationUuid = options_.station.Uuid();
    if (options_.host.empty()) options_.host = StationIdentity::HostName();
}

Sender::~Sender() {
    Stop();
    if (stopFd_ >= 0) close(stopFd_);
}

void Sender::Start() {
    if (thread_.joinable() || stopFd_ < 0) return;
    thread_ = std::thread([this] { Run(); });
}

void Sender::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const std::uint64_t one = 1;
    if (stopFd_ >= 0) (void)!write(stopFd_, &one, sizeof one);
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Sender::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

bool Sender::Finish(const Deadline &until) {
    bool done = false;
    if (thread_.joinable()) {
        std::unique_lock lock(mutex_);
        // A look under way may have missed the last rows; the next has not.
        const long long before = status_.checks;
        woken_ = true;
        wake_.notify_all();
        const auto settled = [&] {
            return (status_.link == SenderStatus::Link::UpToDate && status_.checks >= before + 2) ||
                   status_.link == SenderStatus::Link::Failing;
        };
        if (until.IsNever()) changed_.wait(lock, settled);
        else changed_.wait_until(lock, until.When(), settled);
        done = status_.link == SenderStatus::Link::UpToDate && status_.checks >= before + 2;
    }
    Stop();
    return done;
}

SenderStatus Sender::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void Sender::Update(const std::function<void(SenderStatus &)> &change) {
    bool same;
    {
        std::lock_guard lock(mutex_);
        SenderStatus before = status_;
        change(status_);
        // Another look that found nothing new is not worth a word.
        before.checks = status_.checks;
        same = before == status_;
    }
    changed_.notify_all();
    if (!same && options_.changed) options_.changed();
}

bool Sender::Pause(const Deadline &until, bool wakeable) {
    std::unique_lock lock(mutex_);
    const bool early = wake_.wait_until(lock, until.When(), [&] { return stopping_ || (wakeable && woken_); });
    if (wakeable) woken_ = false;
    return early;
}

void Sender::Heard(PgLink &link) {
    if (Failure notice = link.TakeNotice()) Update([&](SenderStatus &s) { s.notice = std::move(notice); });
}

void Sender::Fail(const PgLink &link) {
    const Failure why = link.Error();
    Update([&](SenderStatus &s) {
        s.link = SenderStatus::Link::Failing;
        s.problem = SenderStatus::Problem::Server;
        s.detail = why;
        s.encrypted = false;
    });
}

bool Sender::Prepare(PgLink &link, OutboxProgress &progress, bool &refused) {
    refused = false;
    std::vector<PgLink::Row> rows;
    // One station at a time makes the tables in an empty database, or
    // upgrades an older one, each in one transaction.
    if (!link.Begin() || !link.Exec("SELECT pg_advisory_xact_lock(" + std::to_string(Schema::kLock) + ")") ||
        !link.Exec("SELECT to_regclass('roundness_schema') IS NOT NULL", {}, &rows))
        return false;
    if (rows.empty() || rows[0][0] != std::optional<std::string>("t")) {
        if (!link.Exec(Schema::Sql())) return false;
    }
    // A table of that name that is not ours, or emptied, stops the sending
    // until its owner mends it: said in words, never a silent retry.
    const auto refuse = [&](Failure why) {
        refused = true;
        link.Exec("ROLLBACK");
        Update([&](SenderStatus &s) {
            s.link = SenderStatus::Link::Failing;
            s.problem = SenderStatus::Problem::Server;
            s.detail = std::move(why);
        });
        return false;
    };
    if (!link.Exec("SELECT max(version)::text, min(database_uuid::text) FROM roundness_schema", {}, &rows)) {
        const Failure why = link.Error();
        // Columns or types not ours; a refused right stays the server's words.
        const std::string state = link.SqlState();
        if (!link.Connected() || link.Stopped() || (state != "42703" && state != "42804" && state != "42883"))
            return false;
        return refuse(Failure(Failure::Code::DatabaseSchemaOther, {why.args.empty() ? "" : why.args.front()}));
    }
    int version = 0;
    const std::string versionText = !rows.empty() && rows[0][0] ? *rows[0][0] : std::string();
    const auto [versionEnd, versionError] =
        std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    if (rows.empty() || !rows[0][0] || !rows[0][1]) return refuse(Failure(Failure::Code::DatabaseSchemaEmpty));
    if (versionError != std::errc() || versionEnd != versionText.data() + versionText.size() || version < 1)
        return refuse(Failure(Failure::Code::DatabaseSchemaOther, {"version " + versionText}));
    if (version > Schema::kVersion) {
        refused = true;
        Update([&](SenderStatus &s) {
            s.link = SenderStatus::Link::Failing;
            s.problem = SenderStatus::Problem::NewerSchema;
            s.schemaVersion = version;
            s.detail = {};
        });
        link.Exec("ROLLBACK");
        return false;
    }
    if (version < Schema::kVersion && !link.Exec(Schema::Upgrade(version))) {
        // Only the tables' owner may change them: the station says what to run.
        const Failure refusal = link.Error();
        if (!link.Connected() || link.Stopped() || !link.Exec("ROLLBACK")) return false;
        refused = true;
        Update([&](SenderStatus &s) {
            s.link = SenderStatus::Link::Failing;
            s.problem = SenderStatus::Problem::OlderSchema;
            s.schemaVersion = version;
            s.detail = refusal;
        });
        return false;
    }
    if (!link.Exec("COMMIT")) return false;
    progress.UseDatabase(*rows[0][1]);
    // A station's role holds its UUID (claimed at its first send, or
    // assigned): rows under a UUID another role holds would all be refused,
    // so none is sent and the reason is said.
    if (!link.Begin() || !link.Exec(Schema::ClaimStationSql(), {options_.station.Uuid()}) ||
        !link.Exec(Schema::StationRefusedSql(), {options_.station.Uuid()}, &rows))
        return false;
    if (!rows.empty() && rows[0][0] == std::optional<std::string>("t"))
        return refuse(
            Failure(Failure::Code::DatabaseUuidTaken, {options_.station.Uuid(), rows[0][1].value_or(std::string())}));
    if (!link.Exec("INSERT INTO stations (station_uuid, name) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                   {options_.station.Uuid(), options_.station.Name()}) ||
        !link.Exec("COMMIT"))
        return false;
    return Seen(link);
}

bool Sender::Seen(PgLink &link) {
    std::vector<PgLink::Row> rows;
    const std::vector<std::optional<std::string>> station = {options_.station.Uuid(), options_.host};
    if (!link.Begin() || !link.Exec(Schema::HostSeenSql(), station) ||
        !link.Exec(Schema::OtherHostSql(), station, &rows) || !link.Exec("COMMIT"))
        return false;
    Failure other;
    if (!rows.empty()) {
        const std::string host = rows[0][0].value_or(std::string()), address = rows[0][1].value_or(std::string());
        other = Failure(Failure::Code::DatabaseOtherHost,
                        {options_.station.Uuid(), address.empty() ? host : host + ", " + address,
                         rows[0][2].value_or(std::string())});
    }
    Update([&](SenderStatus &s) { s.otherHost = std::move(other); });
    return true;
}

namespace {
// One transaction, nothing kept past it (a pooler in transaction mode may
// give the next one another server connection): the temporary table made
// and dropped in it, the settings local to it. `added`: the rows the server
// did not hold.
bool Deliver(PgLink &link, const RecordKind &kind, std::string_view copy, long long &added) {
    // A batch fits in the temporary buffers, where the session lets them grow.
    // Begun by the link, with its statement timeout.
    static const std::string settings =
        Schema::HashSettings() +
        " DO $$BEGIN PERFORM set_config('temp_buffers', '64MB', true); EXCEPTION WHEN OTHERS THEN NULL; END$$; ";
    std::vector<PgLink::Row> rows;
    if (!link.Begin() || !link.Exec(settings + Schema::TemporaryTableSql(kind)) ||
        !link.Copy("COPY outbox_" + std::string(kind.Table()) + " (" + Schema::Columns(kind) + ") FROM STDIN", copy) ||
        !link.Exec(Schema::InsertSql(kind), {}, &rows) || !link.Exec("COMMIT"))
        return false;
    added = rows.empty() || !rows[0][0] ? 0 : std::stoll(*rows[0][0]);
    return true;
}
}  // namespace

bool Sender::Send(PgLink &link, Outbox::Batch &batch) {
    long long added = 0;
    if (Deliver(link, *batch.kind, batch.copy, added)) {
        batch.held = batch.lines.size() - static_cast<std::size_t>(added);
        return true;
    }
    if (!link.Connected() || link.Stopped() || !RowTrouble(link.SqlState())) return false;
    if (!link.Exec("ROLLBACK")) return false;
    // A row the server refuses (a date that passed our check, say, or a key
    // it holds with other contents) must not hold the others back: it is
    // found and named, and the rest go on.
    std::size_t start = 0;
    batch.held = 0;
    for (std::size_t i = 0; i < batch.lines.size(); ++i) {
        const std::size_t end = batch.copy.find('\n', start) + 1;
        const std::string_view row(batch.copy.data() + start, end - start);
        start = end;
        if (Deliver(link, *batch.kind, row, added)) {
            if (added == 0) ++batch.held;
            continue;
        }
        if (!link.Connected() || link.Stopped() || !RowTrouble(link.SqlState())) return false;
        const Failure &why = link.Error();
        const bool conflict = link.SqlState() == kKeyHeld;
        batch.problems.push_back(
            Failure(conflict ? Failure::Code::DatabaseRowConflict : Failure::Code::DatabaseRowRefused,
                    {batch.file, std::to_string(batch.lines[i]), why.args.empty() ? std::string() : why.args.front()}));
        ++batch.refused;
        if (conflict) ++batch.conflicts;
        if (!link.Exec("ROLLBACK")) return false;
    }
    return true;
}

std::unique_ptr<Sender::Ahead> Sender::Overlap(const OutboxProgress &progress, Outbox &outbox,
                                               const Outbox::Batch &batch, PgLink &spare, const Deadline &spareAgain) {
    const RecordKind *readings = &RecordKinds::Readings();
    if (batch.kind != readings || batch.lines.empty() || batch.replaced || !spareAgain.Passed()) return nullptr;
    // The batch Next gives once this one is confirmed.
    OutboxProgress after = progress;
    after.Set(batch.file, batch.end);
    auto ahead = std::make_unique<Ahead>();
    if (!outbox.Next(after, ahead->batch) || ahead->batch.kind != readings || ahead->batch.lines.empty() ||
        ahead->batch.replaced)
        return nullptr;
    // Only the link and the batch are the thread's; the status, the outbox
    // and the progress stay with the sender's thread, which joins it first.
    ahead->thread = std::thread([this, &spare, a = ahead.get()] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        const auto timeout = std::chrono::ceil<std::chrono::seconds>(options_.connection.AnswerTimeout());
        if (!spare.Connected() && !spare.Connect(options_.connection, timeout)) return;
        long long added = 0;
        if (!Deliver(spare, *a->batch.kind, a->batch.copy, added)) {
            spare.Close();
            return;
        }
        a->batch.held = a->batch.lines.size() - static_cast<std::size_t>(added);
        a->sent = true;
    });
    return ahead;
}

void Sender::Run() {
    // Below the reading path: the reader thread and the window come first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    PgLink link(stopFd_);
    OutboxProgress progress = OutboxProgress::Load(options_.folder);
    Outbox outbox(options_.folder, options_.station.Uuid(), options_.readingsPerBatch, options_.partsPerBatch);
    std::size_t readingsPerBatch = options_.readingsPerBatch, partsPerBatch = options_.partsPerBatch;
    auto pause = std::chrono::seconds(kFirstPauseS);
    Deadline nextSeen = Deadline::In(60s);
    const auto stopping = [this] {
        std::lock_guard lock(mutex_);
        return stopping_;
    };
    const auto refreshWaiting = [&] {
        const Outbox::Waiting waiting = outbox.Count(progress);
        Update([&](SenderStatus &s) {
            s.partsWaiting = waiting.parts;
            s.readingsWaiting = waiting.readings;
            s.stagesWaiting = waiting.stages;
        });
    };
    const auto failed = [&](bool refused) {
        Heard(link);
        if (!refused) Fail(link);
        link.Close();
        // A second at a time, so the rows waiting stay counted.
        const Deadline resume = Deadline::In(pause);
        while (!resume.Passed() && !stopping()) {
            refreshWaiting();
            Pause(resume.Earlier(Deadline::In(1s)), false);
        }
        pause = std::min(pause * 2, std::chrono::seconds(kLongestPauseS));
    };
    link.OnWaiting(refreshWaiting);
    // The second connection, for a backlog of readings; not tried again for
    // a minute after it failed.
    PgLink spare(stopFd_);
    Deadline spareAgain = Deadline::In(0s);
    refreshWaiting();
    while (!stopping()) {
        if (!link.Connected()) {
            Update([](SenderStatus &s) {
                if (s.link != SenderStatus::Link::Failing) s.link = SenderStatus::Link::Connecting;
            });
            bool refused = false;
            const auto connectTimeout = std::chrono::ceil<std::chrono::seconds>(options_.connection.AnswerTimeout());
            if (!link.Connect(options_.connection, connectTimeout) || !Prepare(link, progress, refused)) {
                if (stopping()) break;
                failed(refused);
                continue;
            }
            pause = std::chrono::seconds(kFirstPauseS);
            nextSeen = Deadline::In(60s);
            Heard(link);
            const bool encrypted = link.Encrypted();
            Update([&](SenderStatus &s) {
                s.link = SenderStatus::Link::Sending;
                s.problem = SenderStatus::Problem::None;
                s.detail = {};
                s.encrypted = encrypted;
            });
        }
        bool broke = false;
        Outbox::Batch batch;
        // What the server confirmed: the mark moves past it and is kept.
        const auto confirmed = [&](const Outbox::Batch &done) {
            progress.Set(done.file, done.end);
            const Failure notKept = progress.Save(options_.folder);
            const std::string now = LocalTime::Now();
            const long sent = static_cast<long>(done.lines.size() - done.refused);
            const long skipped = static_cast<long>(done.problems.size() - done.conflicts);
            // The insert's count against the rows sent: a difference is said.
            const Failure held = done.held ? Failure(Failure::Code::DatabaseRowsHeld,
                                                     {done.file, std::to_string(done.held), std::to_string(sent)})
                                           : Failure();
            Update([&](SenderStatus &s) {
                s.link = SenderStatus::Link::Sending;
                s.sentRows += sent;
                if (sent > 0) s.lastConfirmed = now;
                s.skipped += skipped;
                for (const Failure &problem : done.problems) {
                    if (problem.code == Failure::Code::DatabaseRowConflict) s.lastConflict = problem;
                    else s.lastSkipped = problem;
                }
                s.conflicts += static_cast<long>(done.conflicts);
                s.heldRows += static_cast<long long>(done.held);
                // A file changed under its mark is said on, above rows held.
                const bool fileSaid = s.notice.code == Failure::Code::DatabaseFileChanged ||
                                      s.notice.code == Failure::Code::DatabaseFileReplaced;
                if (held && !fileSaid) s.notice = held;
                if (done.notice) s.notice = done.notice;
                s.problem = notKept ? SenderStatus::Problem::Progress : SenderStatus::Problem::None;
                s.detail = notKept;
            });
            // Progress that could not be kept only means more is sent again
            // after a crash, and ignored by the server: sending goes on.
            outbox.Confirmed(done);
            Heard(link);
            refreshWaiting();
        };
        while (!stopping() && outbox.Next(progress, batch)) {
            // Whether another host sends under this UUID, looked at again
            // while rows go out, at most once a minute.
            if (!batch.lines.empty() && nextSeen.Passed()) {
                nextSeen = Deadline::In(60s);
                if (!Seen(link)) {
                    broke = true;
                    break;
                }
            }
            // A backlog of readings goes out on two connections: the next
            // batch on the second while this one is sent, so the server
            // inserts with two processes.
            std::unique_ptr<Ahead> ahead = Overlap(progress, outbox, batch, spare, spareAgain);
            const bool sent = batch.lines.empty() || Send(link, batch);
            if (ahead) {
                ahead->Join();
                if (!ahead->sent) spareAgain = Deadline::In(60s);
            }
            if (!sent) {
                broke = true;
                break;
            }
            confirmed(batch);
            // Not sent there (refused, a row the server would not take, the
            // second connection lost): it is sent here next, row by row if
            // need be.
            if (ahead && ahead->sent) confirmed(ahead->batch);
        }
        if (stopping()) break;
        spare.Close();
        if (broke) {
            // A batch the statement timeout ended is too much for this
            // server now: smaller ones, down to a part or so, make progress.
            if (link.SqlState() == "57014" && (readingsPerBatch > 50 || partsPerBatch > 5)) {
                readingsPerBatch = std::max<std::size_t>(50, readingsPerBatch / 2);
                partsPerBatch = std::max<std::size_t>(5, partsPerBatch / 2);
                outbox.Limit(readingsPerBatch, partsPerBatch);
            }
            failed(false);
            continue;
        }
        Update([](SenderStatus &s) {
            s.link = SenderStatus::Link::UpToDate;
            ++s.checks;
        });
        Pause(Deadline::In(1s), true);
    }
    link.Close();
}
