#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

// The program's 8-bit string: packets, messages and label texts. Character
// positions are 1-based, as the packet decoding counts them.
class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char *text) : s_(text ? text : "") {}
    AnsiString(const char *data, std::size_t length) : s_(data, length) {}
    AnsiString(std::string text) : s_(std::move(text)) {}
    AnsiString(std::string_view text) : s_(text) {}

    int Length() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    const char *c_str() const { return s_.c_str(); }
    const std::string &str() const { return s_; }

    // 1-based position of the first occurrence of sub, 0 when absent.
    int Pos(const AnsiString &sub) const {
        const auto at = s_.find(sub.s_);
        return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    }

    // Up to count characters from the 1-based index; empty past the end.
    AnsiString SubString(int index, int count) const {
        if (index < 1) {
            count += index - 1;
            index = 1;
        }
        if (count <= 0 || index > Length()) return AnsiString();
        return AnsiString(s_.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
    }

    char operator[](int index) const { return s_.at(static_cast<std::size_t>(index - 1)); }

    AnsiString &operator+=(const AnsiString &other) {
        s_ += other.s_;
        return *this;
    }
    friend AnsiString operator+(AnsiString a, const AnsiString &b) { return a += b; }
    friend bool operator==(const AnsiString &a, const AnsiString &b) { return a.s_ == b.s_; }
    friend std::ostream &operator<<(std::ostream &os, const AnsiString &a) { return os << a.s_; }

private:
    std::string s_;
};
