#pragma once

#include <chrono>
#include <limits>

// The moment a blocking wait ends, on the steady clock, made once from the
// wait's length and asked how much is left at each turn of the wait. One
// type for every wait (a serial read, a kept reading head, a database
// connect or pause), so none converts units or clamps by hand. A deadline
// may be never: it does not pass and its time left is unbounded.
class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    // Never passes.
    Deadline() = default;
    static Deadline Never() { return Deadline(); }
    // At a moment of the steady clock.
    static Deadline At(Clock::time_point when) { return Deadline(when); }
    // length from now; a negative length has passed already.
    static Deadline In(Clock::duration length) { return Deadline(Clock::now() + length); }
    // length from a moment (a read's start, a head's arrival).
    static Deadline After(Clock::time_point start, Clock::duration length) { return Deadline(start + length); }

    bool IsNever() const { return when_ == Clock::time_point::max(); }
    bool Passed() const { return Passed(Clock::now()); }
    bool Passed(Clock::time_point now) const { return !IsNever() && now >= when_; }
    Clock::time_point When() const { return when_; }

    // What is left, never negative; Clock::duration::max() for never.
    Clock::duration Left() const { return Left(Clock::now()); }
    Clock::duration Left(Clock::time_point now) const {
        if (IsNever()) return Clock::duration::max();
        return now >= when_ ? Clock::duration::zero() : when_ - now;
    }
    // What is left in whole milliseconds, rounded up so a wait on it does not
    // end just before the deadline and turn once more for nothing; -1 for
    // never (poll's "no limit"), at most INT_MAX.
    int LeftMs() const { return LeftMs(Clock::now()); }
    int LeftMs(Clock::time_point now) const {
        if (IsNever()) return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(Left(now)).count();
        return left > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(left);
    }

    // The one that comes first.
    Deadline Earlier(const Deadline &other) const { return other.when_ < when_ ? other : *this; }

private:
    explicit Deadline(Clock::time_point when) : when_(when) {}
    Clock::time_point when_ = Clock::time_point::max();
};
