// startup_test.cpp -- the real program starts with its window, answers a close
// request by ending with status 0, and logs start-up and shutdown in order.
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/startup_lines.h"
#include "tests/support/png.h"

namespace {

TEST(Startup, WindowAtItsPlaceThenCloseEndsWithStatusZeroAndTheLogInOrder) {
    e2e::Launched run;
    ASSERT_TRUE(run.Start());
    e2e::Program& relievo = run.relievo;
    const e2e::TopWindow& window = run.window;
    EXPECT_EQ(window.title, "Relievo");
    EXPECT_EQ(window.x, e2e::layout::kWindowX);
    EXPECT_EQ(window.y, e2e::layout::kWindowY);
    EXPECT_EQ(window.width, e2e::layout::kWindowWidth);
    EXPECT_EQ(window.height, e2e::layout::kWindowHeight);

    int iconWidth = 0, iconHeight = 0;
    ASSERT_TRUE(relievo.IconSize(window, &iconWidth, &iconHeight))
        << "icon 107 is the window's icon";
    EXPECT_EQ(iconWidth, 32);
    EXPECT_EQ(iconHeight, 32);

    e2e::Image shot = relievo.Screenshot(window);
    EXPECT_EQ(shot.width, e2e::layout::kWindowWidth);
    EXPECT_EQ(shot.height, e2e::layout::kWindowHeight);
    const std::string png = relievo.FilePath("startup.png");
    ASSERT_TRUE(shot.WritePng(png));
    // The file holds the screenshot's pixels, as a PNG that libpng reads back whole.
    EXPECT_EQ(e2e::ReadFile(png).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    png_io::Picture saved;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng(png, &saved, &error)) << error;
    EXPECT_EQ(saved.width, shot.width);
    EXPECT_EQ(saved.height, shot.height);
    EXPECT_TRUE(saved.rgb == shot.rgb) << "the file's pixels are not the screenshot's";

    relievo.Close(window);
    EXPECT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();

    const std::string log = relievo.ReadLog();
    EXPECT_EQ(log.find('\r'), std::string::npos);
    std::vector<std::string> expected = e2e::StartupLines();
    expected.insert(expected.end(), {
                                        "Actual Screen Settings: 1280x1024x24bpp.",
                                        "WM_CLOSE",
                                        "WM_DESTROY",
                                        "Restoring..",
                                        "Application terminated.",
                                    });
    EXPECT_TRUE(e2e::LinesInOrder(log, expected));
    // The last line of the run is the last line of the file.
    std::vector<std::string> lines = e2e::SplitLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Application terminated.");
}

// Started and closed, the program says nothing on standard error: the log has it all. With
// --verbose standard error carries the lines the log prints, as a debugger would see them, but
// not what the log alone is given (its header line, the reports' section frames).
TEST(Terminal, QuietByDefaultTheLogsPrintedLinesWithVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "no arguments");
        e2e::Launched run;
        if (verbose) run.relievo.SetArguments({"--verbose"});
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.relievo.WaitForFrame(run.window));
        run.relievo.Close(run.window);
        ASSERT_EQ(run.relievo.WaitForExit(), 0) << run.relievo.ReadStandardError();
        const std::string err = run.relievo.ReadStandardError();
        const std::string log = run.relievo.ReadLog();
        EXPECT_TRUE(e2e::LinesInOrder(log, {"Log File: Bump.wri ", "---Memory Stat---",
                                            "Creating Main Window..", "Application terminated."}))
            << "the log keeps every line either way\n"
            << log;
        if (!verbose) {
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_TRUE(
            e2e::LinesInOrder(err, {"Date: %u/%u/%u, Time: %u:%u:%u ", "Version: %u.%u.%u",
                                    "Total Physical Memory: %f MB.", "Registering Window class..",
                                    "Creating Main Window..", "WM_CREATE", "HDC %u retrieved",
                                    "Main Window Created successfully, HWND: %u",
                                    "Loading Textures...", "Time to load textures: %f sec.",
                                    "WM_CLOSE", "WM_DESTROY", "Application terminated."}))
            << err;
        for (const char* logOnly : {"Log File: Bump.wri", "---Memory Stat---", "---OS Version"})
            EXPECT_EQ(err.find(logOnly), std::string::npos) << logOnly << " on standard error";
    }
}

// The matcher the log checks rest on.
TEST(LogMatcher, PatternsStandForNumbersAndText) {
    // The rows pin the edges: %u needs at least one digit and takes no minus sign, %i takes one,
    // %f refuses a lone point, %s may span spaces, %% is a literal percent sign, and a pattern
    // must cover the whole line.
    struct Case {
        const char* pattern;
        const char* line;
        bool matches;
    } cases[] = {
        {"HDC %u retrieved", "HDC 6 retrieved", true},
        {"HDC %u retrieved", "HDC -6 retrieved", false},
        {"HDC %u retrieved", "HDC  retrieved", false},
        {"Depth %i", "Depth -24", true},
        {"Total: %f MB.", "Total: 24102.20 MB.", true},
        {"Total: %f MB.", "Total: . MB.", false},
        {"Additional info: %s", "Additional info: Debian GNU/Linux 12 (bookworm)", true},
        {"a%sb%sc", "axxbyyc", true},
        {"100%%", "100%", true},
        {"WM_CLOSE", "WM_CLOSED", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e2e::MatchLine(c.pattern, c.line), c.matches) << c.pattern << " / " << c.line;
    // The x between a and b is skipped.
    EXPECT_TRUE(e2e::LinesInOrder("a\nx\nb\nc\n", {"a", "b", "c"}));
    // Once b has matched, no c is left after it, so the order fails although all three lines are
    // there.
    EXPECT_FALSE(e2e::LinesInOrder("a\nc\nb\n", {"a", "b", "c"}));
}

}  // namespace
