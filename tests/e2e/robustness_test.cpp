// robustness_test.cpp -- the real program at the edges of ordinary use: started with no X
// display to open; given pictures that cannot be used (missing, a FIFO, a folder,
// unreadable, not a BMP, ...) and a log that is a FIFO; with its standard error closed
// under it; hung up on.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool HasLine(const std::string& log, const std::string& line) {
    for (const std::string& l : e2e::SplitLines(log))
        if (l == line) return true;
    return false;
}

// A display number no server listens on: no socket and no lock file for it.
std::string UnusedDisplay() {
    for (int n = 271;; ++n) {
        const std::string number = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

// ---------------------------------------------------------------------------
// No X display
// ---------------------------------------------------------------------------

struct NoDisplayCase {
    const char* name;
    bool displaySet;         // DISPLAY names a display with no server; otherwise unset
    const char* sdlDriver;   // SDL_VIDEODRIVER, or nullptr for none
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// The program asks SDL for its X11 driver alone: it says which display it could not open,
// logs the failed window creation and ends with a failure status, instead of drawing
// unseen with another driver.
TEST_P(NoDisplay, NamesTheDisplayLogsTheFailedWindowAndEndsWithAFailureStatus) {
    const NoDisplayCase& c = GetParam();
    e2e::XServer none;  // never started: the program gets no server
    e2e::Program relievo(none);
    const std::string display = UnusedDisplay();
    if (c.displaySet) relievo.SetEnvironment("DISPLAY", display);
    else relievo.UnsetEnvironment("DISPLAY");
    if (c.sdlDriver) relievo.SetEnvironment("SDL_VIDEODRIVER", c.sdlDriver);
    else relievo.UnsetEnvironment("SDL_VIDEODRIVER");

    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(relievo.Start());
    const int status = relievo.WaitForExit();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    printf("%s: ended with status %d after %.3f s\n", c.name, status, seconds);
    ASSERT_NE(status, -1) << "still running: it draws where nobody sees it\n"
                          << relievo.ReadStandardError();
    EXPECT_NE(status, 0) << "a program that could not make its window has failed";

    const std::string err = relievo.ReadStandardError();
    if (c.displaySet)
        EXPECT_TRUE(Contains(err, "cannot open the X display \"" + display + "\"")) << err;
    else
        EXPECT_TRUE(Contains(err, "DISPLAY is not set")) << err;
    EXPECT_TRUE(Contains(err, "Error creating window")) << "the error box's text\n" << err;
    const std::string log = relievo.ReadLog();
    EXPECT_TRUE(e2e::LinesInOrder(log, {"Registering Window class..", "Creating Main Window..",
                                        "Error creating Main Window."}));
    EXPECT_FALSE(HasLine(log, "Application terminated."));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplay,
    ::testing::Values(NoDisplayCase{"DisplayUnset", false, nullptr},
                      NoDisplayCase{"DisplayWithNoServer", true, nullptr},
                      NoDisplayCase{"DisplayUnsetAndTheOffscreenDriverAskedFor", false, "offscreen"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
