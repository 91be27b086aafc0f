// waits.cpp -- the tests' own waits.
#include "tests/e2e/waits.h"

#include <chrono>
#include <thread>

#include "tests/e2e/harness_local.h"

namespace e2e {

// Pauses the calling thread, and on top of that polls a condition. WaitUntil asks the condition
// before it looks at the clock, so a spent budget still gets one look.
void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
    timeoutMs = Budget(timeoutMs);
    const auto start = Clock::now();
    for (;;) {
        if (done()) return true;
        if (Expired(start, timeoutMs)) return false;
        SleepMs(pollMs);
    }
}

}  // namespace e2e
