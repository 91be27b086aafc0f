// platform_clock_test.cpp -- the 32-bit millisecond clock (sdl/clock.cpp): its wrap, and the
// test hook that replaces its source.
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

namespace pt = platform_testing;

// timeGetTime is the millisecond source truncated to 32 bits.
uint64_t scriptedTicks = 0;
uint64_t ScriptedTicks() { return scriptedTicks; }

TEST(Clock, TimeGetTimeWrapsAt32BitsAndDifferencesStayRight) {
    pt::SetClockHook(ScriptedTicks);
    struct Case {
        uint64_t ticks;
        DWORD expected;
    } cases[] = {
        {0, 0},
        {0xFFFFFFFFull, 0xFFFFFFFFu},
        {0x100000000ull, 0},
        {0x100000005ull, 5},
        {0x3000000FFull, 0xFF},
    };
    for (const Case& c : cases) {
        scriptedTicks = c.ticks;
        EXPECT_EQ(timeGetTime(), c.expected) << std::hex << c.ticks;
    }
    scriptedTicks = 0xFFFFFFFEull;
    DWORD before = timeGetTime();
    scriptedTicks = 0x100000005ull;
    EXPECT_EQ(timeGetTime() - before, 7u) << "callers subtract as unsigned across the wrap";
    pt::SetClockHook(nullptr);
}

uint64_t FixedClock() { return 1234; }

TEST(Clock, ClockHookReplacesTheWholeClock) {
    pt::SetClockHook(FixedClock);
    EXPECT_EQ(timeGetTime(), 1234u);
    pt::SetClockHook(nullptr);
    DWORD a = timeGetTime();
    DWORD b = timeGetTime();
    EXPECT_LT(b - a, 1000u);
}

}  // namespace
