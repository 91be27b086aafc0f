// bmpbench.cpp -- BitmapImage's reading and conversion against stb_image on
// the same BMP files, and the resampling step on its own.
//
// The files (24-bit 4096 x 4096, 32-bit 4096 x 4096, 8-bit 4096 x 4096 and
// 24-bit 1024 x 1024) are written at start into a temporary folder, so they
// are in the page cache, and removed at the end. Both decoders produce packed
// 8-bit RGB. Throughput is in bytes of file a second; the table at the end
// gives the ratio, ours over stb_image's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

#include "image/bitmap_image.h"
#include "tools/common/bmp_writer.h"
#include "tools/common/offscreen_gl.h"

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

bool WriteFiles(const std::string& dir) {
    for (TestFile& f : files) {
        bmp::File file;
        file.info = bmp::InfoHeader(f.width, f.height, f.bitCount);
        if (f.bitCount == 8) {
            for (int i = 0; i < 256; ++i) {
                file.palette.insert(file.palette.end(),
                                    {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0});
            }
        }
        const size_t bytes = size_t(bmp::RowStride(f.width, f.bitCount)) * f.height;
        file.pixels.resize(bytes);
        uint32_t state = 12345;
        for (size_t i = 0; i < bytes; ++i) {
            state = state * 1664525u + 1013904223u;
            file.pixels[i] = uint8_t(state >> 24);
        }
        f.path = dir + "/" + f.name + ".bmp";
        const std::vector<uint8_t> encoded = bmp::Bytes(file);
        f.size = encoded.size();
        if (!bmp::WriteBytes(f.path, encoded)) return false;
    }
    return true;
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

// The resampling step alone (gluScaleImage on a headless Mesa context),
// from a converted image of the given size.
void Resample(benchmark::State& state) {
    const int32_t width = int32_t(state.range(0)), height = int32_t(state.range(1));
    const size_t bytes = size_t(width) * height * 3;
    std::vector<uint8_t> source(bytes, 0x80);
    for (size_t i = 0; i < bytes; ++i) source[i] = uint8_t(i * 13);
    BitmapImage image;
    for (auto _ : state) {
        state.PauseTiming();
        image.Free();
        image.rgb = static_cast<uint8_t*>(malloc(bytes));
        memcpy(image.rgb, source.data(), bytes);
        image.width = width;
        image.height = height;
        state.ResumeTiming();
        if (!image.ResizeToPowerOfTwo()) state.SkipWithError("ResizeToPowerOfTwo failed");
    }
    state.counters["out_w"] = image.width;
    state.counters["out_h"] = image.height;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Keeps each benchmark's throughput beside the usual console output: the
// median when repetitions are asked for, else the one run.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> bytesPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end() && !run.error_occurred) {
                bytesPerSecond[run.run_name.str()] = it->second;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    char dirTemplate[] = "/tmp/bmpbench.XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir || !WriteFiles(dir)) {
        fprintf(stderr, "bmpbench: cannot write the test files\n");
        return 1;
    }
    for (const TestFile& f : files) {
        benchmark::RegisterBenchmark((std::string("Ours/") + f.name).c_str(), Ours, &f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Stb/") + f.name).c_str(), Stb, &f)
            ->Unit(benchmark::kMillisecond);
    }
    if (offscreen_gl::MakeCurrent()) {
        benchmark::RegisterBenchmark("Resample", Resample)
            ->Args({300, 200})
            ->Args({1000, 1000})
            ->Args({3000, 3000})
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    printf("\n%-18s %14s %14s %8s\n", "file", "ours MB/s", "stb_image MB/s", "ratio");
    for (const TestFile& f : files) {
        const double ours = reporter.bytesPerSecond[std::string("Ours/") + f.name];
        const double stb = reporter.bytesPerSecond[std::string("Stb/") + f.name];
        if (ours > 0 && stb > 0) {
            printf("%-18s %14.0f %14.0f %8.2f\n", f.name, ours / 1e6, stb / 1e6, ours / stb);
        }
    }
    for (const TestFile& f : files) unlink(f.path.c_str());
    rmdir(dir);
    return 0;
}
