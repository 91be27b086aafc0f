// image_fuzz_smoke_test.cpp -- the fuzz target run over its seed corpus and
// over what the fuzzer learned (every input it once failed on among them),
// built with AddressSanitizer and UndefinedBehaviorSanitizer: a short run of
// the fuzzer's checks in the suite.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/bitmap_image.h"
#include "tests/unit/image_test_util.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            if (entry->d_name[0] != '.') files.push_back(dir + "/" + entry->d_name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

using image_test::ReadFile;

const std::string kFuzzDir = std::string(RELIEVO_SOURCE_DIR) + "/fuzz";

class FuzzSmoke : public testing::Test {
protected:
    static void SetUpTestSuite() { LLVMFuzzerInitialize(nullptr, nullptr); }
};

// The file the target loads for an input: the input itself, or for one whose file header
// carries the target's mark ("ZZ" in its first reserved word), the input followed by zeros
// up to the length its bfSize gives, 16 MiB at most.
bool WriteAsTheTargetLoadsIt(const std::vector<uint8_t>& bytes, const std::string& path) {
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = fclose(out) == 0 && written;
    if (bytes.size() >= 8 && bytes[6] == 'Z' && bytes[7] == 'Z') {
        const size_t length =
            bytes[2] | (bytes[3] << 8) | (bytes[4] << 16) | (size_t(bytes[5]) << 24);
        const size_t largest = size_t(16) << 20;
        const size_t made = length < largest ? length : largest;
        if (made > bytes.size()) written = written && truncate(path.c_str(), off_t(made)) == 0;
    }
    return written;
}

// Each seed passes the target, and loads, but for those named refused_*, which are refused
// (an OS/2 header, a depth or compression the reader does not take, too many pixels).
TEST_F(FuzzSmoke, EverySeedLoadsOrIsRefusedAsNamedAndPassesTheTarget) {
    const std::vector<std::string> seeds = FilesIn(kFuzzDir + "/corpus/bitmap_image");
    ASSERT_GE(seeds.size(), 30u);
    int refused = 0, large = 0;
    for (const std::string& path : seeds) {
        const std::string name = path.substr(path.rfind('/') + 1);
        const bool refuse = name.rfind("refused_", 0) == 0;
        const std::vector<uint8_t> bytes = ReadFile(path);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ASSERT_TRUE(WriteAsTheTargetLoadsIt(bytes, "seed.bmp"));
        BitmapImage image;
        EXPECT_EQ(image.Load("seed.bmp"), refuse ? 0 : 1)
            << name << ": " << image.DescribeFailure();
        refused += refuse;
        large += name.find("large_") != std::string::npos;
    }
    unlink("seed.bmp");
    EXPECT_GE(refused, 10);
    EXPECT_GE(large, 4);
}

// What the fuzzer kept beyond the seeds (and every input it once failed on):
// damaged files for the most part, some that still load.
TEST_F(FuzzSmoke, EveryLearnedInputPassesTheTarget) {
    const std::vector<std::string> learned = FilesIn(kFuzzDir + "/corpus/bitmap_image_learned");
    ASSERT_GE(learned.size(), 10u);
    int loaded = 0;
    for (const std::string& path : learned) {
        SCOPED_TRACE(path);
        const std::vector<uint8_t> bytes = ReadFile(path);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        BitmapImage image;
        loaded += image.Load(path.c_str());
    }
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, int(learned.size()));
}

}  // namespace
