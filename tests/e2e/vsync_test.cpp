// vsync_test.cpp -- --vsync: the real program's frames wait for the display. Under Xvfb the
// driver offers no swap control, so they are paced by the clock at the display's rate (60 a
// second, Xvfb's modes giving none); a driver with swap control waits in the swap itself.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// The frame rate a "Relievo [N fps]" title gives; -1 for any other title.
int FramesPerSecond(const std::string& title) {
    int rate = -1;
    char end = 0;
    if (std::sscanf(title.c_str(), "Relievo [%d fps%c", &rate, &end) == 2 && end == ']')
        return rate;
    return -1;
}

TEST(Vsync, FramesComeAtTheDisplaysRateAtMost) {
    e2e::XServer x;
    ASSERT_TRUE(x.Start()) << x.Error();
    e2e::Program relievo(x);
    relievo.SetArguments({"--vsync"});
    ASSERT_TRUE(relievo.Start());
    e2e::TopWindow window = relievo.WaitForWindow("Relievo");
    ASSERT_TRUE(window) << relievo.ReadStandardError();

    // Three seconds of frames counted by the program itself, its title's rate once a second (a
    // steady rate leaves the title as it was, so the title is read as it is now).
    ASSERT_TRUE(e2e::WaitUntil([&] { return FramesPerSecond(relievo.Refresh(window).title) >= 0; }))
        << "no frame rate in the title";
    std::vector<int> rates;
    for (int i = 0; i < 30 && relievo.Running(); ++i) {
        rates.push_back(FramesPerSecond(relievo.Refresh(window).title));
        e2e::SleepMs(100);
    }
    ASSERT_FALSE(rates.empty());
    for (size_t i = 0; i < rates.size(); ++i) {
        EXPECT_GE(rates[i], 1) << "reading " << i + 1;
        // 60 a second at most, and a frame more for where the count's second falls.
        EXPECT_LE(rates[i], 61) << "reading " << i + 1 << ": frames as fast as the loop turns";
    }
    relievo.Close(window);
    EXPECT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();
    const std::string log = relievo.ReadLog();
    EXPECT_TRUE(
        e2e::LinesInOrder(log, {"Sync to the display: on, by the clock at 60 frames a second (the "
                                "driver offers no swap control).",
                                "Loading Textures..."}) ||
        e2e::LinesInOrder(log, {"Sync to the display: on.", "Loading Textures..."}))
        << log;
}

}  // namespace
