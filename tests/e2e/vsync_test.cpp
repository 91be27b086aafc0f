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
    e2e::WindowWatch watch(x);
    e2e::Program relievo(x);
    relievo.SetArguments({"--vsync"});
    ASSERT_TRUE(relievo.Start());
    e2e::TopWindow window = relievo.WaitForWindow("Relievo");
    ASSERT_TRUE(window) << relievo.ReadStandardError();

    // Three seconds of frames counted by the program itself, its title's rate once a second;
    // the first second holds the start.
    std::vector<int> rates;
    for (int i = 0; i < 2000 && rates.size() < 3 && relievo.Running(); ++i) {
        watch.Poll();
        rates.clear();
        for (const std::string& title : watch.Titles(window.id))
            if (FramesPerSecond(title) >= 0) rates.push_back(FramesPerSecond(title));
        if (rates.size() < 3) usleep(10 * 1000);
    }
    ASSERT_GE(rates.size(), 3u) << "no frame rates in the title";
    for (size_t i = 1; i < rates.size(); ++i) {
        EXPECT_GE(rates[i], 1) << "second " << i + 1;
        // 60 a second at most, and a frame more for where the count's second falls.
        EXPECT_LE(rates[i], 61) << "second " << i + 1 << ": frames as fast as the loop turns";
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
