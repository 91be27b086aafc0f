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
    bool displaySet;        // DISPLAY names a display with no server; otherwise unset
    const char* sdlDriver;  // SDL_VIDEODRIVER, or nullptr for none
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
    else EXPECT_TRUE(Contains(err, "DISPLAY is not set")) << err;
    EXPECT_TRUE(Contains(err, "Error creating window")) << "the error box's text\n" << err;
    const std::string log = relievo.ReadLog();
    EXPECT_TRUE(e2e::LinesInOrder(log, {"Registering Window class..", "Creating Main Window..",
                                        "Error creating Main Window."}));
    EXPECT_FALSE(HasLine(log, "Application terminated."));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDisplay,
                         ::testing::Values(NoDisplayCase{"DisplayUnset", false, nullptr},
                                           NoDisplayCase{"DisplayWithNoServer", true, nullptr},
                                           NoDisplayCase{
                                               "DisplayUnsetAndTheOffscreenDriverAskedFor", false,
                                               "offscreen"}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Pictures that cannot be used
// ---------------------------------------------------------------------------

// The real program, started with the run directory as prepared, showing and drawing.
struct Running : e2e::Launched {
    ::testing::AssertionResult Start() {
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
        if (!relievo.WaitForFrame(window))
            return ::testing::AssertionFailure() << "no frames:\n" << relievo.ReadStandardError();
        return ::testing::AssertionSuccess();
    }

    // Closes it as a window manager would: it must end normally.
    ::testing::AssertionResult CloseAndEnd() {
        relievo.Close(window);
        const int status = relievo.WaitForExit();
        if (status != 0)
            return ::testing::AssertionFailure() << "status " << status << "\n"
                                                 << relievo.ReadStandardError();
        return ::testing::AssertionSuccess();
    }
};

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A 24-bit header for width x height over a file of 54 bytes and no pixels.
std::string HeaderOnly(int32_t width, int32_t height, uint16_t bitCount) {
    std::string bytes(54, '\0');
    auto put = [&](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes[at + i] = (char)(value >> (8 * i));
    };
    put(0, 0x4D42, 2);
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, (uint32_t)width, 4);
    put(22, (uint32_t)height, 4);
    put(26, 1, 2);
    put(28, bitCount, 2);
    return bytes;
}

struct BadPicture {
    const char* name;
    // Puts the bad picture in place of the good one at path.
    void (*make)(const std::string& path);
    const char* reason;  // as the log names it
};

const BadPicture kBadPictures[] = {
    {"Missing", [](const std::string& path) { fs::remove(path); }, "not found"},
    {"Fifo",
     [](const std::string& path) {
         fs::remove(path);
         mkfifo(path.c_str(), 0644);
     },
     "not a regular file"},
    {"Folder",
     [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
     },
     "not a regular file"},
    // A regular file whose reading fails (the reader's own memory at address 0): unreadable
    // also to root, whom a file's permissions do not stop.
    {"ReadFails",
     [](const std::string& path) {
         fs::remove(path);
         fs::create_symlink("/proc/self/mem", path);
     },
     "cannot be read (Input/output error)"},
    {"NotABmp", [](const std::string& path) { WriteText(path, "a picture, in words\n"); },
     "not a BMP file"},
    {"TwoBitDepth", [](const std::string& path) { WriteText(path, HeaderOnly(4, 4, 2)); },
     "unsupported depth of 2 bits"},
    {"Truncated", [](const std::string& path) { fs::resize_file(path, 54 + 100); },
     "shorter than its headers say"},
    {"TooLarge", [](const std::string& path) { WriteText(path, HeaderOnly(100000, 100000, 24)); },
     "too large"},
};

struct PictureCase {
    const char* file;  // "basetex.bmp" or "bump.bmp"
    BadPicture bad;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file << " " << c.bad.name; }

class UnusablePicture : public ::testing::TestWithParam<PictureCase> {};

// Each picture that cannot be used gets one line, naming the file and why, after "Loading
// Textures..." and before the time line, in the log and on standard error; the program
// draws and ends as usual. A FIFO is not waited on.
TEST_P(UnusablePicture, IsNamedWithItsReasonAndTheProgramGoesOn_ErrorPath) {
    const PictureCase& c = GetParam();
    Running run;
    const std::string file = c.file;
    const auto make = c.bad.make;
    run.relievo.BeforeStart(
        [file, make](const std::string& directory) { make(directory + "/" + file); });
    ASSERT_TRUE(run.Start());
    run.relievo.Screenshot(run.window).WritePng(run.relievo.FilePath("drawn.png"));
    ASSERT_TRUE(run.CloseAndEnd());

    const std::string line = "Cannot use " + file + ": " + c.bad.reason + ".";
    const std::string log = run.relievo.ReadLog();
    EXPECT_TRUE(
        e2e::LinesInOrder(log, {"Loading Textures...", line, "Time to load textures: %f sec."}));
    int lines = 0;
    for (const std::string& l : e2e::SplitLines(log)) lines += l.rfind("Cannot use ", 0) == 0;
    EXPECT_EQ(lines, 1) << "one line, for the one bad picture\n" << log;
    EXPECT_TRUE(Contains(run.relievo.ReadStandardError(), line + "\n"));
}

std::vector<PictureCase> PictureCases() {
    std::vector<PictureCase> cases;
    for (const char* file : {"basetex.bmp", "bump.bmp"})
        for (const BadPicture& bad : kBadPictures) cases.push_back({file, bad});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusablePicture, ::testing::ValuesIn(PictureCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.file[1] == 'a' ? "Base" : "Bump") +
                                    info.param.bad.name;
                         });

// A FIFO named Bump.wri is not a log: the program does not wait for a reader, runs without
// its log file and still writes its lines to standard error.
TEST(UnusableLog, AFifoForTheLogIsNotWaitedOn_ErrorPath) {
    Running run;
    run.relievo.BeforeStart(
        [](const std::string& directory) { mkfifo((directory + "/Bump.wri").c_str(), 0644); });
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.CloseAndEnd());
    struct stat status;
    ASSERT_EQ(stat((run.relievo.Directory() + "/Bump.wri").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "left as it was";
    EXPECT_TRUE(e2e::LinesInOrder(
        run.relievo.ReadStandardError(),
        {"Creating Main Window..", "Loading Textures...", "WM_CLOSE", "Application terminated."}));
}

// ---------------------------------------------------------------------------
// Standard error closed under the program; a hang-up
// ---------------------------------------------------------------------------

// As "relievo 2>&1 | head -n 3": the reader takes three lines and goes. Later writes to
// standard error fail; the program and its log go on to the end.
TEST(ClosedStandardError, TheProgramAndItsLogGoOnToTheEnd) {
    Running run;
    run.relievo.SendOutputToPipe();
    ASSERT_TRUE(run.x.Start()) << run.x.Error();
    ASSERT_TRUE(run.relievo.Start());
    const int pipe = run.relievo.TakeOutputPipe();
    ASSERT_GE(pipe, 0);
    int lines = 0;
    char c;
    while (lines < 3 && read(pipe, &c, 1) == 1) lines += c == '\n';
    close(pipe);
    ASSERT_EQ(lines, 3);

    run.window = run.relievo.WaitForWindow("Relievo");
    ASSERT_TRUE(run.window) << "the program ended when its standard error closed";
    ASSERT_TRUE(run.relievo.WaitForFrame(run.window));
    ASSERT_TRUE(run.CloseAndEnd());
    EXPECT_TRUE(e2e::LinesInOrder(
        run.relievo.ReadLog(),
        {"---Memory Stat---", "Main Window Created successfully, HWND: %u",
         "Time to load textures: %f sec.", "WM_CLOSE", "WM_DESTROY", "Application terminated."}));
}

struct SignalCase {
    const char* name;
    int signal;
    bool aboutBox;  // sent while the About box is open (the loop then waits for messages)
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

// SIGTERM, and SIGHUP as it, end the program through its close handshake: status 0 and
// the shutdown lines, also while the About box holds the loop waiting.
TEST_P(EndingSignal, EndsThroughTheCloseHandshake) {
    const SignalCase& c = GetParam();
    Running run;
    ASSERT_TRUE(run.Start());
    if (c.aboutBox) {
        ASSERT_TRUE(run.relievo.TakeFocus(run.window));
        run.relievo.Key("slash", {e2e::kAlt});
        e2e::Image shot = run.relievo.WaitForScreen(run.window, [](const e2e::Image& s) {
            int face = 0;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) face += s.Pixel(x, y) == 0xF0F0F0;
            return face > 20000;
        });
        shot.WritePng(run.relievo.FilePath("about.png"));
        ASSERT_FALSE(run.relievo.WaitForFrame(run.window, 300)) << "no About box: frames go on";
    }
    ASSERT_EQ(kill(run.relievo.Pid(), c.signal), 0);
    EXPECT_EQ(run.relievo.WaitForExit(), 0) << run.relievo.ReadStandardError();
    const std::vector<std::string> lines = e2e::SplitLines(run.relievo.ReadLog());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Application terminated.");
    EXPECT_TRUE(e2e::LinesInOrder(
        run.relievo.ReadLog(),
        {"WM_CLOSE", "WM_DESTROY", "Restoring..", "HDC Released: %u", "Application terminated."}));
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingSignal,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM, false},
                                           SignalCase{"HangUp", SIGHUP, false},
                                           SignalCase{"TerminateOverTheAboutBox", SIGTERM, true},
                                           SignalCase{"HangUpOverTheAboutBox", SIGHUP, true}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
