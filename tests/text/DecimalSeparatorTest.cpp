#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "SysUtils.h"

extern char **environ;

namespace {

constexpr const char *kGerman = "de_DE.UTF-8";

bool germanLocaleInstalled() {
    locale_t german = newlocale(LC_NUMERIC_MASK, kGerman, nullptr);
    if (german == nullptr) return false;
    const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, german), ",") == 0;
    freelocale(german);
    return comma;
}

bool isLocaleVariable(const char *entry) {
    return std::strncmp(entry, "LC_", 3) == 0 || std::strncmp(entry, "LANG=", 5) == 0 ||
           std::strncmp(entry, "LANGUAGE=", 9) == 0;
}

struct ProbeResult {
    int exitCode = -1;
    std::string output;
};

// Runs the probe with this process's environment minus every locale
// variable, plus the given ones.
ProbeResult runProbe(const std::vector<std::string> &localeVariables, const std::string &switchTo) {
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e)
        if (!isLocaleVariable(*e)) env.emplace_back(*e);
    env.insert(env.end(), localeVariables.begin(), localeVariables.end());
    std::vector<char *> envp;
    for (std::string &s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string path = SEPARATOR_PROBE;
    std::string arg = switchTo;
    std::vector<char *> argv{path.data()};
    if (!arg.empty()) argv.push_back(arg.data());
    argv.push_back(nullptr);

    ProbeResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned == 0) {
        char buffer[256];
        ssize_t got = 0;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    close(fds[0]);
    return result;
}

struct EnvironmentCase {
    const char *what;
    std::vector<std::string> variables;
    std::string switchTo; // locale the probe sets globally before formatting
    bool needsGerman;
    const char *expected; // separator|FloatToStr(1.5)|global LC_NUMERIC afterwards
};

const EnvironmentCase kCases[] = {
    {"LC_NUMERIC German", {"LC_NUMERIC=de_DE.UTF-8", "LANG=C"}, "", true, ",|1,5|C"},
    {"LANG German", {"LANG=de_DE.UTF-8"}, "", true, ",|1,5|C"},
    {"LC_ALL overrides LC_NUMERIC", {"LC_ALL=C", "LC_NUMERIC=de_DE.UTF-8"}, "", true, ".|1.5|C"},
    {"LC_NUMERIC overrides LANG", {"LANG=de_DE.UTF-8", "LC_NUMERIC=C"}, "", true, ".|1.5|C"},
    {"global locale switched later is ignored", {"LC_NUMERIC=C"}, kGerman, true, ".|1.5|de_DE.UTF-8"},
    {"no locale variables", {}, "", false, ".|1.5|C"},
    {"unknown locale falls back to a point", {"LC_NUMERIC=xx_XX.NOPE"}, "", false, ".|1.5|C"},
};

void PrintTo(const EnvironmentCase &c, std::ostream *os) { *os << c.what; }

class DecimalSeparatorFromEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(DecimalSeparatorFromEnvironment, ProbeReportsSeparator) {
    const EnvironmentCase &c = GetParam();
    if (c.needsGerman && !germanLocaleInstalled())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed; install the locales package and generate it";
    const ProbeResult r = runProbe(c.variables, c.switchTo);
    ASSERT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(r.output, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalSeparatorFromEnvironment, testing::ValuesIn(kCases));

TEST(DecimalSeparator, DefaultFormatUsesIt) {
    EXPECT_EQ(FloatToStr(-2.25).str(), std::string("-2") + DecimalSeparator() + "25");
}

} // namespace
