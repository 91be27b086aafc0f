// framebench.cpp -- frames per second of the real frame as a user sees it: the program's
// main window, shown on the run's X server, against the bare program (tools/bareprogram)
// drawing the same frames; both renderers in each bump mode, the overview, the workbench's
// per-pixel renderer and difference view, clear-and-swap alone as the floor, the overlay's
// cost, the workbench's (open, and closed again), and the resident size over 10 000 frames.
//
//   relievo_framebench [--hidden] [seconds per run] [frames]
//                           timings (default 0.5 s a run), then the resident size over
//                           frames (default 10 000); --hidden runs the windowed cases in a
//                           hidden window, as the tests do (a full-screen window is shown)
//   relievo_framebench --profile <frames>   only frames in the program's window,
//                                           for perf or callgrind
//   relievo_framebench --unfocused [seconds per run]
//                           the benchmark's own check: another program's window takes the
//                           input focus first, so that every case the idle rule draws is
//                           refused
//
// Run it under Xvfb in a folder that holds basetex.bmp and bump.bmp (docs/PERFORMANCE.md shows
// how).
// Frames run as in the program's loop: every queued message, then IdleStep. Every case runs
// nine times, interleaved with the others of its table, and the median and range of its runs
// are printed; the overlay's cases run fifteen times, and its cost is the median of their
// paired differences, as are the workbench's. The bare program runs as a process of its own,
// for the same time a run; the program and the bare program take turns, the one first in one
// round and the other in the next, and their ratio is the median of the rounds' ratios.
//
// A run's frames are the swaps that reached SDL, counted as they pass (SDL_GL_SwapWindow
// below), not the turns of the loop: the idle rule draws nothing while the window is inactive,
// and a loop that draws nothing turns hundreds of times as fast. A run that drew fewer than nine
// frames in ten turns of its loop ends the benchmark with an error instead of a figure.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <GL/gl.h>

#include "app/app.h"
#include "app/workbench.h"
#include "platform/testing.h"
#include "render/frame.h"
#include "render/parameters.h"
#include "render/per_pixel.h"
#include "state/state.h"
#include "tests/support/stats.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 9;
// The overlay's few hundredths of a millisecond need more turns to stand out of
// the noise of the wall clock.
constexpr int overlayRounds = 15;

double seconds = 0.5;  // a run
bool hidden = false;   // --hidden

// Buffer swaps that reached SDL since the benchmark started (SDL_GL_SwapWindow below).
long swaps = 0;

// How long the program may take to hear that its window lost the input focus (SDL passes a
// change of focus on some 200 ms after it sees it).
constexpr auto focusWait = std::chrono::seconds(10);

// One run: frames per second, and the processor time a frame of the whole process
// (llvmpipe's threads included), which other processes' load hardly changes.
struct Sample {
    double fps = 0, cpuMs = 0;
};

struct Samples {
    std::vector<Sample> runs;
    stats::Spread Fps() const {
        return Of([](const Sample& s) { return s.fps; });
    }
    stats::Spread Ms() const {
        return Of([](const Sample& s) { return 1000.0 / s.fps; });
    }
    stats::Spread CpuMs() const {
        return Of([](const Sample& s) { return s.cpuMs; });
    }

private:
    template <typename F>
    stats::Spread Of(F f) const {
        std::vector<double> v;
        for (const Sample& s : runs) v.push_back(f(s));
        return stats::SpreadOf(v);
    }
};

// What the frame draws with: clear and swap alone, one of the two emboss renderers, or the
// workbench's per-pixel renderer or its difference view (emboss on two units less it).
enum Draw { CLEAR_AND_SWAP, THREE_PASSES, TWO_UNITS, PER_PIXEL, DIFFERENCE };

// A frame of the program: what it draws and how.
struct Case {
    Case(const char* caseName, Draw caseDraw, BumpMode caseMode, bool withOverview = false)
        : name(caseName), draw(caseDraw), mode(caseMode), overview(withOverview) {}
    const char* name;
    Draw draw;
    BumpMode mode;
    bool overview;
    bool extraOverlay = false;
    bool overlayOff = false;  // SwapBuffers swaps without drawing the overlay
    bool workbench = false;   // the workbench's panel open over the frame
    Samples samples;
};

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
    useMultitexture = c.draw == TWO_UNITS || c.draw == DIFFERENCE ? 1 : 0;
    frameRenderer = c.draw == PER_PIXEL    ? RENDERER_PER_PIXEL
                    : c.draw == DIFFERENCE ? RENDERER_DIFFERENCE
                                           : RENDERER_EMBOSS;
    if (c.workbench != (WorkbenchOpen() != 0)) ToggleWorkbench();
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

// Ends the benchmark when a run drew far fewer frames than its loop turned: its figure would
// time the loop, not frames.
void CheckFramesDrawn(const char* name, long drawn, long turns) {
    if (drawn * 10 >= turns * 9) return;
    std::fflush(stdout);
    std::fprintf(stderr,
                 "relievo_framebench: refused \"%s\": %ld frames drawn in %ld turns of the loop"
                 "%s\n",
                 name, drawn, turns,
                 isActive ? ""
                          : "; the program is inactive (its window lost the input focus, or was"
                            " minimised), and the idle rule draws no frame then");
    std::exit(1);
}

// One run of the case in the program's current window, after a short warm-up: frames for
// about `seconds`, 20 turns of the loop at a time, as the bare program does.
void Measure(Case& c) {
    Configure(c);
    for (int i = 0; i < 50; ++i) Frame(c);
    glFinish();
    const double cpuStart = ProcessorSeconds();
    const long swapsBefore = swaps;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long turns = 0;
    while (Clock::now() < end) {
        for (int i = 0; i < 20; ++i) Frame(c);
        turns += 20;
    }
    glFinish();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const long drawn = swaps - swapsBefore;
    CheckFramesDrawn(c.name, drawn, turns);
    c.samples.runs.push_back({drawn / elapsed, 1000.0 * (ProcessorSeconds() - cpuStart) / drawn});
}

// One run of the bare program, a process of its own in this folder; false when it fails.
bool MeasureBare(const std::string& options, Samples* samples) {
    const bool hide = hidden && options.find("--fullscreen") == std::string::npos;
    char command[512];
    std::snprintf(command, sizeof command, "'%s' %s%s --frames-for %g", RELIEVO_BARE,
                  options.c_str(), hide ? " --hidden" : "", seconds);
    FILE* out = popen(command, "r");
    if (!out) return false;
    long frames = 0;
    double elapsed = 0, processor = 0;
    int got = std::fscanf(out, "%ld %lf %lf", &frames, &elapsed, &processor);
    if (pclose(out) != 0 || got != 3 || frames <= 0 || elapsed <= 0) return false;
    samples->runs.push_back({frames / elapsed, 1000.0 * processor / frames});
    return true;
}

void PrintRow(const char* name, const Samples& s) {
    const stats::Spread fps = s.Fps(), ms = s.Ms(), cpu = s.CpuMs();
    std::printf("  %-40s %6.0f fps (%4.0f - %4.0f) %7.3f ms %7.3f ms processor\n", name, fps.median,
                fps.low, fps.high, ms.median, cpu.median);
}

// The median and quartiles of b's milliseconds a frame less a's, run by run: the
// two ran one after the other in each round, so a drift of the machine's load
// between rounds falls out of each difference.
struct Quartiles {
    double median, lower, upper;
};
Quartiles PairedMs(const Case& a, const Case& b) {
    std::vector<double> d;
    for (size_t r = 0; r < a.samples.runs.size() && r < b.samples.runs.size(); ++r)
        d.push_back(1000.0 / b.samples.runs[r].fps - 1000.0 / a.samples.runs[r].fps);
    std::sort(d.begin(), d.end());
    return {d[d.size() / 2], d[d.size() / 4], d[(3 * d.size()) / 4]};
}

double ResidentMiB() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The main window as WinMain makes it, shown (hidden with --hidden); with the menu bar or
// without.
bool OpenMainWindow(bool withMenu) {
    const HINSTANCE instance = platform_testing::ModuleInstance();
    RegisterMainWindowClass(instance, withMenu ? 0 : 1);
    if (!CreateMainWindow(instance, hidden ? SW_HIDE : SW_SHOWNORMAL, 0)) return false;
    PumpMessages();
    return true;
}

void CloseMainWindow() {
    ReleaseWindowAndContext();
    PumpMessages();
}

// Full screen and back as Escape switches, in the desktop's own size and depth.
bool SwitchDisplay() {
    if (!ToggleFullscreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                          GetDeviceCaps(hDC, BITSPIXEL)))
        return false;
    PumpMessages();
    return hMainWnd != 0;
}

// The program against the bare program drawing the same frames (All), in the program's
// window as it starts (the client area below the menu bar) and in full screen. In each round
// the program's turn switches to full screen for its full-screen cases and back for those in
// its window; the bare program's turn runs each of its cases as a process of its own. The
// program's turn comes first in even rounds and second in odd ones, so neither gains from
// its place in the round; a ratio is taken in each round, and the median of the rounds'
// ratios is printed. A renderer is a row here and, for the bare program, its option.
// The program's turn starts with the switch: the bare program's windows take the input focus
// from the program's window, which would then soon be inactive, while each switch makes a
// window that SDL gives the focus.
struct Comparison {
    const char* name;
    const char* bareOption;  // how the bare program is told to draw the same
    bool fullscreen;
    Case program;
    Samples bare;
};

// The program's frames of each round over the bare program's, in ms a frame and in
// processor time a frame.
stats::Spread RoundRatios(const Comparison& row, bool processor) {
    std::vector<double> ratios;
    const std::vector<Sample>& program = row.program.samples.runs;
    for (size_t r = 0; r < program.size() && r < row.bare.runs.size(); ++r) {
        const Sample &p = program[r], &b = row.bare.runs[r];
        ratios.push_back(processor ? p.cpuMs / b.cpuMs : b.fps / p.fps);
    }
    return stats::SpreadOf(ratios);
}

bool ProgramTurn(std::vector<Comparison>& rows, int* fullWidth, int* fullHeight) {
    if (!SwitchDisplay()) return false;
    *fullWidth = screenWidth, *fullHeight = screenHeight;
    for (Comparison& row : rows)
        if (row.fullscreen) Measure(row.program);
    if (!SwitchDisplay()) return false;
    for (Comparison& row : rows)
        if (!row.fullscreen) Measure(row.program);
    return true;
}

bool BareTurn(std::vector<Comparison>& rows, int clientWidth, int clientHeight) {
    for (Comparison& row : rows) {
        std::string options = row.fullscreen ? std::string("--fullscreen")
                                             : "--size " + std::to_string(clientWidth) + "x" +
                                                   std::to_string(clientHeight);
        options = options + " " + row.bareOption;
        if (!MeasureBare(options, &row.bare)) {
            std::fprintf(stderr, "the bare program failed: %s %s\n", RELIEVO_BARE, options.c_str());
            return false;
        }
    }
    return true;
}

bool CompareWithTheBareProgram() {
    std::vector<Comparison> rows;
    for (bool full : {false, true}) {
        // The program's cases are named for a refusal.
        const char* threePasses = full ? "three passes, All, full screen" : "three passes, All";
        const char* twoUnits = full ? "two units, All, full screen" : "two units, All";
        rows.push_back(
            {"three passes", "--multipass", full, Case(threePasses, THREE_PASSES, All), {}});
        rows.push_back({"two units", "", full, Case(twoUnits, TWO_UNITS, All), {}});
    }
    if (!OpenMainWindow(true)) return false;
    const int clientWidth = screenWidth, clientHeight = screenHeight;  // from WM_SIZE
    int fullWidth = 0, fullHeight = 0;
    for (int round = 0; round < rounds; ++round) {
        for (bool programTurn : {round % 2 == 0, round % 2 != 0}) {
            if (programTurn ? !ProgramTurn(rows, &fullWidth, &fullHeight)
                            : !BareTurn(rows, clientWidth, clientHeight))
                return false;
        }
    }
    CloseMainWindow();

    std::printf(
        "Relievo against the bare program drawing the same frames (All), %s;"
        " ratios: the median (and range) of %d rounds' ratios:\n",
        hidden ? "windowed cases hidden" : "the windows shown", rounds);
    for (bool full : {false, true}) {
        std::printf(full ? "Full screen, %d x %d:\n"
                         : "The program's window, frame %d x %d below"
                           " the menu bar (the bare window's size):\n",
                    full ? fullWidth : clientWidth, full ? fullHeight : clientHeight);
        for (const Comparison& row : rows) {
            if (row.fullscreen != full) continue;
            std::string program = std::string("relievo, ") + row.name;
            std::string bare = std::string("bare program, ") + row.name;
            PrintRow(program.c_str(), row.program.samples);
            PrintRow(bare.c_str(), row.bare);
            const stats::Spread ms = RoundRatios(row, false), cpu = RoundRatios(row, true);
            std::printf(
                "  %-40s %.2f (%.2f - %.2f) times the bare program's ms a frame, %.2f"
                " (%.2f - %.2f) its processor time\n",
                "", ms.median, ms.low, ms.high, cpu.median, cpu.low, cpu.high);
        }
    }
    return true;
}

// --unfocused: the bare program's window, shown for a moment, takes the input focus from the
// program's window, as another program's window does when the user turns to it; when it ends
// no window has the focus, and the program stays inactive. False when it stays active.
bool LoseFocus() {
    const std::string command = std::string("'") + RELIEVO_BARE + "' --frames-for 0.1 >/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    const Clock::time_point deadline = Clock::now() + focusWait;
    while (isActive && Clock::now() < deadline) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !isActive;
}

}  // namespace

// The layer's SwapBuffers ends in SDL_GL_SwapWindow. Defined in the benchmark, this one takes
// the layer's calls, counts them and passes them on to SDL's own, the next in the search
// order; a frame the idle rule does not draw never comes here.
struct SDL_Window;
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap sdl = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    sdl(window);
    ++swaps;
}

int main(int argc, char** argv) {
    long profileFrames = 0, memoryFrames = 10000;
    int positional = 0;
    bool unfocused = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc) {
            profileFrames = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--hidden") == 0) {
            hidden = true;
        } else if (std::strcmp(argv[i], "--unfocused") == 0) {
            unfocused = true;
        } else if (positional == 0) {
            seconds = std::atof(argv[i]);
            ++positional;
        } else {
            memoryFrames = std::max(1000L, std::atol(argv[i]));
        }
    }
    if (seconds <= 0) seconds = 0.5;
    if (!platform_testing::StartLayer()) return 1;
    const HINSTANCE instance = platform_testing::ModuleInstance();
    LoadWindowStrings(instance);

    if (profileFrames > 0) {
        if (!OpenMainWindow(true)) return 1;
        Case c("two units, All", TWO_UNITS, All);
        Configure(c);
        const long swapsBefore = swaps;
        for (long i = 0; i < profileFrames; ++i) Frame(c);
        CheckFramesDrawn(c.name, swaps - swapsBefore, profileFrames);
        CloseMainWindow();
        return 0;
    }

    // The program's frames in its own window, menu bar included, as it starts.
    if (!OpenMainWindow(true)) return 1;
    if (unfocused && (hidden || !LoseFocus())) {
        std::fprintf(stderr, "relievo_framebench: %s\n",
                     hidden ? "--unfocused needs the window shown"
                            : "the program's window stayed active when another took the focus");
        return 2;
    }
    std::printf("The program's window, %s, %d x %d below the menu bar, %s, %s\n",
                hidden ? "hidden" : "shown", screenWidth, screenHeight,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                multitextureAvailable ? "both renderers" : "three passes only");
    std::vector<Case> cases = {
        {"clear and swap (floor)", CLEAR_AND_SWAP, All},
        {"three passes, HeightMapOnly", THREE_PASSES, HeightMapOnly},
        {"three passes, BaseTextureOnly", THREE_PASSES, BaseTextureOnly},
        {"three passes, All", THREE_PASSES, All},
        {"two units, HeightMapOnly", TWO_UNITS, HeightMapOnly},
        {"two units, BaseTextureOnly", TWO_UNITS, BaseTextureOnly},
        {"two units, All", TWO_UNITS, All},
        {"two units, All, overview", TWO_UNITS, All, true},
        {"per-pixel reference (GLSL)", PER_PIXEL, All},
        {"difference, two units less per-pixel", DIFFERENCE, All},
    };
    const bool perPixel = PerPixelAvailable();
    if (!perPixel) std::printf("  (no per-pixel reference: %s)\n", PerPixelUnavailableReason());
    cases.erase(std::remove_if(cases.begin(), cases.end(),
                               [&](const Case& c) {
                                   const bool units = c.draw == TWO_UNITS || c.draw == DIFFERENCE;
                                   const bool glsl = c.draw == PER_PIXEL || c.draw == DIFFERENCE;
                                   return (units && !multitextureAvailable) || (glsl && !perPixel);
                               }),
                cases.end());
    for (int round = 0; round < rounds; ++round)
        for (Case& c : cases) Measure(c);
    double threePassAll = 0, twoUnitAll = 0, perPixelMs = 0, differenceMs = 0;
    for (const Case& c : cases) {
        PrintRow(c.name, c.samples);
        if (c.draw == THREE_PASSES && c.mode == All) threePassAll = c.samples.Ms().median;
        if (c.draw == TWO_UNITS && c.mode == All && !c.overview) twoUnitAll = c.samples.Ms().median;
        if (c.draw == PER_PIXEL) perPixelMs = c.samples.Ms().median;
        if (c.draw == DIFFERENCE) differenceMs = c.samples.Ms().median;
    }
    if (twoUnitAll > 0) {
        std::printf("  two units against three passes in All: %.2f times as fast\n",
                    threePassAll / twoUnitAll);
    }
    if (perPixelMs > 0 && twoUnitAll > 0) {
        std::printf(
            "  the per-pixel reference against two units in All: %.2f times the time;"
            " the difference view %.2f times\n",
            perPixelMs / twoUnitAll, differenceMs / twoUnitAll);
    }
    CloseMainWindow();

    if (multitextureAvailable && !CompareWithTheBareProgram()) return 1;

    // The overlay's cost, in the program's own window: its frame against the
    // same frame with SwapBuffers drawing no overlay, and against the frame with
    // the overlay drawn once more (the layer's test hook draws it as SwapBuffers
    // does, into the back buffer the next frame clears). The three take turns on
    // the one window, so the differences are the overlay's.
    Case menu("two units, All, with the menu bar", multitextureAvailable ? TWO_UNITS : THREE_PASSES,
              All);
    Case bare = menu;
    bare.name = "the same without the overlay";
    bare.overlayOff = true;
    Case twice = menu;
    twice.name = "the same, overlay drawn twice";
    twice.extraOverlay = true;
    if (!OpenMainWindow(true)) return 1;
    for (int round = 0; round < overlayRounds; ++round) {
        Measure(bare);
        Measure(menu);
        Measure(twice);
    }
    Configure(menu);  // the overlay back on
    std::printf("Menu bar overlay (the program's window):\n");
    PrintRow(menu.name, menu.samples);
    PrintRow(bare.name, bare.samples);
    PrintRow(twice.name, twice.samples);
    const double frameMs = menu.samples.Ms().median;
    const double menuCpu = menu.samples.CpuMs().median, bareCpu = bare.samples.CpuMs().median,
                 twiceCpu = twice.samples.CpuMs().median;
    const Quartiles with = PairedMs(bare, menu), again = PairedMs(menu, twice);
    std::printf(
        "  the overlay, with it against without: %.3f ms, %.1f %% of a frame (quartiles %.3f to"
        " %.3f ms over %d paired runs); processor %.3f ms, %.1f %%\n",
        with.median, 100.0 * with.median / frameMs, with.lower, with.upper, overlayRounds,
        menuCpu - bareCpu, 100.0 * (menuCpu - bareCpu) / menuCpu);
    std::printf(
        "  the overlay drawn once more: %.3f ms, %.1f %% of a frame (quartiles %.3f to"
        " %.3f ms); processor %.3f ms, %.1f %%\n",
        again.median, 100.0 * again.median / frameMs, again.lower, again.upper, twiceCpu - menuCpu,
        100.0 * (twiceCpu - menuCpu) / menuCpu);
    CloseMainWindow();

    // The workbench's cost, in the program's own window: the frame with its panel closed (as
    // the program starts, and after each round's open and close), against the same frame
    // with the panel open over it; and the closed frame of each round against the first,
    // taken before the panel ever opened.
    // Cases of their own, not copies of the overlay's, whose runs they would carry along.
    Case closed("two units, All, the workbench closed", menu.draw, All);
    Case open("the same, the workbench open", menu.draw, All);
    open.workbench = true;
    if (!OpenMainWindow(true)) return 1;
    Measure(closed);
    const Sample neverOpened = closed.samples.runs.back();
    closed.samples.runs.clear();
    for (int round = 0; round < overlayRounds; ++round) {
        Measure(open);
        Measure(closed);
    }
    std::printf("The workbench (the program's window):\n");
    PrintRow(closed.name, closed.samples);
    PrintRow(open.name, open.samples);
    const Quartiles panel = PairedMs(closed, open);
    const double closedMs = closed.samples.Ms().median;
    std::printf(
        "  the panel open against closed: %.3f ms, %.1f %% of a frame (quartiles %.3f to"
        " %.3f ms over %d paired runs); processor %.3f ms\n",
        panel.median, 100.0 * panel.median / closedMs, panel.lower, panel.upper, overlayRounds,
        open.samples.CpuMs().median - closed.samples.CpuMs().median);
    std::printf(
        "  closed before it ever opened: %.3f ms a frame, processor %.3f ms; closed after"
        " each open: %.3f (%.3f - %.3f) ms, processor %.3f ms\n",
        1000.0 / neverOpened.fps, neverOpened.cpuMs, closedMs, closed.samples.Ms().low,
        closed.samples.Ms().high, closed.samples.CpuMs().median);
    Configure(menu);  // the panel closed again
    CloseMainWindow();

    // Memory over memoryFrames frames of the program's own window.
    if (!OpenMainWindow(true)) return 1;
    Configure(menu);
    double at1000 = 0;
    const long swapsBefore = swaps;
    for (long frame = 1; frame <= memoryFrames; ++frame) {
        Frame(menu);
        if (frame == 1000) at1000 = ResidentMiB();
    }
    CheckFramesDrawn("the resident size's frames", swaps - swapsBefore, memoryFrames);
    const double atEnd = ResidentMiB();
    CloseMainWindow();
    std::printf("Resident size: %.2f MiB at frame 1000, %.2f MiB at frame %ld (%+.2f MiB)\n",
                at1000, atEnd, memoryFrames, atEnd - at1000);
    return 0;
}
