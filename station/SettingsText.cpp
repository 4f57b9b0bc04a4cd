/*
 * Reads and rewrites the key=value lines of the settings text, but only lines before any section
 * header or under [General] (matched case-insensitively). Value keeps the last matching line. Set
 * overwrites the first matching line, removes later duplicates, and otherwise inserts the key just
 * after the last line of that part.
 */
#include "SettingsText.h"

#include <QStringList>

namespace {
// Gives the section state after this line: a header turns it on only for [General], and any other
// line keeps the current state.
bool OurSection(const QString &line, bool current) {
    const QString t = line.trimmed();
    if (!t.startsWith('[') || !t.endsWith(']')) return current;
    return t.compare("[General]", Qt::CaseInsensitive) == 0;
}

bool Comment(const QString &line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(';') || t.startsWith('#');
}

// The key of a "key=value" line; empty for any other line.
QString KeyOf(const QString &line) {
    if (Comment(line)) return {};
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QString() : line.left(equals).trimmed();
}
}  // namespace

std::optional<QString> SettingsText::Value(const QString &key) const {
    std::optional<QString> value;
    bool ours = true;
    for (const QString &line : text_.split('\n')) {
        ours = OurSection(line, ours);
        if (!ours || KeyOf(line) != key) continue;
        QString v = line.mid(line.indexOf('=') + 1);
        if (v.endsWith('\r')) v.chop(1);
        value = v.trimmed();
    }
    return value;
}

void SettingsText::Set(const QString &key, const QString &value) {
    QStringList lines = text_.split('\n');
    // Drops the empty piece that split leaves after a final newline, so the join below does not
    // add a second one.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    const QString line = key + "=" + value;
    bool ours = true, done = false;
    qsizetype insertAt = 0;  // after the last line of ours
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith('[') && t.endsWith(']')) {
            ours = OurSection(t, ours);
            if (ours) insertAt = i + 1;
            continue;
        }
        if (!ours) continue;
        insertAt = i + 1;
        if (KeyOf(lines[i]) != key) continue;
        if (done) {
            // Removes a later duplicate and steps i back so the next line is not skipped; insertAt
            // stays just past the last kept line.
            lines.removeAt(i--);
            insertAt = i + 1;
        } else {
            lines[i] = line;
            done = true;
        }
    }
    if (!done) lines.insert(insertAt, line);
    text_ = lines.join('\n') + '\n';
}
