// harness_local.h -- what the harness's own files share and the tests do not use: the clock
// of its waits and how long each may take. Included before the X11 headers, whose macros
// (None, Bool, Status) gtest's own headers must not meet.
#pragma once

#include <chrono>

#include <gtest/gtest.h>

namespace e2e {

using Clock = std::chrono::steady_clock;

inline bool Expired(Clock::time_point start, int timeoutMs) {
    return Clock::now() - start > std::chrono::milliseconds(timeoutMs);
}

// How long a wait of the test may take: its time-out, or nothing once the test has failed.
// A failure is most often a wait that ran out (the window did not come, the popup did not
// open), and every later step of the same test would then wait out its own time-out in vain:
// a test of eight such steps took 160 s to report one fault. So after the first failure each
// wait looks once and returns what it sees.
inline int Budget(int timeoutMs) { return ::testing::Test::HasFailure() ? 0 : timeoutMs; }

}  // namespace e2e
