// robustness_test.cpp -- the real program at the edges of ordinary use: started with no X
// display to open; given pictures that cannot be used (missing, a FIFO, a folder,
// unreadable, not a BMP, ...) and a log that is a FIFO; with its standard error closed
// under it, or standard descriptors closed from the start; under a file-size limit; with
// F12's picture watched as it is written; ended by signals from its first code on; hung up
// on, also started with hang-ups ignored.
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/png.h"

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

// Waits until a line of the log matches the pattern (e2e::MatchLine); the line, or empty when
// none came within the time-out or the program ended first.
std::string WaitForLogLine(e2e::Program& program, const std::string& pattern) {
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(e2e::kDefaultTimeoutMs)) {
        const bool running = program.Running();
        for (const std::string& line : e2e::SplitLines(program.ReadLog()))
            if (e2e::MatchLine(pattern, line)) return line;
        if (!running) break;
        e2e::SleepMs(20);
    }
    return std::string();
}

// The shutdown as the log shows it after a close request, to its last line.
const std::vector<std::string> kShutdownLines = {"WM_CLOSE", "WM_DESTROY", "Restoring..",
                                                 "HDC Released: %u", "Application terminated."};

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

// A 4 x 4 24-bit picture under an OS/2 1.x header of 12 bytes (16-bit sizes).
std::string Os2Picture() {
    std::string bytes(14 + 12 + 4 * 12, '\x40');
    auto put = [&](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes[at + i] = (char)(value >> (8 * i));
    };
    put(0, 0x4D42, 2);
    put(2, (uint32_t)bytes.size(), 4);
    put(6, 0, 4);
    put(10, 26, 4);
    put(14, 12, 4);
    put(18, 4, 2);
    put(20, 4, 2);
    put(22, 1, 2);
    put(24, 24, 2);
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
     "not a BMP, PNG or JPEG file"},
    {"TwoBitDepth", [](const std::string& path) { WriteText(path, HeaderOnly(4, 4, 2)); },
     "unsupported depth of 2 bits"},
    {"Truncated", [](const std::string& path) { fs::resize_file(path, 54 + 100); },
     "shorter than its headers say"},
    {"TooLarge", [](const std::string& path) { WriteText(path, HeaderOnly(100000, 100000, 24)); },
     "too large"},
    {"Os2Header", [](const std::string& path) { WriteText(path, Os2Picture()); },
     "an OS/2 header of 12 bytes"},
    // 128 MiB of 1-bit pixels in one row (a sparse file: the headers, a 2-entry palette, a
    // hole), far more than the scaler takes: refused unread, where its conversion alone
    // once took 3 GiB and seconds.
    {"TooLargeToResample",
     [](const std::string& path) {
         WriteText(path, HeaderOnly(1073741792, 1, 1));
         fs::resize_file(path, 54 + 8 + 1073741792 / 8);
     },
     "too large to resample (1073741792 x 1 pixels)"},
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
// its log file and, with --verbose, still writes its lines to standard error.
TEST(UnusableLog, AFifoForTheLogIsNotWaitedOn_ErrorPath) {
    Running run;
    run.relievo.SetArguments({"--verbose"});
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

// As "relievo --verbose 2>&1 | head -n 3": the reader takes three lines and goes. Later writes
// to standard error fail; the program and its log go on to the end.
TEST(ClosedStandardError, TheProgramAndItsLogGoOnToTheEnd) {
    Running run;
    run.relievo.SetArguments({"--verbose"});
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

// An inherited ignored SIGHUP ("nohup relievo &") stays ignored: a hang-up then neither ends
// the program nor reaches it, and it goes on answering, to the end of its usual shutdown.
TEST(EndingSignal, AHangUpIgnoredAtStartStaysIgnored) {
    Running run;
    run.relievo.IgnoreAtStart(SIGHUP);
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(run.relievo.Ignores(SIGHUP)) << "the program took the hang-up back";
    ASSERT_EQ(kill(run.relievo.Pid(), SIGHUP), 0);
    // The signal is taken at once; a close it made would come before the key's F12.
    ASSERT_TRUE(run.relievo.TakeFocus(run.window));
    run.relievo.Key("F12");
    EXPECT_NE(WaitForLogLine(run.relievo, "Picture saved: %s"), "") << run.relievo.ReadLog();
    EXPECT_FALSE(HasLine(run.relievo.ReadLog(), "WM_CLOSE")) << "the hang-up closed it";
    EXPECT_TRUE(run.relievo.Ignores(SIGHUP));
    ASSERT_TRUE(run.CloseAndEnd());
    EXPECT_TRUE(e2e::LinesInOrder(run.relievo.ReadLog(), kShutdownLines));
}

// A termination signal at any moment from the program's first code on, the first
// milliseconds included, ends it through its close request: status 0 and the shutdown's lines,
// after the window it was still making. The first code is where the program ignores SIGPIPE,
// which it does before anything else (before that the dynamic loader maps its libraries and
// nothing of the program runs). Delays run from 0 to a second, a run in each stretch of a
// logarithmic scale so that every seed tries the first milliseconds and the first frames;
// the signals take turns. The seed is printed; RELIEVO_SIGNAL_SEED=N replays it.
TEST(EndingSignal, AtAnyMomentFromTheFirstCodeOnEndsThroughTheCloseRequest) {
    constexpr int kRuns = 24;
    constexpr double kLongestDelayMs = 1000;
    const char* seedText = std::getenv("RELIEVO_SIGNAL_SEED");
    const unsigned long seed =
        seedText && *seedText ? std::strtoul(seedText, nullptr, 10) : std::random_device{}();
    printf("signal seed %lu (replay with RELIEVO_SIGNAL_SEED=%lu)\n", seed, seed);
    SCOPED_TRACE("signal seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> within(0, 1);

    e2e::XServer x;
    ASSERT_TRUE(x.Start()) << x.Error();
    const struct {
        int number;
        const char* name;
    } signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    int ended = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto& sent = signals[run % 3];
        const double delayMs = std::pow(kLongestDelayMs + 1, (run + within(random)) / kRuns) - 1;
        e2e::Program relievo(x);
        ASSERT_TRUE(relievo.Start());
        ASSERT_TRUE(relievo.WaitUntilIgnoring(SIGPIPE)) << "the program never ran its first code\n"
                                                        << relievo.ReadStandardError();
        std::this_thread::sleep_for(std::chrono::microseconds(long(delayMs * 1000)));
        ASSERT_EQ(kill(relievo.Pid(), sent.number), 0);
        const int status = relievo.WaitForExit();
        const std::string log = relievo.ReadLog();
        const std::vector<std::string> lines = e2e::SplitLines(log);
        printf("%-7s after %7.2f ms: status %d, log ends \"%s\"\n", sent.name, delayMs, status,
               lines.empty() ? "" : lines.back().c_str());
        SCOPED_TRACE(std::string(sent.name) + " " + std::to_string(delayMs) +
                     " ms after the first code");
        EXPECT_EQ(status, 0) << relievo.ReadStandardError();
        std::vector<std::string> expected = {"Main Window Created successfully, HWND: %u"};
        expected.insert(expected.end(), kShutdownLines.begin(), kShutdownLines.end());
        const bool shutDown = e2e::LinesInOrder(log, expected) && !lines.empty() &&
                              lines.back() == "Application terminated.";
        EXPECT_TRUE(shutDown) << log;
        ended += status == 0 && shutDown;
    }
    printf("%d of %d runs ended through the close request\n", ended, kRuns);
}

// ---------------------------------------------------------------------------
// Standard descriptors closed from the start; a file-size limit; F12's picture named whole
// ---------------------------------------------------------------------------

struct ClosedCase {
    const char* name;
    std::vector<int> descriptors;
};

void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

class ClosedAtStart : public ::testing::TestWithParam<ClosedCase> {};

// "relievo 2>&-" and the like: each descriptor that came closed is /dev/null in the program, so
// no file or connection takes its number (the X connection on 2 got the log's copies to
// standard error in its protocol stream and hung start-up; with 1 and 2 closed the exit hung).
// The program starts, draws and ends as usual.
TEST_P(ClosedAtStart, EachIsOpenedOnDevNullAndTheProgramRunsToItsEnd) {
    Running run;
    run.relievo.CloseAtStart(GetParam().descriptors);
    ASSERT_TRUE(run.Start());
    const std::map<int, std::string> open = run.relievo.OpenFileTargets();
    for (int fd : GetParam().descriptors) {
        auto it = open.find(fd);
        EXPECT_TRUE(it != open.end() && it->second == "/dev/null")
            << "descriptor " << fd << ": " << (it == open.end() ? "closed" : it->second);
    }
    ASSERT_TRUE(run.CloseAndEnd());
    const std::string log = run.relievo.ReadLog();
    EXPECT_TRUE(e2e::LinesInOrder(log, {"Time to load textures: %f sec.", "WM_CLOSE", "WM_DESTROY",
                                        "Application terminated."}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedAtStart,
                         ::testing::Values(ClosedCase{"StandardError", {2}},
                                           ClosedCase{"OutputAndError", {1, 2}},
                                           ClosedCase{"AllThree", {0, 1, 2}}),
                         [](const ::testing::TestParamInfo<ClosedCase>& info) {
                             return std::string(info.param.name);
                         });

// The files in the run directory whose names begin with "relievo-": F12's pictures, whole or
// not, and any file one is written under.
std::vector<std::string> PictureFiles(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("relievo-", 0) == 0) names.push_back(name);
    }
    return names;
}

// "ulimit -f 8": the log reaches the limit during start-up; its writes past it fail and are
// dropped, and the program starts, draws and ends as usual (SIGXFSZ used to end it there).
TEST(FileSizeLimit, ALimitTheLogReachesDoesNotEndTheProgram_ErrorPath) {
    constexpr long kLimit = 8 * 1024;
    Running run;
    run.relievo.LimitFileSize(kLimit);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.CloseAndEnd());
    const std::string log = run.relievo.ReadLog();
    EXPECT_EQ(long(log.size()), kLimit) << "the log written up to the limit";
    EXPECT_EQ(log.rfind("Log File: Bump.wri \n", 0), 0u) << log;
}

// "ulimit -f 200", then F12: the picture (over 200 KiB) cannot be written whole; the write
// fails, the log says the picture was not saved, and no file is left behind, neither under the
// picture's name nor under the one it was written under. The program goes on to its end.
TEST(FileSizeLimit, F12PastTheLimitSavesNoPictureAndSaysSo_ErrorPath) {
    Running run;
    run.relievo.LimitFileSize(200 * 1024);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.relievo.TakeFocus(run.window));
    run.relievo.Key("F12");
    const std::string line = WaitForLogLine(run.relievo, "Picture not saved: relievo-%s");
    EXPECT_TRUE(e2e::MatchLine("Picture not saved: relievo-%u-%u.png (%s)", line))
        << (run.relievo.Running() ? std::string("running")
                                  : "ended, status " + std::to_string(run.relievo.WaitForExit()))
        << "\n"
        << run.relievo.ReadLog();
    printf("%s\n", line.c_str());
    EXPECT_EQ(PictureFiles(run.relievo.Directory()), std::vector<std::string>{});
    ASSERT_TRUE(run.CloseAndEnd());
    EXPECT_TRUE(e2e::LinesInOrder(run.relievo.ReadLog(), kShutdownLines));
}

// F12's picture is written under a name of its own and takes its final name only whole, so a
// process ended half-way (or a write that fails) never leaves a cut picture under that name:
// the directory, watched with inotify while F12 saves, sees every write on the other name and
// the final one appear once, by a rename or a link, after the last write.
TEST(PictureFile, F12GivesThePictureItsNameOnlyWhenWhole) {
    Running run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.relievo.TakeFocus(run.window));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, run.relievo.Directory().c_str(),
                                IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO),
              0);
    run.relievo.Key("F12");
    const std::string line = WaitForLogLine(run.relievo, "Picture saved: %s");
    ASSERT_TRUE(e2e::MatchLine("Picture saved: relievo-%u-%u.png (%ux%u)", line))
        << run.relievo.ReadLog();
    char named[64] = {};
    int width = 0, height = 0;
    ASSERT_EQ(sscanf(line.c_str(), "Picture saved: %63s (%dx%d)", named, &width, &height), 3);
    const std::string name = named;

    struct Event {
        uint32_t mask;
        std::string name;
    };
    std::vector<Event> events;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len && std::string(event->name) != "Bump.wri")
                events.push_back({event->mask, event->name});
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);

    int appeared = -1, lastWrite = -1;
    for (int i = 0; i < int(events.size()); ++i) {
        const Event& e = events[i];
        if (e.mask & (IN_MODIFY | IN_CLOSE_WRITE)) {
            lastWrite = i;
            EXPECT_NE(e.name, name) << "written to under its final name (event " << i << ")";
        }
        if ((e.mask & (IN_CREATE | IN_MOVED_TO)) && e.name == name) {
            EXPECT_EQ(appeared, -1) << "the name appeared twice";
            appeared = i;
        }
    }
    printf("%zu events on the picture's files; written to up to event %d, %s named at %d\n",
           events.size(), lastWrite, name.c_str(), appeared);
    EXPECT_GE(lastWrite, 0) << "no write seen";
    EXPECT_GT(appeared, lastWrite) << "the name came before the last write";
    EXPECT_EQ(PictureFiles(run.relievo.Directory()), std::vector<std::string>{name})
        << "the file it was written under is left";
    png_io::Picture png;
    std::string error;
    EXPECT_TRUE(png_io::ReadPng(run.relievo.Directory() + "/" + name, &png, &error)) << error;
    EXPECT_EQ(png.width, width);
    EXPECT_EQ(png.height, height);
    ASSERT_TRUE(run.CloseAndEnd());
}

}  // namespace
