// winbench.cpp -- the Windows build (relievo.exe under Wine) against the Linux build
// (relievo), both on this X server: start-up to the first frame on screen, and the
// frame rate in the program's window.
//
//   relievo_winbench [--exe PATH] [--program PATH] [--seconds S] [rounds]
//
// rounds: default 9; S: the time each run's frames are counted over (default 4 s).
// Needs a display (Xvfb will do) and Wine. The benchmark makes a Wine prefix of its own
// in a scratch folder (its time printed apart), starts that prefix's server and services
// once (printed apart too), then takes rounds: a run of each build, the Linux build first
// in even rounds and the Windows build first in odd ones. Both builds are timed the same
// way, from outside: from the fork to the first frame seen on the X screen (the middle
// third of the program's window showing the picture: at least 64 colours where an empty
// window shows one), then the window raised and given the input focus (as a window
// manager does when a person clicks it), then the rates the program's title gives ("Relievo [N
// fps]", once a second) over S seconds, the first one left out. Printed: each build's median and
// range, and the median and range of the rounds' ratios (the Windows build's over the Linux
// build's, in the same round and at the same load), the load average before and after.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/stats.h"

namespace fs = std::filesystem;

namespace {

double NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string line;
    std::getline(in, line);
    return line;
}

// A shell command with its output dropped; its time in ms, or -1 when it failed.
double Timed(const std::string& command) {
    const double start = NowMs();
    const int status = std::system(("{ " + command + "; } </dev/null >/dev/null 2>&1").c_str());
    return status == 0 ? NowMs() - start : -1;
}

struct Found {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string title;
};

// The mapped top-level window whose title begins with "Relievo" (the program's main
// window under both builds), with its place on the screen.
Found FindMain(Display* display) {
    Found found;
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count && !found.window; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable ||
            a.width < 200 || a.height < 200)
            continue;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name &&
            std::strncmp(name, "Relievo", 7) == 0) {
            found = {children[i], a.x, a.y, a.width, a.height, name};
        }
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// The distinct colours in the middle third of the window as the screen shows it.
int ColoursInMiddle(Display* display, const Found& w) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), w.x + w.width / 3,
                              w.y + w.height / 3, w.width / 3, w.height / 3, AllPlanes, ZPixmap);
    if (!image) return 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < image->height; y += 3)
        for (int x = 0; x < image->width; x += 3) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return static_cast<int>(colours.size());
}

struct Result {
    bool ok = false;
    double windowMs = 0, startMs = 0, fps = 0;
    int width = 0, height = 0;
    std::string failure;
};

Result Measure(Display* display, const std::vector<std::string>& command, const fs::path& folder,
               double seconds) {
    Result result;
    std::fflush(stdout);  // the child's freopen would write what is buffered once more
    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Found w;
    while (NowMs() - start < 60000) {
        w = FindMain(display);
        if (w.window && result.windowMs == 0) result.windowMs = NowMs() - start;
        if (w.window && ColoursInMiddle(display, w) >= 64) break;
        w.window = 0;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            result.failure = "ended before its first frame";
            return result;
        }
        usleep(500);
    }
    if (!w.window) result.failure = "showed no frame in 60 s";
    result.startMs = NowMs() - start;
    result.width = w.width;
    result.height = w.height;

    if (w.window) {
        // What a window manager does when a person clicks the window: the program is
        // active, and the idle rule draws.
        XRaiseWindow(display, w.window);
        XSetInputFocus(display, w.window, RevertToParent, CurrentTime);
        XSync(display, False);
        // The title changes once a second; the first rate covers the focus change.
        std::vector<double> rates;
        std::string last = w.title;
        bool first = true;
        double end = 0;
        for (const double begin = NowMs(); end == 0 || NowMs() < end; usleep(2000)) {
            const Found now = FindMain(display);
            if (now.title == last) {
                if (NowMs() - begin > 10000 && end == 0) break;
                continue;
            }
            last = now.title;
            double rate = 0;
            if (std::sscanf(last.c_str(), "Relievo [%lf fps]", &rate) != 1) continue;
            if (first) {
                first = false;
                end = NowMs() + seconds * 1000;
                continue;
            }
            rates.push_back(rate);
        }
        if (rates.empty()) {
            result.failure = "showed no rate in its title once focused";
        } else {
            double sum = 0;
            for (double r : rates) sum += r;
            result.fps = sum / rates.size();
            result.ok = true;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The next run starts on an empty screen.
    for (const double since = NowMs(); FindMain(display).window && NowMs() - since < 10000;)
        usleep(2000);
    return result;
}

void Print(const char* name, const std::vector<double>& v, const char* unit) {
    const stats::Spread s = stats::SpreadOf(v);
    std::printf("  %-34s median %8.2f%s, range %8.2f - %8.2f%s\n", name, s.median, unit, s.low,
                s.high, unit);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 9;
    double seconds = 4;
    std::string exe = std::string(RELIEVO_SOURCE_DIR) + "/build-windows/bin/relievo.exe";
    std::string program = RELIEVO_BINARY;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exe") == 0 && i + 1 < argc) {
            exe = argv[++i];
        } else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
            program = argv[++i];
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::atoi(argv[i]) > 0) {
            rounds = std::atoi(argv[i]);
        } else {
            std::fprintf(stderr,
                         "usage: relievo_winbench [--exe PATH] [--program PATH] [--seconds S]"
                         " [rounds]\n");
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    // A window that goes between the listing and the questions about it is no fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (!display) {
        std::fprintf(stderr, "relievo_winbench: no display (run it under xvfb-run)\n");
        return 2;
    }
    if (!fs::exists(exe)) {
        std::fprintf(stderr, "relievo_winbench: no %s (make windows builds it)\n", exe.c_str());
        return 2;
    }
    char pattern[] = "/tmp/relievo-winbench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    for (const char* name : {"basetex.bmp", "bump.bmp"})
        fs::copy_file(fs::path(RELIEVO_SOURCE_DIR) / "assets" / name, folder / name);

    // The tests' quiet prefix: no add-on installs, no menu entries, no crash dialog; Wine
    // draws the frames and sets the focus itself (no window manager here), with its own fonts.
    const std::string prefix = (folder / "prefix").string();
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d", 1);
    const double prefixMs = Timed(std::string("bash '") + RELIEVO_SOURCE_DIR +
                                  "/tests/windows/wine-prefix.sh' make '" + prefix + "'");
    // The server, kept up for the whole benchmark, and Wine's services, which the first
    // program of a session would otherwise start.
    const double serverMs = Timed("wineserver -p && wine cmd /c exit");
    if (prefixMs < 0 || serverMs < 0) {
        std::fprintf(stderr, "relievo_winbench: the Wine prefix or its server did not start\n");
        Timed("wineserver -k");
        fs::remove_all(folder);
        return 1;
    }

    std::printf("The Windows build under Wine against the Linux build, %d rounds:\n", rounds);
    std::printf("  %s\n  %s\n", exe.c_str(), program.c_str());
    std::printf("load average before: %s\n", LoadAverage().c_str());
    std::printf("the prefix made in %.0f ms; its server and services started in %.0f ms\n",
                prefixMs, serverMs);
    const std::vector<std::string> onLinux = {fs::absolute(program).string()};
    const std::vector<std::string> windows = {"wine", fs::absolute(exe).string()};
    std::vector<double> shown[2], starts[2], rates[2], startRatios, rateRatios;
    int sizes[2][2] = {};
    bool failed = false;
    // Round -1 warms the disk cache and is not counted.
    for (int round = -1; round < rounds && !failed; ++round) {
        Result r[2];
        for (int turn = 0; turn < 2 && !failed; ++turn) {
            const int build = (turn + (round < 0 ? 0 : round)) % 2;  // 0 Linux, 1 Windows
            r[build] = Measure(display, build ? windows : onLinux, folder, seconds);
            if (!r[build].ok) {
                std::fprintf(stderr, "relievo_winbench: the %s build %s\n",
                             build ? "Windows" : "Linux", r[build].failure.c_str());
                failed = true;
            }
        }
        if (failed || round < 0) continue;
        for (int b = 0; b < 2; ++b) {
            shown[b].push_back(r[b].windowMs);
            starts[b].push_back(r[b].startMs);
            rates[b].push_back(r[b].fps);
            sizes[b][0] = r[b].width;
            sizes[b][1] = r[b].height;
        }
        startRatios.push_back(r[1].startMs / r[0].startMs);
        rateRatios.push_back(r[1].fps / r[0].fps);
    }
    const std::string loadAfter = LoadAverage();
    Timed("wineserver -k");
    fs::remove_all(folder);
    if (failed) return 1;

    std::printf("The fork to the main window on the screen (mapped, its title set):\n");
    Print("Linux build", shown[0], " ms");
    Print("Windows build under Wine", shown[1], " ms");
    std::printf("Start-up, the fork to the first frame on the screen:\n");
    Print("Linux build", starts[0], " ms");
    Print("Windows build under Wine", starts[1], " ms");
    Print("Windows over Linux, round by round", startRatios, "");
    std::printf("Frames a second over %.0f s in the program's window (Linux %dx%d, Wine %dx%d):\n",
                seconds, sizes[0][0], sizes[0][1], sizes[1][0], sizes[1][1]);
    Print("Linux build", rates[0], " fps");
    Print("Windows build under Wine", rates[1], " fps");
    Print("Windows over Linux, round by round", rateRatios, "");
    std::printf("load average after: %s\n", loadAfter.c_str());
    return 0;
}
