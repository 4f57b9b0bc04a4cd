#pragma once

// Every goal the table holds ours to, in one place: the goal as the table
// shows it and the largest figure that meets it. The report and its notes on
// the tails read them from here.
struct BenchGoal {
    const char *text;
    double limit;
    bool Met(double ours) const { return ours <= limit; }
};

inline constexpr BenchGoal kDeliveryP99Goal{"p99 <= 2 ms", 2.0};
inline constexpr BenchGoal kStopP99Goal{"p99 <= 5 ms", 5.0};
inline constexpr BenchGoal kIdleWakeupsGoal{"<= 6", 6.0};
inline constexpr BenchGoal kStartupGoal{"<= 150 ms", 150.0};
inline constexpr BenchGoal kPeakMemoryGoal{"<= 60 MB", 60.0};
// CPU per packet: at most a fifth of each peer's.
inline constexpr const char *kCpuGoalText = "<= 1/5 of each peer's";
inline constexpr double kCpuPeerDivisor = 5.0;
// Framing: the packets ours must deliver, checked exactly.
inline constexpr const char *kBurstFramingGoal = "80+20";
inline constexpr const char *kTwoFramingGoal = "2 packets of 9 B";
inline constexpr const char *kManyFramingGoal = "N packets, each 1 reading";
// The process report on a year of one busy station (1,000,000 parts).
inline constexpr BenchGoal kProcessReportGoal{"<= 1 s", 1.0};
inline constexpr BenchGoal kProcessMemoryGoal{"<= 300 MB", 300.0};
inline constexpr BenchGoal kProcessWindowGoal{"<= 2 s", 2.0};
