// Every file the station keeps in the records folder, with something else
// at its name: a link to another file of the folder, a link out of it, a
// FIFO, a directory. Nothing is written through, nothing waits on the FIFO,
// and the station names the file it left alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "DatabaseLink.h"
#include "FailureWords.h"
#include "OutboxProgress.h"
#include "ProcessStation.h"
#include "StationFixture.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { LinkIn, LinkOut, Fifo, Directory };

const char *Name(Kind kind) {
    switch (kind) {
        case Kind::LinkIn: return "a link into the folder";
        case Kind::LinkOut: return "a link out of the folder";
        case Kind::Fifo: return "a FIFO";
        case Kind::Directory: return "a directory";
    }
    return "";
}

// Ends a test whose work blocked on the FIFO: opening it both ways releases
// an open or a read that waits for the other end, and the test fails.
class FifoWatchdog {
public:
    explicit FifoWatchdog(fs::path fifo) : fifo_(std::move(fifo)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(120), [this] { return finished_; })) {
                fired_ = true;
                const int fd = open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) close(fd);
            }
        });
    }
    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    bool Fired() {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    fs::path fifo_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool fired_ = false;
    std::thread thread_;
};

class RecordsFolderFilesTest : public StationFixture {
protected:
    void TearDown() override {
        process.reset();
        StationFixture::TearDown();
    }
    // A part of 30 readings from the gauge.
    void MeasurePart() {
        CountReadings();
        SendEach("14.9200\r\n", 29);
        SendEach("14.9210\r\n", 1);
    }
    std::unique_ptr<ProcessStation> process;
};

struct FileCase {
    const char *file;
    // Does the work that touches the file; returns what the station said.
    std::function<std::string(const fs::path &records)> work;
    bool named = true;  // the station names the file (the temporary is never used by its fixed name)
};

TEST_F(RecordsFolderFilesTest, NothingIsWrittenThroughOrWaitedOnAndTheFileIsNamed) {
    const std::vector<FileCase> cases = {
        {"part-1.pdf",
         [this](const fs::path &) {
             MeasurePart();  // report=true: the complete part's report
             return Status();
         }},
        {"process-stage-1.pdf",
         [this](const fs::path &) {
             process = std::make_unique<ProcessStation>(Form1, *station);
             MeasurePart();
             QString error;
             EXPECT_TRUE(process->WriteReport(error).isEmpty());
             return error.toStdString();
         }},
        {"part-1.png",
         [this](const fs::path &records) {
             station->SavePicture(QString::fromStdString((records / "part-1.png").string()));
             return Status();
         }},
        {"stages.csv",
         [this](const fs::path &records) {
             // The process reads the stages while the part completes.
             process = std::make_unique<ProcessStation>(Form1, *station);
             MeasurePart();
             QString error;
             EXPECT_TRUE(process->NewBaseline("wheel dressed", error)) << error.toStdString();
             EXPECT_NE(Read(records / "stages-2.csv").find("wheel dressed"), std::string::npos);
             return Status();
         }},
        {"station-uuid",
         [this](const fs::path &) {
             // The identity is read before any server is asked.
             EXPECT_NE(station->Database(), nullptr);
             return station->Database() ? station->Database()->Problem().toStdString() + " | " + Status()
                                        : std::string();
         }},
        {"database-progress",
         [this](const fs::path &records) {
             OutboxProgress progress = OutboxProgress::Load(records);
             EXPECT_EQ(progress.Get("parts.csv").offset, 0u);
             progress.Set("parts.csv", {100, 3});
             return FailureWords::English(progress.Save(records)).toStdString();
         }},
        {"database-progress.tmp",
         [this](const fs::path &records) {
             OutboxProgress progress;
             progress.Set("parts.csv", {100, 3});
             const std::string said = FailureWords::English(progress.Save(records)).toStdString();
             EXPECT_EQ(said, "");
             EXPECT_EQ(OutboxProgress::Load(records).Get("parts.csv").line, 3);
             return said;
         },
         false},
    };
    for (const FileCase &c : cases) {
        for (Kind kind : {Kind::LinkIn, Kind::LinkOut, Kind::Fifo, Kind::Directory}) {
            SCOPED_TRACE(std::string(c.file) + " as " + Name(kind));
            const fs::path base = dir / (std::string("case-") + std::to_string(&c - cases.data()) + "-" +
                                         std::to_string(static_cast<int>(kind)));
            const fs::path records = base / "records";
            fs::create_directories(records);
            fs::create_directories(base / "config");
            std::ofstream(base / "config" / "roundness.conf") << "report=true\n";
            const std::string kept = "kept as it was\n";
            std::ofstream(records / "victim.csv") << kept;
            std::ofstream(base / "outside.txt") << kept;
            const fs::path at = records / c.file;
            switch (kind) {
                case Kind::LinkIn: fs::create_symlink("victim.csv", at); break;
                case Kind::LinkOut: fs::create_symlink(base / "outside.txt", at); break;
                case Kind::Fifo: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); break;
                case Kind::Directory: fs::create_directory(at); break;
            }
            settingsFile = QString::fromStdString((base / "config" / "roundness.conf").string());
            given.recordsFolder = records.string();
            options.database = "host=/nonexistent dbname=roundness";
            handled = 0;
            std::string said;
            {
                FifoWatchdog watchdog(kind == Kind::Fifo ? at : base / "no-fifo");
                Open();
                said = c.work(records);
                EXPECT_FALSE(watchdog.Fired()) << "the work waited on the FIFO";
            }
            if (c.named) {
                EXPECT_NE(said.find(std::string(c.file) + " is not a regular file"), std::string::npos) << said;
            }
            // Never said to be written where it was not.
            EXPECT_EQ(said.find("Report written: " + at.string()), std::string::npos) << said;
            EXPECT_EQ(said.find("Process report written to " + at.string()), std::string::npos) << said;
            EXPECT_EQ(said.find("Picture saved: " + at.string()), std::string::npos) << said;
            EXPECT_EQ(Read(records / "victim.csv"), kept);
            EXPECT_EQ(Read(base / "outside.txt"), kept);
            struct stat st {};
            ASSERT_EQ(lstat(at.c_str(), &st), 0) << "left where it was";
            switch (kind) {
                case Kind::LinkIn:
                case Kind::LinkOut: EXPECT_TRUE(S_ISLNK(st.st_mode)); break;
                case Kind::Fifo: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
                case Kind::Directory: EXPECT_TRUE(S_ISDIR(st.st_mode) && fs::is_empty(at)); break;
            }
            process.reset();
            Application->DestroyForms();
            station.reset();
            counting.Disconnect();
        }
    }
}

}  // namespace
