// startbench.cpp -- start-up time, from exec to the first frame on screen, of the
// real relievo binary against the bare program (tools/bareprogram), which loads
// the same pictures into the same textures and draws the same two-unit frame
// with SDL2 and OpenGL alone.
//
//   relievo_startbench [--timeline] [--program PATH] [runs]
//
// runs: of each program (default 21); --timeline: also every stamp of the last
// run of each; --program: another build of relievo in place of this build's
// (to hold two builds against each other). Needs a display (Xvfb will do).
//
// Each run starts the program through the dynamic loader with the stamping
// library preloaded (stamps.cpp); the library stamps the steps and ends the
// process once its first buffer swap has reached the X server. A run whose
// first swap showed nothing (the middle of the frame left black) is refused:
// the benchmark stops with an error and prints no figure. The two programs take
// turns in one scratch folder holding the two pictures, the one first in one
// round and the other in the next; one round comes first and is not counted
// (the disk cache). Printed: the median and range of each program's time, the
// median and range of the rounds' ratios of the two, the program's steps from
// its stamps (median and range of each), the bare program's steps, and the
// machine's load average before and after.
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/stats.h"

namespace fs = std::filesystem;

namespace {

long long Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Event {
    long long ns;
    std::string name;
};

struct Run {
    long long exec = 0;  // just before execv, in the child
    std::vector<Event> events;
    std::map<std::string, long> counts;
    bool swapped = false;

    long Count(const char* name) const {
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
};

// The dynamic loader this benchmark itself was started by (its PT_INTERP),
// which then starts every run with the stamping library preloaded.
std::string Interpreter() {
    std::string path;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_INTERP) {
                    *static_cast<std::string*>(out) =
                        reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                    return 1;
                }
            }
            return 0;
        },
        &path);
    return path;
}

// Starts one run in the folder and reads its stamps until it ends (at most
// 60 s: a run that never swaps is killed and counted as failed).
Run Launch(const std::string& loader, const std::vector<std::string>& command,
           const fs::path& folder) {
    Run run;
    int stampPipe[2];
    if (pipe(stampPipe) != 0) return run;
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        int output = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, 1);
        dup2(output, 2);
        dup2(stampPipe[1], 3);
        for (int fd = 4; fd < 64; ++fd) ::close(fd);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(loader.c_str()));
        argv.push_back(const_cast<char*>("--preload"));
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        char line[64];
        int n = std::snprintf(line, sizeof line, "%lld exec\n", Now());
        if (write(3, line, n) != n) _exit(127);
        execv(loader.c_str(), argv.data());
        _exit(127);
    }
    ::close(stampPipe[1]);
    std::string text;
    const long long deadline = Now() + 60000000000LL;
    char buffer[65536];
    for (;;) {
        pollfd p = {stampPipe[0], POLLIN, 0};
        int left = int((deadline - Now()) / 1000000);
        if (left <= 0 || poll(&p, 1, left) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        ssize_t got = read(stampPipe[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, size_t(got));
    }
    ::close(stampPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.rfind("count ", 0) == 0) {
            size_t blank = line.rfind(' ');
            run.counts[line.substr(6, blank - 6)] = std::atol(line.c_str() + blank + 1);
            continue;
        }
        size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        Event event{std::atoll(line.c_str()), line.substr(blank + 1)};
        if (event.name == "exec") {
            run.exec = event.ns;
        } else {
            run.swapped = run.swapped || event.name == "swapped";
            run.events.push_back(event);
        }
    }
    return run;
}

double Ms(long long ns) { return ns / 1e6; }

// The share of the pixels read from the middle of the run's first frame swapped that are not
// the clear colour (stamps.cpp); 0 when none could be read.
double DrawnShare(const Run& run) {
    const long read = run.Count("pixels-read");
    return read > 0 ? double(run.Count("pixels-drawn")) / read : 0;
}

// A run counts only when its first swap showed the frame: most of the middle of it drawn.
bool Drawn(const Run& run) { return DrawnShare(run) >= 0.5; }

// A step ends at the first event, after the previous step's end, whose name
// starts with its marker; it starts where the previous step ended (the first
// at exec).
struct Step {
    const char* label;
    const char* marker;
};

const Step STEPS_PROGRAM[] = {
    {"exec to the libraries loaded", "loaded"},
    {"the log's header and first reports (before main)", "main"},
    {"SDL_Init", "SDL_Init<"},
    {"SDL's GL library and GLX, loaded at the layer's start", "SDL_GL_LoadLibrary<"},
    {"WinMain's reports, the class, the window record", "log:SetupPFD() Called:"},
    {"the X connection the formats are read on", "glXQueryExtension<"},
    {"listing the configurations (first: the driver)", "glXGetFBConfigs<"},
    {"reading their attributes, choosing one", "SDL_CreateWindow>"},
    {"the SDL window (SDL's GL library, the visual)", "SDL_CreateWindow<"},
    {"the format's description", "SDL_GL_CreateContext>"},
    {"the context", "SDL_GL_CreateContext<"},
    {"the driver report and the extension list", "log:\\n---End OpenGL Driver Info"},
    {"the size message, showing the window", "SDL_ShowWindow<"},
    {"render state, extension tests, textures", "log:Time to load textures"},
    {"messages up to the first frame (the overlay's fonts)", "glClear>"},
    {"the first frame's drawing", "glTexImage2D>"},
    {"the menu bar (font texture, ImGui, the bar's copy)", "SDL_GL_SwapWindow>"},
    {"the swap, until the X server has it", "swapped"},
};

const Step STEPS_BARE[] = {
    {"exec to the libraries loaded", "loaded"},
    {"static start (before main)", "main"},
    {"SDL_Init", "SDL_Init<"},
    {"up to the window", "SDL_CreateWindow>"},
    {"the SDL window (SDL's GL library, the visual)", "SDL_CreateWindow<"},
    {"the context", "SDL_GL_CreateContext<"},
    {"render state, textures", "glClear>"},
    {"the first frame's drawing", "SDL_GL_SwapWindow>"},
    {"the swap, until the X server has it", "swapped"},
};

// Each step's length in one run, in ms; negative when a marker is missing.
template <size_t N>
std::vector<double> StepLengths(const Run& run, const Step (&steps)[N]) {
    std::vector<double> lengths;
    long long from = run.exec;
    size_t at = 0;
    for (const Step& step : steps) {
        size_t i = at;
        while (i < run.events.size() && run.events[i].name.rfind(step.marker, 0) != 0) ++i;
        if (i == run.events.size()) {
            lengths.push_back(-1);
            continue;
        }
        lengths.push_back(Ms(run.events[i].ns - from));
        from = run.events[i].ns;
        at = i + 1;
    }
    return lengths;
}

template <size_t N>
void PrintSteps(const char* title, const std::vector<Run>& runs, const Step (&steps)[N]) {
    std::vector<std::vector<double>> lengths(N);
    for (const Run& run : runs) {
        std::vector<double> one = StepLengths(run, steps);
        for (size_t s = 0; s < N; ++s)
            if (one[s] >= 0) lengths[s].push_back(one[s]);
    }
    std::printf("%s (ms: median, range)\n", title);
    double sum = 0;
    for (size_t s = 0; s < N; ++s) {
        if (lengths[s].empty()) {
            std::printf("  %-52s      -\n", steps[s].label);
            continue;
        }
        const stats::Spread spread = stats::SpreadOf(lengths[s]);
        sum += spread.median;
        std::printf("  %-52s %6.1f  %6.1f - %6.1f\n", steps[s].label, spread.median, spread.low,
                    spread.high);
    }
    std::printf("  %-52s %6.1f\n", "sum of the medians", sum);
}

double Total(const Run& run) {
    for (const Event& e : run.events)
        if (e.name == "swapped") return Ms(e.ns - run.exec);
    return -1;
}

std::string LoadAverage() {
    FILE* f = std::fopen("/proc/loadavg", "r");
    char text[128] = "";
    if (f) {
        if (!std::fgets(text, sizeof text, f)) text[0] = '\0';
        std::fclose(f);
    }
    std::string s = text;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

}  // namespace

// One run's stamps, each with the time since the one before; the log's
// writes folded into their lines.
void PrintTimeline(const Run& run) {
    long long last = run.exec;
    for (size_t i = 0; i < run.events.size(); ++i) {
        const Event& e = run.events[i];
        size_t j = i;
        if (e.name.rfind("log:", 0) == 0) {
            while (j + 1 < run.events.size() && run.events[j + 1].name.rfind("log:", 0) == 0 &&
                   e.name.find("\\n") == std::string::npos && j - i < 100000)
                ++j;
        }
        std::printf("%9.2f %+8.2f  %s%s\n", Ms(run.events[j].ns - run.exec),
                    Ms(run.events[j].ns - last), e.name.c_str(),
                    j > i ? (" (+" + std::to_string(j - i) + " writes)").c_str() : "");
        last = run.events[j].ns;
        i = j;
    }
}

int main(int argc, char** argv) {
    int runs = 21;
    bool timeline = false;
    std::string binary = RELIEVO_BINARY;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timeline") == 0) {
            timeline = true;
        } else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
            binary = argv[++i];
        } else if (std::atoi(argv[i]) > 0) {
            runs = std::atoi(argv[i]);
        } else {
            std::fprintf(stderr,
                         "usage: relievo_startbench [--timeline] [--program PATH] [runs]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "relievo_startbench: no DISPLAY (run it under xvfb-run)\n");
        return 2;
    }
    const std::string loader = Interpreter();
    char pattern[] = "/tmp/relievo-startbench-XXXXXX";
    if (loader.empty() || !mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    for (const char* name : {"basetex.bmp", "bump.bmp"})
        fs::copy_file(fs::path(RELIEVO_SOURCE_DIR) / "assets" / name, folder / name);

    const std::vector<std::string> program = {RELIEVO_STAMPS, fs::absolute(binary).string()};
    const std::vector<std::string> bare = {RELIEVO_STAMPS, RELIEVO_BARE};
    std::printf("Start-up, exec to the first frame on screen: %s against the bare program\n",
                binary.c_str());
    std::printf("load average before: %s\n", LoadAverage().c_str());

    std::vector<Run> programRuns, bareRuns;
    bool failed = false;
    for (int round = -1; round < runs && !failed; ++round) {
        const bool programFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirst;
            Run run = Launch(loader, isProgram ? program : bare, folder);
            const char* name = isProgram ? "relievo" : "the bare program";
            if (!run.swapped) {
                std::fprintf(stderr, "%s did not reach its first swap; its output:\n", name);
                std::FILE* out = std::fopen((folder / "output.txt").c_str(), "r");
                for (int c; out && (c = std::fgetc(out)) != EOF;) std::fputc(c, stderr);
                if (out) std::fclose(out);
                failed = true;
                break;
            }
            if (!Drawn(run)) {
                std::fprintf(stderr,
                             "relievo_startbench: refused: %s's first swap showed %ld drawn"
                             " pixels of the %ld read in the middle of its frame\n",
                             name, run.Count("pixels-drawn"), run.Count("pixels-read"));
                failed = true;
                break;
            }
            if (round >= 0) (isProgram ? programRuns : bareRuns).push_back(run);
        }
    }
    const std::string loadAfter = LoadAverage();
    fs::remove_all(folder);
    if (failed) return 1;

    // A round's two runs, one after the other, share the machine's load of the moment.
    std::vector<double> programTimes, bareTimes, ratios, programDrawn, bareDrawn;
    for (int i = 0; i < runs; ++i) {
        programTimes.push_back(Total(programRuns[i]));
        bareTimes.push_back(Total(bareRuns[i]));
        ratios.push_back(programTimes.back() / bareTimes.back());
        programDrawn.push_back(100 * DrawnShare(programRuns[i]));
        bareDrawn.push_back(100 * DrawnShare(bareRuns[i]));
    }
    auto print = [](const char* name, const std::vector<double>& v) {
        const stats::Spread spread = stats::SpreadOf(v);
        std::printf("  %-18s median %7.1f ms, range %7.1f - %7.1f ms\n", name, spread.median,
                    spread.low, spread.high);
    };
    std::printf("%d rounds, a run of each, the one first in one round and the other in the next:\n",
                runs);
    print("relievo", programTimes);
    print("bare program", bareTimes);
    const stats::Spread ratio = stats::SpreadOf(ratios);
    std::printf(
        "  relievo's time over the bare program's, round by round: median %.2f, range"
        " %.2f - %.2f\n",
        ratio.median, ratio.low, ratio.high);
    std::printf(
        "  the first frame swapped, its middle drawn: %.0f %% (relievo), %.0f %% (the bare"
        " program), the median of the runs\n",
        stats::Median(programDrawn), stats::Median(bareDrawn));
    std::printf("\n");
    PrintSteps("relievo's steps", programRuns, STEPS_PROGRAM);
    std::vector<double> attribs, visuals, writes;
    for (const Run& run : programRuns) {
        attribs.push_back(
            run.counts.count("glXGetFBConfigAttrib") ? run.counts.at("glXGetFBConfigAttrib") : 0);
        visuals.push_back(run.counts.count("glXGetVisualFromFBConfig")
                              ? run.counts.at("glXGetVisualFromFBConfig")
                              : 0);
        writes.push_back(run.counts.count("log-writes") ? run.counts.at("log-writes") : 0);
    }
    std::printf(
        "  calls: %.0f glXGetFBConfigAttrib, %.0f glXGetVisualFromFBConfig, %.0f writes"
        " to the log\n",
        stats::Median(attribs), stats::Median(visuals), stats::Median(writes));
    std::printf("\n");
    PrintSteps("the bare program's steps", bareRuns, STEPS_BARE);
    if (timeline) {
        std::printf(
            "\nrelievo's last run, stamp by stamp (ms since exec, since the stamp before):\n");
        PrintTimeline(programRuns.back());
        std::printf("\nthe bare program's last run:\n");
        PrintTimeline(bareRuns.back());
    }
    std::printf("\nload average after: %s\n", loadAfter.c_str());
    return 0;
}
