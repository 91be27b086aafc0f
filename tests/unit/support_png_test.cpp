// support_png_test.cpp -- the tests' and tools' PNG files (tests/support/png.h): a picture
// read back as written at either effort, a file of the name replaced, the committed pictures
// written again to the same bytes at the smallest effort, and broken or missing files
// refused with an empty picture.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/png.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 7 x 5 pixels, rows top-down, each byte its own value: a row or channel out of place shows.
png_io::Picture Ramp() {
    png_io::Picture p;
    p.width = 7;
    p.height = 5;
    for (int i = 0; i < p.width * p.height * 3; ++i) p.rgb.push_back((unsigned char)(i * 11 + 3));
    return p;
}

class PngEffort : public ::testing::TestWithParam<png_io::Effort> {};

// Written over a file already there (a tool writes its pictures again), and read back whole.
// A file an effort: the suite runs the two cases at once in the same folder.
TEST_P(PngEffort, ReplacesTheFileAndIsReadBackPixelForPixel) {
    const std::string path =
        GetParam() == png_io::Effort::Smallest ? "ramp_smallest.png" : "ramp_fastest.png";
    std::ofstream(path) << "an older file";
    const png_io::Picture written = Ramp();
    std::string error;
    ASSERT_TRUE(png_io::WritePng(path, written, GetParam(), &error)) << error;
    png_io::Picture read;
    ASSERT_TRUE(png_io::ReadPng(path, &read, &error)) << error;
    EXPECT_EQ(read.width, written.width);
    EXPECT_EQ(read.height, written.height);
    EXPECT_EQ(read.rgb, written.rgb);
}

INSTANTIATE_TEST_SUITE_P(Efforts, PngEffort,
                         ::testing::Values(png_io::Effort::Smallest, png_io::Effort::Fastest),
                         [](const ::testing::TestParamInfo<png_io::Effort>& info) {
                             return std::string(info.param == png_io::Effort::Smallest ? "Smallest"
                                                                                       : "Fastest");
                         });

// `make screenshots` and `make goldens` write the committed pictures again: at the smallest
// effort the same pixels give the same bytes, so a run that draws the same frames leaves the
// tree as it was.
TEST(PngCommitted, EachCommittedPictureWrittenAgainHasTheSameBytes) {
    const fs::path root(RELIEVO_SOURCE_DIR);
    int pictures = 0;
    for (const char* folder : {"tests/golden/references", "tools/screenshots/pictures"}) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            if (entry.path().extension() != ".png") continue;
            ++pictures;
            SCOPED_TRACE(entry.path().string());
            png_io::Picture picture;
            std::string error;
            ASSERT_TRUE(png_io::ReadPng(entry.path().string(), &picture, &error)) << error;
            ASSERT_TRUE(png_io::WritePng("again.png", picture, png_io::Effort::Smallest, &error))
                << error;
            EXPECT_TRUE(Bytes("again.png") == Bytes(entry.path()))
                << Bytes("again.png").size() << " bytes against " << Bytes(entry.path()).size();
        }
    }
    EXPECT_GE(pictures, 10);
}

TEST(PngRefused, ACutFileAMissingOneAndNoPictureAreRefused_ErrorPath) {
    std::string error;
    ASSERT_TRUE(png_io::WritePng("whole.png", Ramp(), png_io::Effort::Smallest, &error)) << error;
    const std::string whole = Bytes("whole.png");
    std::ofstream("cut.png", std::ios::binary) << whole.substr(0, whole.size() - 20);
    for (const char* path : {"cut.png", "missing.png"}) {
        SCOPED_TRACE(path);
        png_io::Picture picture = Ramp();
        error.clear();
        EXPECT_FALSE(png_io::ReadPng(path, &picture, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(picture.width, 0);
        EXPECT_EQ(picture.height, 0);
        EXPECT_TRUE(picture.rgb.empty());
    }
    error.clear();
    EXPECT_FALSE(png_io::WritePng("none.png", png_io::Picture(), png_io::Effort::Smallest, &error));
    EXPECT_EQ(error, "no picture");
    EXPECT_FALSE(fs::exists("none.png"));
}

}  // namespace
