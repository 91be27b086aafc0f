// golden_test.cpp -- every stage of the frame against a committed reference
// picture: each bump mode in the view the program starts with, the overview
// without and with a target, and an oblique, rolled eye, each drawn by both
// renderers (which draw the same picture) in the real main window under
// llvmpipe, on a stopped clock with the light at a fixed place. The Windows
// build runs it too, under Wine (tests/windows), against the same references.
//
// A picture passes when at most kMaxOutside of its pixels differ from the
// reference by more than kTolerance in any channel. On a failure the picture,
// the reference and their difference (amplified) are written into the test's
// working folder, and the failure names them.
//
// With RELIEVO_WRITE_GOLDENS=1 (`make goldens`) the three-pass cases write
// their pictures as the new references instead of comparing; each two-unit
// case, which runs after its three-pass case, is still compared with them.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/frame_capture.h"

namespace {

using frame_capture::Picture;
using frame_capture::View;

// Half the program's window each way: the plane stands about 216 pixels high
// in the start view, and the camera model about half the overview's height.
constexpr int kWidth = 300;
constexpr int kHeight = 250;
// Rounding that another build of llvmpipe may do otherwise: a few levels, on
// a few pixels (an edge, the smoothed points): 0.005 %, 3 pixels of 75 000.
// (Here both renderers, on any number of threads, draw every stage exactly
// alike.) A point one pixel wider, the light marker's or the target's,
// changes 6 to 9 pixels.
constexpr int kTolerance = 3;
constexpr double kMaxOutside = 0.00005;

struct Stage {
    const char* name;  // also the reference's file name
    BumpMode mode;
    View view;
    float lightDegrees;
};

const Stage kStages[] = {
    {"heightmap_only", HeightMapOnly, View::START, 50},
    {"base_texture_only", BaseTextureOnly, View::START, 50},
    {"all", All, View::START, 50},
    {"overview", All, View::OVERVIEW, 45},
    {"overview_target", All, View::OVERVIEW_TARGET, 45},
    {"oblique_rolled", All, View::OBLIQUE, 50},
};

struct Case : Stage {
    int multitexture;
};

// Each stage with the three passes first, then with the two units.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Stage& stage : kStages) {
        for (int multitexture : {0, 1}) cases.push_back({stage, multitexture});
    }
    return cases;
}

std::string CaseName(const Case& c) {
    return std::string(c.name) + (c.multitexture ? "_two_units" : "_three_passes");
}
void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

std::string ReferencePath(const Case& c) {
    return std::string(RELIEVO_SOURCE_DIR) + "/tests/golden/references/" + c.name + ".png";
}

// The scratch folder is shared by the golden tests running in parallel: each
// copy of a picture goes in under a name of its own and is then renamed into
// place, so that no test reads a picture another one is still writing.
void CopyAssets() {
    for (const std::string name : {"basetex.bmp", "bump.bmp"}) {
        const std::string part = name + "." + std::to_string(getpid());
        std::filesystem::copy_file(std::string(RELIEVO_SOURCE_DIR) + "/assets/" + name, part,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(part, name);
    }
}

struct Comparison {
    long outside = 0;  // pixels off by more than kTolerance in some channel
    int worst = 0;     // the largest difference in any channel
};

Comparison Compare(const Picture& a, const Picture& b) {
    Comparison c;
    for (size_t p = 0; p < a.rgb.size(); p += 3) {
        int off = 0;
        for (int k = 0; k < 3; ++k) off = std::max(off, std::abs(a.rgb[p + k] - b.rgb[p + k]));
        c.worst = std::max(c.worst, off);
        c.outside += off > kTolerance;
    }
    return c;
}

// Each channel's difference times 16: whatever exceeds the tolerance shows.
Picture Amplified(const Picture& a, const Picture& b) {
    Picture d = a;
    for (size_t k = 0; k < a.rgb.size(); ++k) {
        d.rgb[k] = static_cast<unsigned char>(std::min(255, 16 * std::abs(a.rgb[k] - b.rgb[k])));
    }
    return d;
}

class Golden : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        CopyAssets();
        opened_ = frame_capture::Open(kWidth, kHeight);
    }
    static void TearDownTestSuite() {
        if (opened_) frame_capture::Close();
        opened_ = false;
    }
    static bool opened_;
};
bool Golden::opened_ = false;

TEST_P(Golden, MatchesTheReference) {
    ASSERT_TRUE(opened_)
        << "no main window: the golden tests need an X server (run them under xvfb-run)";
    const Case& c = GetParam();
    ASSERT_TRUE(!c.multitexture || multitextureAvailable)
        << "the driver offers no second texture unit";
    const Picture picture = frame_capture::Draw({c.mode, c.multitexture, c.view, c.lightDegrees});
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    const char* write = std::getenv("RELIEVO_WRITE_GOLDENS");
    if (write && *write && std::string(write) != "0" && !c.multitexture) {
        std::string error;
        ASSERT_TRUE(png_io::WritePng(ReferencePath(c), picture, png_io::Effort::Smallest, &error))
            << error;
        std::printf("wrote %s\n", ReferencePath(c).c_str());
        return;
    }

    Picture reference;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng(ReferencePath(c), &reference, &error))
        << "no reference " << ReferencePath(c) << " (" << error << "): run `make goldens`";
    ASSERT_EQ(reference.width, picture.width);
    ASSERT_EQ(reference.height, picture.height);
    const Comparison d = Compare(picture, reference);
    const long allowed = static_cast<long>(kMaxOutside * kWidth * kHeight);
    if (d.outside > allowed) {
        // Beside the test's other output; the thread count tells the two runs apart.
        const char* threads = std::getenv("LP_NUM_THREADS");
        const std::string stem =
            (std::filesystem::current_path() /
             (CaseName(c) + (threads ? std::string("_threads") + threads : std::string())))
                .string();
        png_io::WritePng(stem + ".png", picture);
        png_io::WritePng(stem + ".reference.png", reference);
        png_io::WritePng(stem + ".difference.png", Amplified(picture, reference));
        ADD_FAILURE() << d.outside << " pixels differ from the reference by more than "
                      << kTolerance << " levels (at most " << allowed << " may), by up to "
                      << d.worst << ".\n  picture:    " << stem << ".png\n  reference:  " << stem
                      << ".reference.png\n  difference: " << stem
                      << ".difference.png (each channel's difference times 16)";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Golden, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
