#pragma once

#include <QString>
#include <optional>

// The settings file as written: "key=value" lines, the value being the plain
// text after '=' with the spaces around it dropped. Lines before any section
// or under [General] are ours; other sections, comments (';' or '#') and
// lines without '=' are kept as they are and never read. No list, quoting or
// escape rule applies, so a path may hold ',' and ';' and a tolerance a
// decimal comma.
class SettingsText {
public:
    // Larger files are refused: settings are a few lines.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    explicit SettingsText(QString text) : text_(std::move(text)) {}

    // The value of the last line for key; none when there is no such line.
    std::optional<QString> Value(const QString &key) const;
    // Sets key, replacing its lines or adding one at the end of our part.
    void Set(const QString &key, const QString &value);
    const QString &Text() const { return text_; }

private:
    QString text_;
};
