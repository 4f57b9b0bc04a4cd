#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "ReadFile.h"

namespace {

using namespace std::chrono_literals;

std::string ProgramOutput(const std::string &option) {
    ChildProcess::Options options;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", std::nullopt}};
    ChildProcess program({ROUNDNESS_BINARY, option}, options);
    if (!program.Wait(60s) || program.ExitCode() != 0) ADD_FAILURE() << option << " failed: " << program.Stderr();
    return program.Stdout();
}

std::set<std::string> OptionNames(const std::string &text) {
    static const std::regex name("(^|[ ,])(--?[A-Za-z0-9][A-Za-z0-9-]*)");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) names.insert((*it)[2]);
    return names;
}

// The options --help lists: on lines indented a little (continuations are
// indented further), in the column before the description.
std::set<std::string> HelpOptions(const std::string &help) {
    static const std::regex optionLine("^ {1,8}(-[^ ]*(?: [^ ]+)*?)(?:  |$)");
    std::set<std::string> names;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, optionLine)) names.merge(OptionNames(m[1]));
    }
    return names;
}

// A tag as it reads: font changes and italic corrections dropped, "\-" a dash.
std::string Unescape(const std::string &roff) {
    static const std::regex fontOrCorrection(R"(\\f[BIRP]|\\[,/])");
    static const std::regex dash(R"(\\-)");
    return std::regex_replace(std::regex_replace(roff, fontOrCorrection, ""), dash, "-");
}

// The options the page describes: the tags of its .TP items.
std::set<std::string> PageOptions(const std::string &page) {
    std::set<std::string> names;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line != ".TP" || !std::getline(lines, line)) continue;
        const std::string tag = Unescape(line);
        if (!tag.empty() && tag[0] == '-') names.merge(OptionNames(tag));
    }
    return names;
}

std::string ReadPage() { return ReadFile(ROUNDNESS_MANUAL_PAGE); }

TEST(ManualPageTest, DescribesEveryOptionHelpListsAndNoOther) {
    const std::set<std::string> help = HelpOptions(ProgramOutput("--help"));
    // A parser that finds nothing would pass any page.
    ASSERT_TRUE(help.count("--help") && help.count("-h") && help.count("--port")) << "help not understood";
    const std::string page = ReadPage();
    ASSERT_FALSE(page.empty()) << ROUNDNESS_MANUAL_PAGE;
    EXPECT_EQ(PageOptions(page), help);
}

}  // namespace
