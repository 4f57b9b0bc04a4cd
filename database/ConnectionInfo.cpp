/*
 * Parses a libpq connection string into keyword and value pairs, refusing any text that gives a
 * password, and derives from those pairs a readable server description and the option list a
 * connection opens with. Parse sets the problem state that Usable checks. Server and LinkOptions
 * read only the stored pairs, and LinkOptions adds keepalive and TCP user timeout defaults for
 * keywords the text left out.
 */
#include "ConnectionInfo.h"

#include <libpq-fe.h>

ConnectionInfo ConnectionInfo::Parse(const std::string &text) {
    ConnectionInfo info;
    // Blank or whitespace-only text keeps the default Problem::Empty and is never handed to libpq.
    if (text.find_first_not_of(" \t") == std::string::npos) return info;
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(text.c_str(), &error);
    if (!options) {
        info.problem_ = Problem::Syntax;
        // A null error message means libpq could not allocate. Trailing newlines and spaces are
        // trimmed so Detail reads as one phrase.
        info.detail_ = error ? error : "out of memory";
        while (!info.detail_.empty() && (info.detail_.back() == '\n' || info.detail_.back() == ' '))
            info.detail_.pop_back();
        PQfreemem(error);
        return info;
    }
    info.problem_ = Problem::None;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        // Keywords the text did not set have no value and are skipped, so options_ holds only what
        // was given.
        if (!o->val) continue;
        if (std::string(o->keyword) == "password") {
            // Even an empty one: the text is the wrong place for it.
            info.problem_ = Problem::Password;
            info.options_.clear();
            break;
        }
        info.options_.emplace_back(o->keyword, o->val);
    }
    PQconninfoFree(options);
    return info;
}

std::string ConnectionInfo::Value(const std::string &keyword) const {
    for (const auto &[key, value] : options_)
        if (key == keyword) return value;
    return "";
}

std::string ConnectionInfo::Server() const {
    if (!Usable()) return "";
    std::string words;
    const std::string service = Value("service");
    if (!service.empty()) words = "service " + service;
    std::string where;
    const std::string user = Value("user"), host = Value("host"), hostaddr = Value("hostaddr"), port = Value("port"),
                      dbname = Value("dbname");
    if (!user.empty()) where += user + "@";
    where += !host.empty() ? host : hostaddr;
    if (!port.empty()) where += ":" + port;
    if (!dbname.empty()) where += "/" + dbname;
    if (!where.empty()) words += (words.empty() ? "" : " ") + where;
    const std::string sslmode = Value("sslmode");
    // With nothing before it, the result is only "(sslmode require)", without a leading space.
    if (!sslmode.empty()) words += (words.empty() ? "(sslmode " : " (sslmode ") + sslmode + ")";
    return words;
}

std::vector<std::pair<std::string, std::string>> ConnectionInfo::LinkOptions() const {
    std::vector<std::pair<std::string, std::string>> options = options_;
    // given looks in options_, the parsed pairs, not in the growing copy, so each default is added
    // only when the text omitted that keyword.
    const auto given = [&](const char *keyword) {
        for (const auto &[key, value] : options_)
            if (key == keyword) return true;
        return false;
    };
    const auto add = [&](const char *keyword, std::string value) {
        if (!given(keyword)) options.emplace_back(keyword, std::move(value));
    };
    if (!given("application_name")) add("fallback_application_name", "roundness");
    // Probes after 10 s of silence, 3 unanswered 5 s apart: a dead peer in 25 s.
    add("keepalives", "1");
    add("keepalives_idle", "10");
    add("keepalives_interval", "5");
    add("keepalives_count", "3");
    // Data the peer has not acknowledged for this long ends the connection.
    add("tcp_user_timeout", std::to_string(answerTimeout_.count()));
    return options;
}
