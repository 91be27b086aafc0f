// waits.h -- how long the harness waits for the program, and waits of a test's own.
#pragma once

#include <functional>

namespace e2e {

// How long the harness waits for the program to show or to leave, at most. Once the test has
// failed, every wait of the harness (and WaitUntil) looks once and returns at once, and
// WaitForExit gives the program 3 s at most: a test stops at the first wait that runs out
// instead of waiting out each of its later steps.
constexpr int kDefaultTimeoutMs = 20000;

// Sleeps, for tests that must let the program run a while.
void SleepMs(int ms);

// Asks done every pollMs until it holds or the time-out passes (at once after a failure, as
// the harness's own waits); whether it held. For a test's waits on what the harness has no
// wait of its own for (a log line, a file).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kDefaultTimeoutMs,
               int pollMs = 20);

}  // namespace e2e
