// framebench.cpp -- frames per second of the real frame in a hidden main
// window on the run's X server: both renderers in each bump mode, the
// overview, clear-and-swap alone as the floor, the frame with and without the
// menu bar, and the resident size over 10 000 frames.
//
//   relievo_framebench [seconds per case] [frames]
//                                           timings (default 2 s a case), then the
//                                           resident size over frames (default 10 000)
//   relievo_framebench --profile <frames>   only frames in the program's window,
//                                           for perf or callgrind
//
// Run it under Xvfb in a folder that holds basetex.bmp and bump.bmp (the
// README shows how). Frames run as in the program's loop: every queued
// message, then IdleStep. Each case runs five times, interleaved with the
// others, and the median is printed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "app/state.h"
#include "platform/testing.h"
#include "render/frame.h"
#include "res/resource.h"

#include <GL/gl.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 5;  // each case this often, interleaved; the median is shown

enum Draw { CLEAR_AND_SWAP, THREE_PASSES, TWO_UNITS };

struct Case {
    const char* name;
    Draw draw;
    BumpMode mode;
    bool overview;
    std::vector<double> fps;
};

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Configure(const Case& c) {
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
}

// Frames per second over about `seconds`, after a short warm-up.
double Measure(const Case& c, double seconds) {
    Configure(c);
    for (int i = 0; i < 50; ++i) Frame(c);
    glFinish();
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long frames = 0;
    while (Clock::now() < end) {
        for (int i = 0; i < 20; ++i) Frame(c);
        frames += 20;
    }
    glFinish();
    return frames / std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void PrintRow(const char* name, double fps) {
    std::printf("  %-36s %7.0f fps %8.3f ms/frame\n", name, fps, 1000.0 / fps);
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
    double seconds = 2.0;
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
        const double fps = Median(c.fps);
        PrintRow(c.name, fps);
        if (c.draw == THREE_PASSES && c.mode == All) threePassAll = fps;
        if (c.draw == TWO_UNITS && c.mode == All && !c.overview) twoUnitAll = fps;
    }
    if (twoUnitAll > 0) {
        std::printf("  two units against three passes in All: %.2f times as fast\n",
                    twoUnitAll / threePassAll);
    }
    CloseMainWindow();

    // The program's own window, menu bar overlay included, against the same
    // client area without it (the window without a menu made as low as the
    // other one's client area), so that only the overlay differs.
    Case plain = {"two units, All, no menu bar", multitextureAvailable ? TWO_UNITS : THREE_PASSES,
                  All, false, {}};
    Case menu = plain;
    menu.name = "two units, All, with the menu bar";
    RECT client = {0, 0, 0, 0};
    for (int round = 0; round < rounds; ++round) {
        if (!OpenMainWindow(true)) return 1;
        GetClientRect(hMainWnd, &client);
        menu.fps.push_back(Measure(menu, seconds));
        CloseMainWindow();
        if (!OpenMainWindow(false)) return 1;
        SetWindowPos(hMainWnd, 0, 0, 0, client.right, client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages();
        plain.fps.push_back(Measure(plain, seconds));
        CloseMainWindow();
    }
    const double plainFps = Median(plain.fps), menuFps = Median(menu.fps);
    std::printf("Menu bar overlay, both on a %ld x %ld client area:\n",
                static_cast<long>(client.right), static_cast<long>(client.bottom));
    PrintRow(plain.name, plainFps);
    PrintRow(menu.name, menuFps);
    std::printf("  the overlay's share of a frame: %.1f %%\n",
                100.0 * (1000.0 / menuFps - 1000.0 / plainFps) / (1000.0 / menuFps));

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
