#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The programs these tests start keep records and read settings: in the
// build tree, never in the user's own folders. Set before any test runs, and
// inherited by every child. Each test process has a home of its own, so tests
// run side by side never share a records folder; it goes when the process ends.
namespace {
struct TestHome {
    std::filesystem::path home = std::filesystem::path(ROUNDNESS_TEST_HOME) / std::to_string(getpid());
    TestHome() {
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    }
    ~TestHome() {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};
const TestHome kTestHome;
}  // namespace
