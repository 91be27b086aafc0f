// image_png_file_test.cpp -- WritePngFile in a folder of its own: the picture read back whole
// with nothing left beside it, and a name already taken (a file, a dangling link) refused and
// kept as it was, with no file left under the name the picture was written under; a write cut
// short refused with the encoder's reason. Built twice: with the Linux build's encoder (libpng)
// and with the Windows build's (stb_image_write). (F12's names and its failures in a folder
// that takes no file: tests/gl/render_picture_test.cpp.)
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/png_file.h"
#include "tests/support/png.h"

namespace {

namespace fs = std::filesystem;

class PngFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("png_file." + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

// 5 x 3 pixels, each channel its own value, rows bottom-up as glReadPixels gives them.
constexpr int kWidth = 5, kHeight = 3;
std::vector<unsigned char> Pixels() {
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = (unsigned char)(i * 7 + 1);
    return rgb;
}

TEST_F(PngFile, IsReadBackWholeTopRowFirstWithNothingLeftBeside) {
    const std::vector<unsigned char> rgb = Pixels();
    std::string error;
    ASSERT_TRUE(WritePngFile(Path("picture.png").c_str(), kWidth, kHeight, rgb.data(), &error))
        << error;
    EXPECT_EQ(Names(), std::vector<std::string>{"picture.png"});
    png_io::Picture read;
    ASSERT_TRUE(png_io::ReadPng(Path("picture.png"), &read, &error)) << error;
    ASSERT_EQ(read.width, kWidth);
    ASSERT_EQ(read.height, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int i = 0; i < kWidth * 3; ++i)
            EXPECT_EQ(read.rgb[y * kWidth * 3 + i], rgb[(kHeight - 1 - y) * kWidth * 3 + i])
                << "row " << y << " byte " << i;
}

// Past a file-size limit the picture cannot be written whole: the encoder's write fails, with
// the same reason whichever encoder the build has, and nothing is left in the folder.
TEST_F(PngFile, AWriteCutShortIsRefusedWithNothingLeftBeside_ErrorPath) {
    // Noise, which compresses to far more than the limit.
    std::vector<unsigned char> rgb(256 * 256 * 3);
    uint32_t state = 1;
    for (unsigned char& byte : rgb) {
        state = state * 1664525u + 1013904223u;
        byte = (unsigned char)(state >> 24);
    }
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const rlimit limit{4096, previous.rlim_max};
    void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);  // the write fails, as in the program
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string error;
    const bool written = WritePngFile(Path("picture.png").c_str(), 256, 256, rgb.data(), &error);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "Write Error");
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

struct Taken {
    const char* name;
    void (*make)(const std::string& path);
    bool (*kept)(const std::string& path);
};

const Taken kTaken[] = {
    {"File", [](const std::string& path) { std::ofstream(path) << "kept"; },
     [](const std::string& path) {
         std::ifstream in(path);
         return std::string(std::istreambuf_iterator<char>(in), {}) == "kept";
     }},
    {"DanglingLink", [](const std::string& path) { fs::create_symlink("elsewhere.png", path); },
     [](const std::string& path) {
         return fs::is_symlink(path) && fs::read_symlink(path) == "elsewhere.png" &&
                !fs::exists(fs::path(path).parent_path() / "elsewhere.png");
     }},
};

class PngFileTaken : public PngFile, public ::testing::WithParamInterface<Taken> {};

// The picture is written first and named last, so the name is refused at the naming: what has
// it is left as it was, and the written file goes.
TEST_P(PngFileTaken, IsRefusedKeptAsItWasAndNothingIsLeftBeside_ErrorPath) {
    const std::string path = Path("picture.png");
    GetParam().make(path);
    const std::vector<unsigned char> rgb = Pixels();
    std::string error;
    EXPECT_FALSE(WritePngFile(path.c_str(), kWidth, kHeight, rgb.data(), &error));
    EXPECT_EQ(error, "File exists");
    EXPECT_TRUE(GetParam().kept(path));
    EXPECT_EQ(Names(), std::vector<std::string>{"picture.png"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PngFileTaken, ::testing::ValuesIn(kTaken),
                         [](const ::testing::TestParamInfo<Taken>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
