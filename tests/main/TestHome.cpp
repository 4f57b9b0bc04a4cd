#include <cstdlib>
#include <string>

// The programs these tests start keep records and read settings: in the
// build tree, never in the user's own folders. Set before any test runs, and
// inherited by every child.
namespace {
const bool kTestHome = [] {
    const std::string home = ROUNDNESS_TEST_HOME;
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    return true;
}();
}  // namespace
