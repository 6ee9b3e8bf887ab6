// Pacing of what a long loop tells the host: a progress line or a stop question makes the host
// redraw its window, which costs far more than a row of the loop, so it is passed on at most
// once an interval. Reading the clock costs more than a row as well: the clock is read only
// every kRowsPerCheck rows (a power of two, so the test is a mask).
#pragma once

#include <cstdint>

#include "platform/env.h"

// 0.00001 of a day (0.864 s): how often progress moves in the host's window.
inline constexpr std::int64_t kProgressIntervalMicros = 864000;
// 0.0000116 of a day (about 1 s): how often the reading of the export file pauses for the host.
inline constexpr std::int64_t kPauseIntervalMicros = 1002240;

template <int kRowsPerCheck = 1>
class ProgressPacer {
    static_assert(kRowsPerCheck > 0 && (kRowsPerCheck & (kRowsPerCheck - 1)) == 0);

public:
    // The interval starts now.
    explicit ProgressPacer(std::int64_t intervalMicros)
        : interval_(intervalMicros), last_(platform::env().NowMicros()) {}

    // True when `row` is one whose turn it is to read the clock and more than the interval has
    // passed since the last true answer (or the start).
    bool Due(long long row) {
        if (row % kRowsPerCheck != 0) return false;
        const std::int64_t now = platform::env().NowMicros();
        if (now - last_ <= interval_) return false;
        last_ = now;
        return true;
    }

private:
    std::int64_t interval_;
    std::int64_t last_;
};
