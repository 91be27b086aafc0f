// framebench.cpp -- frames per second of the real frame in a hidden main
// window on the run's X server: both renderers in each bump mode, the
// overview, clear-and-swap alone as the floor, the frame with and without the
// menu bar, and the resident size over 10 000 frames.
//
//   relievo_framebench [seconds per run] [frames]
//                                           timings (default 0.5 s a run), then the
//                                           resident size over frames (default 10 000)
//   relievo_framebench --profile <frames>   only frames in the program's window,
//                                           for perf or callgrind
//
// Run it under Xvfb in a folder that holds basetex.bmp and bump.bmp (the
// README shows how). Frames run as in the program's loop: every queued
// message, then IdleStep. Each case runs nine times, interleaved with the
// others, and the fastest run is printed; the overlay's cases run fifteen
// times, and its cost is the median of their paired differences.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "platform/testing.h"
#include "render/frame.h"
#include "res/resource.h"
#include "state/state.h"

#include <GL/gl.h>

namespace {

using Clock = std::chrono::steady_clock;

// Each case runs this often, interleaved with the others, and the fastest
// run is shown: on a shared machine the load drifts, and short interleaved
// runs see the same drift.
constexpr int rounds = 9;
// The overlay's few hundredths of a millisecond need more turns to stand out of
// the noise of the wall clock.
constexpr int overlayRounds = 15;

enum Draw { CLEAR_AND_SWAP, THREE_PASSES, TWO_UNITS };

struct Case {
    const char* name;
    Draw draw;
    BumpMode mode;
    bool overview;
    std::vector<double> fps;
    bool extraOverlay = false;
    bool overlayOff = false;  // SwapBuffers swaps without drawing the overlay
    double cpuSeconds = 0;  // processor time of all threads over every run
    long frames = 0;
};

// User and system time of the whole process (llvmpipe's threads included):
// unlike the wall clock, hardly changed by other processes' load.
double ProcessorSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Configure(const Case& c) {
    platform_testing::ShowOverlay(c.overlayOff ? FALSE : TRUE);
    useMultitexture = c.draw == TWO_UNITS ? 1 : 0;
    bumpMode = c.mode;
    if (c.overview) {
        viewFrame.flags |= VF_OVERVIEW;
    } else {
        viewFrame.flags &= ~VF_OVERVIEW;
    }
}

void Frame(const Case& c) {
    PumpMessages();
    if (c.draw == CLEAR_AND_SWAP) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(hDC);
    } else {
        IdleStep();
    }
    if (c.extraOverlay) platform_testing::DrawOverlay(hDC);
}

// Frames per second over about `seconds`, after a short warm-up.
double Measure(Case& c, double seconds) {
    Configure(c);
    for (int i = 0; i < 50; ++i) Frame(c);
    glFinish();
    const double cpuStart = ProcessorSeconds();
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long frames = 0;
    while (Clock::now() < end) {
        for (int i = 0; i < 20; ++i) Frame(c);
        frames += 20;
    }
    glFinish();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    c.cpuSeconds += ProcessorSeconds() - cpuStart;
    c.frames += frames;
    return frames / elapsed;
}

// The fastest run: on a shared machine the others' load only ever slows a
// run down, so the fastest is the least disturbed.
double Best(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

double CpuMs(const Case& c) { return 1000.0 * c.cpuSeconds / c.frames; }

// The median and quartiles of b's milliseconds a frame less a's, run by run: the
// two ran one after the other in each round, so a drift of the machine's load
// between rounds falls out of each difference.
struct Spread {
    double median, lower, upper;
};
Spread PairedMs(const Case& a, const Case& b) {
    std::vector<double> d;
    for (size_t r = 0; r < a.fps.size() && r < b.fps.size(); ++r)
        d.push_back(1000.0 / b.fps[r] - 1000.0 / a.fps[r]);
    std::sort(d.begin(), d.end());
    return {d[d.size() / 2], d[d.size() / 4], d[(3 * d.size()) / 4]};
}

double MedianMs(const Case& c) {
    std::vector<double> ms;
    for (double fps : c.fps) ms.push_back(1000.0 / fps);
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void PrintRow(const Case& c) {
    const double fps = Best(c.fps);
    std::printf("  %-34s %6.0f fps %7.3f ms/frame %7.3f ms processor\n", c.name, fps, 1000.0 / fps,
                CpuMs(c));
}

double ResidentMiB() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The main window as WinMain makes it, hidden; with the menu bar or without.
bool OpenMainWindow(bool withMenu) {
    const HINSTANCE instance = platform_testing::ModuleInstance();
    RegisterMainWindowClass(instance, withMenu ? 0 : 1);
    if (!CreateMainWindow(instance, SW_HIDE, 0)) return false;
    PumpMessages();
    return true;
}

void CloseMainWindow() {
    ReleaseWindowAndContext();
    PumpMessages();
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0.5;
    long profileFrames = 0, memoryFrames = 10000;
    if (argc == 3 && std::strcmp(argv[1], "--profile") == 0) {
        profileFrames = std::atol(argv[2]);
    } else {
        if (argc >= 2) seconds = std::atof(argv[1]);
        if (argc >= 3) memoryFrames = std::max(1000L, std::atol(argv[2]));
    }
    if (!platform_testing::StartLayer()) return 1;
    const HINSTANCE instance = platform_testing::ModuleInstance();
    LoadStringA(instance, IDS_APP_TITLE, windowTitle, sizeof windowTitle);
    LoadStringA(instance, IDC_BUMP, windowClassName, sizeof windowClassName);

    if (profileFrames > 0) {
        if (!OpenMainWindow(true)) return 1;
        Case c = {"two units, All", TWO_UNITS, All, false, {}};
        Configure(c);
        for (long i = 0; i < profileFrames; ++i) Frame(c);
        CloseMainWindow();
        return 0;
    }

    // The frame in a window without the menu bar: nothing but our frame.
    if (!OpenMainWindow(false)) return 1;
    std::printf("Hidden %d x %d window, %s, %s\n", screenWidth, screenHeight,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                multitextureAvailable ? "both renderers" : "three passes only");
    std::vector<Case> cases = {
        {"clear and swap (floor)", CLEAR_AND_SWAP, All, false, {}},
        {"three passes, HeightMapOnly", THREE_PASSES, HeightMapOnly, false, {}},
        {"three passes, BaseTextureOnly", THREE_PASSES, BaseTextureOnly, false, {}},
        {"three passes, All", THREE_PASSES, All, false, {}},
        {"two units, HeightMapOnly", TWO_UNITS, HeightMapOnly, false, {}},
        {"two units, BaseTextureOnly", TWO_UNITS, BaseTextureOnly, false, {}},
        {"two units, All", TWO_UNITS, All, false, {}},
        {"two units, All, overview", TWO_UNITS, All, true, {}},
    };
    if (!multitextureAvailable) {
        cases.erase(std::remove_if(cases.begin(), cases.end(),
                                   [](const Case& c) { return c.draw == TWO_UNITS; }),
                    cases.end());
    }
    for (int round = 0; round < rounds; ++round) {
        for (Case& c : cases) c.fps.push_back(Measure(c, seconds));
    }
    double threePassAll = 0, twoUnitAll = 0;
    for (const Case& c : cases) {
        const double fps = Best(c.fps);
        PrintRow(c);
        if (c.draw == THREE_PASSES && c.mode == All) threePassAll = fps;
        if (c.draw == TWO_UNITS && c.mode == All && !c.overview) twoUnitAll = fps;
    }
    if (twoUnitAll > 0) {
        std::printf("  two units against three passes in All: %.2f times as fast\n",
                    twoUnitAll / threePassAll);
    }
    CloseMainWindow();

    // The overlay's cost, in the program's own window: its frame against the
    // same frame with SwapBuffers drawing no overlay, and against the frame with
    // the overlay drawn once more (the layer's test hook draws it as SwapBuffers
    // does, into the back buffer the next frame clears). The three take turns on
    // the one window, so the differences are the overlay's.
    Case menu = {"two units, All, with the menu bar", multitextureAvailable ? TWO_UNITS : THREE_PASSES,
                 All, false, {}};
    Case bare = menu;
    bare.name = "the same without the overlay";
    bare.overlayOff = true;
    Case twice = menu;
    twice.name = "the same, overlay drawn twice";
    twice.extraOverlay = true;
    if (!OpenMainWindow(true)) return 1;
    for (int round = 0; round < overlayRounds; ++round) {
        bare.fps.push_back(Measure(bare, seconds));
        menu.fps.push_back(Measure(menu, seconds));
        twice.fps.push_back(Measure(twice, seconds));
    }
    Configure(menu);  // the overlay back on
    std::printf("Menu bar overlay (the program's window, 600 x 500 with the bar):\n");
    PrintRow(menu);
    PrintRow(bare);
    PrintRow(twice);
    const double frameMs = MedianMs(menu);
    const Spread with = PairedMs(bare, menu), again = PairedMs(menu, twice);
    std::printf("  the overlay, with it against without: %.3f ms, %.1f %% of a frame (quartiles %.3f to"
                " %.3f ms over %d paired runs); processor %.3f ms, %.1f %%\n",
                with.median, 100.0 * with.median / frameMs, with.lower, with.upper, overlayRounds,
                CpuMs(menu) - CpuMs(bare), 100.0 * (CpuMs(menu) - CpuMs(bare)) / CpuMs(menu));
    std::printf("  the overlay drawn once more: %.3f ms, %.1f %% of a frame (quartiles %.3f to"
                " %.3f ms); processor %.3f ms, %.1f %%\n",
                again.median, 100.0 * again.median / frameMs, again.lower, again.upper,
                CpuMs(twice) - CpuMs(menu), 100.0 * (CpuMs(twice) - CpuMs(menu)) / CpuMs(menu));
    CloseMainWindow();

    // Memory over memoryFrames frames of the program's own window.
    if (!OpenMainWindow(true)) return 1;
    Configure(menu);
    double at1000 = 0;
    for (long frame = 1; frame <= memoryFrames; ++frame) {
        Frame(menu);
        if (frame == 1000) at1000 = ResidentMiB();
    }
    const double atEnd = ResidentMiB();
    CloseMainWindow();
    std::printf("Resident size: %.2f MiB at frame 1000, %.2f MiB at frame %ld (%+.2f MiB)\n",
                at1000, atEnd, memoryFrames, atEnd - at1000);
    return 0;
}
