#pragma once

// Helpers shared by the measurement tests: feeding packets, reading the
// labels the window shows and describing recorded canvas calls as text.

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "SysUtils.h"
#include "TMeasurement.h"
#include "TRecordingCanvas.h"

inline void PrintTo(TMeasurement::Outcome outcome, std::ostream *os) {
    switch (outcome) {
        case TMeasurement::Outcome::Accepted: *os << "Accepted"; break;
        case TMeasurement::Outcome::Ignored: *os << "Ignored"; break;
        case TMeasurement::Outcome::Rejected: *os << "Rejected"; break;
    }
}

namespace measurement_test {

// Quoted, with every byte outside printable ASCII as \xNN.
inline std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F) {
            out += ch;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out + "\"";
}

// A gauge packet "14.9ddd": the three digits after the first decimal are the
// reading, so the radius is 7.45 + digits / 20000.
inline AnsiString Packet(int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "14.9%03d", digits);
    return AnsiString(text);
}

inline TMeasurement::Result Feed(TMeasurement &m, const AnsiString &packet) {
    TRecordingCanvas scratch;
    return m.PacketReceived(packet, scratch);
}

inline void FeedAll(TMeasurement &m, const std::vector<AnsiString> &packets) {
    for (const auto &packet : packets) Feed(m, packet);
}

// The texts the window puts on its labels after a packet.
struct Labels {
    std::string count, radius, max, min, average;
    bool operator==(const Labels &) const = default;
};

inline void PrintTo(const Labels &l, std::ostream *os) {
    *os << "{count " << l.count << ", radius " << l.radius << ", max " << l.max << ", min " << l.min << ", average "
        << l.average << "}";
}

inline Labels LabelsOf(const TMeasurement &m) {
    return {IntToStr(m.SampleCount).str(), FloatToStr(m.CurrentRadius, '.').str(), FloatToStr(m.MaxRadius, '.').str(),
            FloatToStr(m.MinRadius, '.').str(), FloatToStr(m.AverageRadius, '.').str()};
}

// Everything a packet may change except the sample count.
struct Snapshot {
    int rawReading;
    double currentRadius, radiusSum, averageRadius, maxRadius, minRadius;
    double sampleAngle, sampleCos, sampleSin;
    std::array<double, TMeasurement::MaxSamples> polarX, polarY;
    double trendLastX, trendLastY;
    bool operator==(const Snapshot &) const = default;
};

inline void PrintTo(const Snapshot &s, std::ostream *os) {
    *os << "{raw " << s.rawReading << ", radius " << s.currentRadius << ", sum " << s.radiusSum << ", average "
        << s.averageRadius << ", max " << s.maxRadius << ", min " << s.minRadius << ", angle " << s.sampleAngle
        << ", trend last (" << s.trendLastX << ", " << s.trendLastY << ")}";
}

inline Snapshot SnapshotOf(const TMeasurement &m) {
    Snapshot s{m.RawReading, m.CurrentRadius, m.RadiusSum, m.AverageRadius, m.MaxRadius,
               m.MinRadius,  m.SampleAngle,   m.SampleCos, m.SampleSin,     {},
               {},           m.TrendLastX,    m.TrendLastY};
    for (int i = 0; i < TMeasurement::MaxSamples; ++i) {
        s.polarX[static_cast<std::size_t>(i)] = m.PolarX[i];
        s.polarY[static_cast<std::size_t>(i)] = m.PolarY[i];
    }
    return s;
}

// Recorded calls as text. Lines and moves carry the pen they were made with;
// text carries its position and contents only.
inline std::string Move(int x, int y, TColor color, int width) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "MoveTo %d %d pen %06X/%d", x, y, static_cast<unsigned>(color), width);
    return buf;
}

inline std::string Line(int x, int y, TColor color, int width) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "LineTo %d %d pen %06X/%d", x, y, static_cast<unsigned>(color), width);
    return buf;
}

inline std::string Text(int x, int y, std::string_view text) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "TextOut %d %d ", x, y);
    return buf + Quoted(text);
}

inline std::vector<std::string> Describe(const TRecordingCanvas &canvas) {
    std::vector<std::string> out;
    for (const auto &c : canvas.Calls) {
        switch (c.kind) {
            case TRecordingCanvas::Call::Kind::MoveTo: out.push_back(Move(c.x, c.y, c.color, c.width)); break;
            case TRecordingCanvas::Call::Kind::LineTo: out.push_back(Line(c.x, c.y, c.color, c.width)); break;
            case TRecordingCanvas::Call::Kind::TextOut: out.push_back(Text(c.x, c.y, c.text.str())); break;
        }
    }
    return out;
}

// A canvas whose pen is neither of the ones the measurement draws with, so
// that every colour and width seen was set by the drawing itself.
inline void SmudgePen(TCanvas &canvas) {
    canvas.Pen->Color = clYellow;
    canvas.Pen->Width = 7;
}

// What one trend step draws: the axis labels and the frame in blue, then the
// red segment from the previous point to the new one.
inline std::vector<std::string> TrendStep(int fromX, int fromY, int toX, int toY) {
    std::vector<std::string> out;
    for (int k = 0; k <= 30; k += 5) out.push_back(Text(10 * k + 50, 160, std::to_string(k)));
    out.push_back(Move(50, 50, clBlue, 2));
    out.push_back(Line(350, 50, clBlue, 2));
    out.push_back(Line(350, 150, clBlue, 2));
    out.push_back(Line(50, 150, clBlue, 2));
    out.push_back(Line(50, 50, clBlue, 2));
    out.push_back(Move(fromX, fromY, clBlue, 2));
    out.push_back(Line(toX, toY, clRed, 1));
    return out;
}

}  // namespace measurement_test
