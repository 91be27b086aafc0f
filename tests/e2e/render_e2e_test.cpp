// render_e2e_test.cpp -- the real program draws: the frame rate in the title,
// the embossed plane with the yellow light marker on screen, the arrow keys
// moving the eye, and the view keys of the window procedure.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/e2e/harness.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a screenshot shows below the menu bar.
struct PictureStats {
    double black = 0;      // share of pixels that are background (all channels < 8)
    double meanLuma = 0;   // 0..255
    double lumaSpread = 0;  // standard deviation of the luma
    int yellow = 0;        // pixels of the light marker's yellow
    int greyish = 0;       // pixels whose channels lie within 6 of each other
    double meanGrey = 0;   // mean luma of those
    double edges = 0;      // mean |luma step| between neighbours on the plane: relief shows here
    int pixels = 0;
};

constexpr int MENU_BAR_MARGIN = 40;  // rows skipped at the top: frame, caption, menu bar

PictureStats Measure(const e2e::Image& image) {
    PictureStats s;
    double sum = 0, sumSquares = 0;
    long steps = 0;
    for (int y = MENU_BAR_MARGIN; y < image.height; ++y) {
        double previous = -1;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.Pixel(x, y);
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
            const bool onPlane = r >= 8 || g >= 8 || b >= 8;
            if (onPlane && previous >= 0) {
                s.edges += std::abs(luma - previous);
                ++steps;
            }
            previous = onPlane ? luma : -1;
            sum += luma;
            sumSquares += luma * luma;
            s.black += r < 8 && g < 8 && b < 8;
            s.yellow += r >= 230 && g >= 230 && b <= 80;
            const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
            if (hi - lo <= 6 && hi >= 8) {
                ++s.greyish;
                s.meanGrey += luma;
            }
            ++s.pixels;
        }
    }
    s.black /= s.pixels;
    if (steps) s.edges /= steps;
    if (s.greyish) s.meanGrey /= s.greyish;
    s.meanLuma = sum / s.pixels;
    s.lumaSpread = std::sqrt(std::max(0.0, sumSquares / s.pixels - s.meanLuma * s.meanLuma));
    return s;
}

// Where the plane lies in the picture, whatever the light does: on rows at
// 30, 50 and 70 % of the picture's height, the first and last column that is
// neither background nor the marker's yellow (-1 when the row has none).
struct PlaneOutline {
    int left[3], right[3];
    int Centre(int row) const { return (left[row] + right[row]) / 2; }
};

PlaneOutline Outline(const e2e::Image& image) {
    PlaneOutline o;
    const double rows[3] = {0.3, 0.5, 0.7};
    for (int k = 0; k < 3; ++k) {
        const int y = MENU_BAR_MARGIN + static_cast<int>(rows[k] * (image.height - MENU_BAR_MARGIN));
        o.left[k] = o.right[k] = -1;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.Pixel(x, y);
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if ((r < 8 && g < 8 && b < 8) || (r >= 230 && g >= 230 && b <= 80)) continue;
            if (o.left[k] < 0) o.left[k] = x;
            o.right[k] = x;
        }
    }
    return o;
}

// Equal to within a few pixels: the light marker may still touch an edge.
::testing::AssertionResult SameOutline(const PlaneOutline& a, const PlaneOutline& b) {
    for (int k = 0; k < 3; ++k) {
        if (std::abs(a.left[k] - b.left[k]) > 4 || std::abs(a.right[k] - b.right[k]) > 4) {
            return ::testing::AssertionFailure()
                   << "row " << k << ": " << a.left[k] << ".." << a.right[k] << " against "
                   << b.left[k] << ".." << b.right[k];
        }
    }
    return ::testing::AssertionSuccess();
}

class RenderE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Start()) << x_.Error();
        started_ = Clock::now();
        ASSERT_TRUE(relievo_.Start());
        window_ = relievo_.WaitForWindow("Relievo");
        ASSERT_TRUE(window_) << "no window; standard error:\n" << relievo_.ReadStandardError();
    }
    void TearDown() override {
        if (window_) relievo_.Close(window_);
        EXPECT_EQ(relievo_.WaitForExit(), 0) << relievo_.ReadStandardError();
    }

    // Lets the program draw for a while, then takes the window's picture.
    PictureStats ShotAfter(int ms) {
        e2e::SleepMs(ms);
        return Measure(relievo_.Screenshot(window_));
    }

    PlaneOutline OutlineAfter(int ms) {
        e2e::SleepMs(ms);
        return Outline(relievo_.Screenshot(window_));
    }

    void Hold(const char* key, int ms) {
        relievo_.KeyDown(key);
        e2e::SleepMs(ms);
        relievo_.KeyUp(key);
    }

    e2e::XServer x_;
    e2e::Program relievo_{x_};
    e2e::TopWindow window_;
    Clock::time_point started_;
};

TEST_F(RenderE2e, TitleShowsTheFrameRateWithinTwoSecondsOfStart) {
    const Clock::time_point deadline = started_ + std::chrono::milliseconds(2000);
    std::string title;
    int fps = 0;
    while (Clock::now() < deadline) {
        title = relievo_.Refresh(window_).title;
        char tail = 0;
        if (std::sscanf(title.c_str(), "Relievo [%d fps%c", &fps, &tail) == 2 && tail == ']') break;
        fps = 0;
        e2e::SleepMs(25);
    }
    EXPECT_GT(fps, 0) << "title: \"" << title << "\"";
}

TEST_F(RenderE2e, ScreenshotShowsTheEmbossedPlaneAndTheYellowMarker) {
    const PictureStats s = ShotAfter(600);
    EXPECT_LT(s.black, 0.6) << "the plane fills much of the window";
    EXPECT_GT(s.meanLuma, 30.0) << "not black";
    EXPECT_GT(s.lumaSpread, 12.0) << "not a flat grey";
    EXPECT_LT(s.greyish, 0.1 * s.pixels * (1.0 - s.black)) << "coloured, not grey";
    EXPECT_GE(s.yellow, 4) << "the light marker";
}

// Up walks forward at 10 units a second: half a second takes the eye from
// 10 to about 5 units from the plane, which then fills the whole view.
TEST_F(RenderE2e, HoldingUpBringsThePlaneNearer) {
    relievo_.Focus(window_);
    const PictureStats before = ShotAfter(400);
    relievo_.KeyDown("Up");
    e2e::SleepMs(500);
    relievo_.KeyUp("Up");
    const PictureStats after = ShotAfter(200);
    EXPECT_GT(before.black, 0.2) << "at the start the plane leaves a black border";
    EXPECT_LT(after.black, before.black / 4) << "before " << before.black << ", after " << after.black;
}

// T aims the eye at the centre of the plane; O levels it along -z again
// where the eye stands. After a step to the right the plane lies left of the
// picture's centre; T brings its centre back near the middle; O undoes that.
TEST_F(RenderE2e, TAimsAtTheCentreAndOLevelsTheViewAgain) {
    relievo_.Focus(window_);
    const int middle = window_.width / 2;
    const PlaneOutline start = OutlineAfter(400);
    EXPECT_NEAR(start.Centre(1), middle, 8) << "the plane starts centred";
    Hold("Right", 200);
    const PlaneOutline stepped = OutlineAfter(200);
    EXPECT_LT(stepped.Centre(1), middle - 40) << "the step to the right moves the plane left";
    relievo_.Key("t");
    const PlaneOutline aimed = OutlineAfter(200);
    EXPECT_NEAR(aimed.Centre(1), middle, 40) << "T turns the eye to the centre";
    EXPECT_GT(aimed.Centre(1), stepped.Centre(1) + 40);
    relievo_.Key("o");
    EXPECT_TRUE(SameOutline(OutlineAfter(200), stepped)) << "O levels the view along -z";
}

// Space shows the overview from the fixed observer; space again gives back
// the eye's own view, as it was.
TEST_F(RenderE2e, SpaceTogglesTheOverviewAndBack) {
    relievo_.Focus(window_);
    const PlaneOutline eye = OutlineAfter(400);
    relievo_.Key("space");
    const PlaneOutline overview = OutlineAfter(200);
    EXPECT_FALSE(SameOutline(overview, eye)) << "the overview looks otherwise";
    relievo_.Key("space");
    EXPECT_TRUE(SameOutline(OutlineAfter(200), eye));
}

// R returns to the constructed state: the overview off and the eye at the
// origin, in the plane itself, so nothing of the plane is seen.
TEST_F(RenderE2e, RResetsTheOverviewAndPutsTheEyeInThePlane) {
    relievo_.Focus(window_);
    relievo_.Key("space");
    EXPECT_LT(ShotAfter(300).black, 0.9) << "the overview shows the plane";
    relievo_.Key("r");
    EXPECT_GT(ShotAfter(200).black, 0.99);
}

// A left-button drag turns the view 0.3 degree a pixel and the scene follows
// the pointer: 60 pixels to the right turn it by 18 degrees, about 130 pixels
// of the picture.
TEST_F(RenderE2e, DragToTheRightTurnsTheSceneAfterThePointer) {
    const int middle = window_.width / 2;
    const PlaneOutline start = OutlineAfter(400);
    relievo_.Drag(window_, middle, window_.height / 2, middle + 60, window_.height / 2);
    const PlaneOutline turned = OutlineAfter(300);
    EXPECT_GT(turned.Centre(1), start.Centre(1) + 60)
        << start.Centre(1) << " -> " << turned.Centre(1);
}

// The Bump menu, by its mnemonics: Only Height&Map shows the grey relief
// alone, Only Base &Texture the lit colours without it, &All both again.
TEST_F(RenderE2e, BumpMenuModesChangeThePicture) {
    relievo_.Focus(window_);
    const PictureStats all = ShotAfter(400);
    relievo_.Key("b", {e2e::kAlt});
    e2e::SleepMs(150);
    relievo_.Key("m");
    const PictureStats relief = ShotAfter(300);
    const double plane = relief.pixels * (1.0 - relief.black);
    EXPECT_GT(relief.greyish, 0.9 * plane) << "HeightMapOnly is grey";
    EXPECT_NEAR(relief.meanGrey, 128, 12) << "around mid-grey";
    relievo_.Key("b", {e2e::kAlt});
    e2e::SleepMs(150);
    relievo_.Key("t");
    const PictureStats base = ShotAfter(300);
    relievo_.Key("b", {e2e::kAlt});
    e2e::SleepMs(150);
    relievo_.Key("a");
    const PictureStats again = ShotAfter(300);
    EXPECT_LT(base.greyish, 0.1 * plane) << "BaseTextureOnly shows the colours";
    // The relief adds its highlights and shadows along the bricks' edges
    // (about 12 % more step between neighbouring pixels here); without it
    // the picture is smoother.
    EXPECT_GT(all.edges, 1.05 * base.edges) << "All " << all.edges << ", base " << base.edges;
    EXPECT_GT(again.edges, 1.05 * base.edges) << "All again " << again.edges;
    EXPECT_LT(again.greyish, 0.1 * plane) << "All is coloured again";
}

}  // namespace
