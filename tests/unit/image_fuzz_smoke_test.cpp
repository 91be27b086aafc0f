// image_fuzz_smoke_test.cpp -- the fuzz target run over its seed corpus and
// over what the fuzzer learned (every input it once failed on among them),
// built with AddressSanitizer and UndefinedBehaviorSanitizer: a short run of
// the fuzzer's checks in the suite.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

TEST_F(FuzzSmoke, EverySeedLoadsAndPassesTheTarget) {
    const std::vector<std::string> seeds = FilesIn(kFuzzDir + "/corpus/bitmap_image");
    ASSERT_GE(seeds.size(), 10u);
    for (const std::string& path : seeds) {
        BitmapImage image;
        EXPECT_EQ(image.Load(path.c_str()), 1) << path;
        const std::vector<uint8_t> bytes = ReadFile(path);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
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
