// bmpbench.cpp -- BitmapImage's reading and conversion against stb_image on
// the same BMP files, the resampling step on its own, and the peak memory and
// time of loading very large files.
//
//   relievo_bmpbench [--repetitions=N] [--large=N] [benchmark flags]
//
// Throughput: the files (24-bit 4096 x 4096, 32-bit 4096 x 4096, 8-bit 4096 x
// 4096 and 24-bit 1024 x 1024) are written at start into a temporary folder,
// so they are in the page cache, and removed at the end. Both decoders produce
// packed 8-bit RGB. Each case is run N times (default 7), the runs of all
// cases interleaved in a random order, so that a drift in the machine's load
// falls on all of them alike; the table at the end gives each case's median
// and range in bytes of file a second, and the ratio of the medians, ours over
// stb_image's.
//
// Large files (--large=N, default 3 runs of each; 0 leaves them out): files of
// 128 MiB to 800 MiB that a user might drop or put in place of bump.bmp, each
// loaded with BitmapImage::Load, as the program loads its pictures, in a
// process of its own (this program again, on a headless Mesa context), so that
// its peak resident memory is that load's alone: the process's high-water mark
// (VmHWM) after the load less the same before it. (getrusage's ru_maxrss would
// not do: it keeps the size of the process that spawned it, this one, as it was
// when the new program replaced it.) The
// table gives the outcome, the time of the load and the peak above the
// process's size before it, each the median and range of the runs, beside the
// file's size and that of the picture the load leaves.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

#include "image/bitmap_image.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/stats.h"

extern char** environ;

namespace {

struct TestFile {
    const char* name;
    int32_t width, height;
    uint16_t bitCount;
    std::string path;
    size_t size = 0;
};

std::vector<TestFile> files = {
    {"24bit_4096x4096", 4096, 4096, 24, {}},
    {"32bit_4096x4096", 4096, 4096, 32, {}},
    {"8bit_4096x4096", 4096, 4096, 8, {}},
    {"24bit_1024x1024", 1024, 1024, 24, {}},
};

// The large files: the two of the report that found the blow-ups (a 1-bit
// file of one row a billion pixels long, refused for its size; a 24-bit file
// one pixel wider than the largest texture), a picture of the largest texture
// size that needs no resampling, and an 8-bit one twice the largest texture
// across.
std::vector<TestFile> largeFiles = {
    {"1bit_1073741792x1", 1073741792, 1, 1, {}},
    {"24bit_16385x16384", 16385, 16384, 24, {}},
    {"24bit_16384x16384", 16384, 16384, 24, {}},
    {"8bit_32768x8192", 32768, 8192, 8, {}},
};

std::vector<uint8_t> Palette(uint16_t bitCount) {
    std::vector<uint8_t> palette;
    if (bitCount >= 16) return palette;
    for (int i = 0; i < (1 << bitCount); ++i) {
        palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0});
    }
    return palette;
}

// Pixel bytes from a linear congruential generator: no run a decoder could take a short
// cut through.
struct Noise {
    uint32_t state = 12345;
    void Fill(uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            state = state * 1664525u + 1013904223u;
            bytes[i] = uint8_t(state >> 24);
        }
    }
};

bool WriteFiles(const std::string& dir) {
    for (TestFile& f : files) {
        bmp::File file;
        file.info = bmp::InfoHeader(f.width, f.height, f.bitCount);
        file.palette = Palette(f.bitCount);
        file.pixels.resize(size_t(bmp::RowStride(f.width, f.bitCount)) * f.height);
        Noise().Fill(file.pixels.data(), file.pixels.size());
        f.path = dir + "/" + f.name + ".bmp";
        const std::vector<uint8_t> encoded = bmp::Bytes(file);
        f.size = encoded.size();
        if (!bmp::WriteBytes(f.path, encoded)) return false;
    }
    return true;
}

// A large file written a mebibyte at a time, so that this process never holds it.
bool WriteLargeFile(TestFile& f, const std::string& dir) {
    bmp::File headers;
    headers.info = bmp::InfoHeader(f.width, f.height, f.bitCount);
    headers.palette = Palette(f.bitCount);
    const std::vector<uint8_t> head = bmp::Bytes(headers);
    const size_t pixelBytes = size_t(bmp::RowStride(f.width, f.bitCount)) * size_t(f.height);
    f.path = dir + "/" + f.name + ".bmp";
    f.size = head.size() + pixelBytes;
    FILE* out = fopen(f.path.c_str(), "wb");
    if (!out) return false;
    bool written = fwrite(head.data(), 1, head.size(), out) == head.size();
    std::vector<uint8_t> chunk(size_t(1) << 20);
    Noise noise;
    for (size_t done = 0; written && done < pixelBytes; done += chunk.size()) {
        const size_t n = std::min(chunk.size(), pixelBytes - done);
        noise.Fill(chunk.data(), n);
        written = fwrite(chunk.data(), 1, n, out) == n;
    }
    return fclose(out) == 0 && written;
}

void Ours(benchmark::State& state, const TestFile* f) {
    for (auto _ : state) {
        BitmapImage image;
        if (!image.Decode(f->path.c_str())) state.SkipWithError("BitmapImage::Decode failed");
        benchmark::DoNotOptimize(image.rgb);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f->size));
}

void Stb(benchmark::State& state, const TestFile* f) {
    for (auto _ : state) {
        int w, h, n;
        stbi_uc* rgb = stbi_load(f->path.c_str(), &w, &h, &n, 3);
        if (!rgb) state.SkipWithError("stbi_load failed");
        benchmark::DoNotOptimize(rgb);
        stbi_image_free(rgb);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f->size));
}

// The resampling step alone (on a headless Mesa context), from a converted
// image of the given size.
void Resample(benchmark::State& state) {
    const int32_t width = int32_t(state.range(0)), height = int32_t(state.range(1));
    const size_t bytes = size_t(width) * height * 3;
    std::vector<uint8_t> source(bytes, 0x80);
    for (size_t i = 0; i < bytes; ++i) source[i] = uint8_t(i * 13);
    BitmapImage image;
    for (auto _ : state) {
        state.PauseTiming();
        image.Free();
        // The source's own bytes, which stay the source's: the resampling only reads them.
        image.rgb = source.data();
        image.width = width;
        image.height = height;
        state.ResumeTiming();
        if (!image.ResizeToPowerOfTwo()) state.SkipWithError("ResizeToPowerOfTwo failed");
    }
    state.counters["out_w"] = image.width;
    state.counters["out_h"] = image.height;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Keeps each run's throughput (one a repetition) beside the usual console output.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> bytesPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) {
                bytesPerSecond[run.run_name.function_name + "/" + run.run_name.args].push_back(
                    it->second);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<double> Of(const std::string& name) const {
        auto it = bytesPerSecond.find(name);
        return it == bytesPerSecond.end() ? std::vector<double>() : it->second;
    }
};

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A field of /proc/self/status in KiB.
long StatusKiB(const char* field) {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    const size_t length = strlen(field);
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, field, length) == 0) kib = atol(line + length);
    }
    fclose(status);
    return kib;
}

// The child's side: one load, and one line of figures on standard output.
int LoadOne(const char* path) {
    if (!offscreen_gl::MakeCurrent()) return 1;
    const long before = StatusKiB("VmHWM:");
    BitmapImage image;
    const double start = Seconds();
    const int loaded = image.Load(path);
    const double seconds = Seconds() - start;
    const long after = StatusKiB("VmHWM:");
    printf("%d %d %d %.6f %ld %ld %s\n", loaded, image.width, image.height, seconds, after, before,
           loaded ? "loaded" : image.DescribeFailure().c_str());
    return 0;
}

struct LargeRun {
    bool ok = false;
    int loaded = 0, width = 0, height = 0;
    double seconds = 0, peakMiB = 0;
    std::string outcome;
};

LargeRun RunLargeOne(const std::string& path) {
    LargeRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = "/proc/self/exe", flag = "--load-one=" + path;
    char* argv[] = {self.data(), flag.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return run;
    }
    long after = 0, before = 0;
    char outcome[256] = {};
    if (sscanf(text.c_str(), "%d %d %d %lf %ld %ld %255[^\n]", &run.loaded, &run.width, &run.height,
               &run.seconds, &after, &before, outcome) != 7) {
        return run;
    }
    run.peakMiB = (after - before) / 1024.0;
    run.outcome = outcome;
    run.ok = true;
    return run;
}

bool RunLargeFiles(const std::string& dir, int runs) {
    printf(
        "\nlarge files, %d load%s of each in a process of its own (BitmapImage::Load), median "
        "(range):\n",
        runs, runs == 1 ? "" : "s");
    printf("%-18s %6s  %-46s %22s %22s %9s\n", "file", "MiB", "outcome", "seconds",
           "peak MiB above start", "left MiB");
    for (TestFile& f : largeFiles) {
        if (!WriteLargeFile(f, dir)) {
            fprintf(stderr, "bmpbench: cannot write %s\n", f.path.c_str());
            unlink(f.path.c_str());
            return false;
        }
        std::vector<double> seconds, peaks;
        LargeRun last;
        for (int i = 0; i < runs; ++i) {
            last = RunLargeOne(f.path);
            if (!last.ok) {
                fprintf(stderr, "bmpbench: the load of %s failed to report\n", f.name);
                unlink(f.path.c_str());
                return false;
            }
            seconds.push_back(last.seconds);
            peaks.push_back(last.peakMiB);
        }
        unlink(f.path.c_str());
        const stats::Spread s = stats::SpreadOf(seconds), p = stats::SpreadOf(peaks);
        const std::string outcome = last.loaded ? "loaded, " + std::to_string(last.width) + " x " +
                                                      std::to_string(last.height)
                                                : last.outcome;
        const double left = last.loaded ? 3.0 * last.width * last.height / (1 << 20) : 0;
        char secondsText[64], peakText[64];
        snprintf(secondsText, sizeof secondsText, "%.3f (%.3f-%.3f)", s.median, s.low, s.high);
        snprintf(peakText, sizeof peakText, "%.0f (%.0f-%.0f)", p.median, p.low, p.high);
        printf("%-18s %6.0f  %-46.46s %22s %22s %9.0f\n", f.name, f.size / 1048576.0,
               outcome.c_str(), secondsText, peakText, left);
        fflush(stdout);
    }
    return true;
}

// "--name=N" at argv[i]: N, and the argument is taken out of argv.
bool TakeCount(int* argc, char** argv, int i, const char* name, int* value) {
    const size_t length = strlen(name);
    if (strncmp(argv[i], name, length) != 0 || argv[i][length] != '=') return false;
    *value = atoi(argv[i] + length + 1);
    for (int j = i; j < *argc; ++j) argv[j] = argv[j + 1];
    --*argc;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && strncmp(argv[1], "--load-one=", 11) == 0) return LoadOne(argv[1] + 11);
    int repetitions = 7, largeRuns = 3;
    for (int i = 1; i < argc;) {
        if (!TakeCount(&argc, argv, i, "--repetitions", &repetitions) &&
            !TakeCount(&argc, argv, i, "--large", &largeRuns)) {
            ++i;
        }
    }
    if (repetitions < 1) repetitions = 1;

    char dirTemplate[] = "/tmp/bmpbench.XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir || !WriteFiles(dir)) {
        fprintf(stderr, "bmpbench: cannot write the test files\n");
        return 1;
    }
    for (const TestFile& f : files) {
        benchmark::RegisterBenchmark((std::string("Ours/") + f.name).c_str(), Ours, &f)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(repetitions);
        benchmark::RegisterBenchmark((std::string("Stb/") + f.name).c_str(), Stb, &f)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(repetitions);
    }
    const bool haveContext = offscreen_gl::MakeCurrent();
    if (haveContext) {
        benchmark::RegisterBenchmark("Resample", Resample)
            ->Args({300, 200})
            ->Args({1000, 1000})
            ->Args({3000, 3000})
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(repetitions);
    }

    // The runs of all cases in a random order, unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool ordered = false;
    for (int i = 1; i < argc; ++i) ordered |= strstr(argv[i], "random_interleaving") != nullptr;
    if (!ordered) args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto range = [](const std::vector<double>& v, double scale) {
        const stats::Spread s = stats::SpreadOf(v);
        char text[64];
        snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", s.median * scale, s.low * scale,
                 s.high * scale);
        return std::string(text);
    };
    printf("\n%d runs of each, median (range):\n", repetitions);
    printf("%-18s %22s %22s %8s\n", "file", "ours MB/s", "stb_image MB/s", "ratio");
    for (const TestFile& f : files) {
        const std::vector<double> ours = reporter.Of(std::string("Ours/") + f.name + "/");
        const std::vector<double> stb = reporter.Of(std::string("Stb/") + f.name + "/");
        if (ours.empty() || stb.empty()) continue;
        printf("%-18s %22s %22s %8.2f\n", f.name, range(ours, 1e-6).c_str(),
               range(stb, 1e-6).c_str(), stats::Median(ours) / stats::Median(stb));
    }
    for (const char* args : {"300/200", "1000/1000", "3000/3000"}) {
        const std::vector<double> resample = reporter.Of(std::string("Resample/") + args);
        if (!resample.empty()) {
            printf("%-18s %22s  (of the source picture)\n",
                   (std::string("resample ") + args).c_str(), range(resample, 1e-6).c_str());
        }
    }
    for (const TestFile& f : files) unlink(f.path.c_str());
    bool largeDone = true;
    if (largeRuns > 0) largeDone = RunLargeFiles(dir, largeRuns);
    rmdir(dir);
    return largeDone ? 0 : 1;
}
