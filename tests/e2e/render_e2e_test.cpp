// render_e2e_test.cpp -- the real program draws: the frame rate in the title,
// the embossed plane with the yellow light marker on screen, the arrow keys
// moving the eye, and the view keys of the window procedure.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"

// Xlib last: its macros (None, Bool) would clash with GoogleTest's names.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

// What a screenshot shows below the menu bar.
struct PictureStats {
    double black = 0;       // share of pixels that are background (all channels < 8)
    double meanLuma = 0;    // 0..255
    double lumaSpread = 0;  // standard deviation of the luma
    int yellow = 0;         // pixels of the light marker's yellow
    int greyish = 0;        // pixels whose channels lie within 6 of each other
    double meanGrey = 0;    // mean luma of those
    double edges = 0;       // mean |luma step| between neighbours on the plane: relief shows here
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
        const int y =
            MENU_BAR_MARGIN + static_cast<int>(rows[k] * (image.height - MENU_BAR_MARGIN));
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
        ASSERT_TRUE(run_.Start());
        shown_ = Clock::now();
    }
    void TearDown() override {
        if (window_) relievo_.Close(window_);
        EXPECT_EQ(relievo_.WaitForExit(), 0) << relievo_.ReadStandardError();
    }

    // The picture of a frame drawn from now on.
    e2e::Image Frame() {
        EXPECT_TRUE(relievo_.WaitForFrame(window_)) << "no frames";
        return relievo_.Screenshot(window_);
    }

    // Screenshots until the condition holds for the picture's measures (or the time is up).
    PictureStats ShotWhen(const std::function<bool(const PictureStats&)>& done) {
        return Measure(relievo_.WaitForScreen(
            window_, [&](const e2e::Image& shot) { return done(Measure(shot)); }));
    }
    PlaneOutline OutlineWhen(const std::function<bool(const PlaneOutline&)>& done) {
        return Outline(relievo_.WaitForScreen(
            window_, [&](const e2e::Image& shot) { return done(Outline(shot)); }));
    }

    // Chooses an item of the Bump menu by its mnemonic, as a user does: Alt+B opens the
    // popup, the letter chooses, the popup closes.
    void ChooseBump(const char* mnemonic) {
        using namespace e2e::menus;
        const std::vector<Span> titles =
            Titles(WaitForScreen(relievo_, window_, [](const e2e::Image& shot) {
                return Titles(shot).size() == kTitleCount;
            }));
        ASSERT_EQ(titles.size(), kTitleCount);
        const int x = titles[kBump].first;
        relievo_.Key("b", {e2e::kAlt});
        ASSERT_TRUE(Popup(WaitForScreen(relievo_, window_,
                                        [&](const e2e::Image& i) { return Popup(i, x).Valid(); }),
                          x)
                        .Valid())
            << "Alt+B opened no popup";
        relievo_.Key(mnemonic);
        ASSERT_FALSE(Popup(WaitForScreen(relievo_, window_,
                                         [&](const e2e::Image& i) { return !Popup(i, x).Valid(); }),
                           x)
                         .Valid());
    }

    e2e::Launched run_;
    e2e::XServer& x_ = run_.x;
    e2e::Program& relievo_ = run_.relievo;
    e2e::TopWindow& window_ = run_.window;
    Clock::time_point shown_;  // when the window was found
};

TEST_F(RenderE2e, TitleShowsTheFrameRateOnceFramesRun) {
    // The first rate update comes after a second of frames; the deadline, from when the window
    // showed, is generous.
    const Clock::time_point deadline = shown_ + std::chrono::milliseconds(e2e::kDefaultTimeoutMs);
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
    const PictureStats s = Measure(Frame());
    EXPECT_LT(s.black, 0.6) << "the plane fills much of the window";
    EXPECT_GT(s.meanLuma, 30.0) << "not black";
    EXPECT_GT(s.lumaSpread, 12.0) << "not a flat grey";
    EXPECT_LT(s.greyish, 0.1 * s.pixels * (1.0 - s.black)) << "coloured, not grey";
    EXPECT_GE(s.yellow, 4) << "the light marker";
}

// Up walks forward at 10 units a second: from 10 units away the plane comes nearer until
// it fills the whole view.
TEST_F(RenderE2e, HoldingUpBringsThePlaneNearer) {
    ASSERT_TRUE(relievo_.TakeFocus(window_));
    const PictureStats before = Measure(Frame());
    EXPECT_GT(before.black, 0.2) << "at the start the plane leaves a black border";
    relievo_.KeyDown("Up");
    const PictureStats after =
        ShotWhen([&](const PictureStats& s) { return s.black < before.black / 4; });
    relievo_.KeyUp("Up");
    EXPECT_LT(after.black, before.black / 4)
        << "before " << before.black << ", after " << after.black;
}

// T aims the eye at the centre of the plane; O levels it along -z again
// where the eye stands. After a step to the right the plane lies left of the
// picture's centre; T brings its centre back near the middle; O undoes that.
TEST_F(RenderE2e, TAimsAtTheCentreAndOLevelsTheViewAgain) {
    ASSERT_TRUE(relievo_.TakeFocus(window_));
    const int middle = window_.width / 2;
    const PlaneOutline start = Outline(Frame());
    EXPECT_NEAR(start.Centre(1), middle, 8) << "the plane starts centred";
    relievo_.KeyDown("Right");
    OutlineWhen([&](const PlaneOutline& o) { return o.Centre(1) < middle - 60; });
    relievo_.KeyUp("Right");
    Frame();  // the frame that saw the key go up has drawn: the eye stands still now
    const PlaneOutline stepped = Outline(Frame());
    EXPECT_LT(stepped.Centre(1), middle - 40) << "the step to the right moves the plane left";
    relievo_.Key("t");
    const PlaneOutline aimed =
        OutlineWhen([&](const PlaneOutline& o) { return std::abs(o.Centre(1) - middle) < 40; });
    EXPECT_NEAR(aimed.Centre(1), middle, 40) << "T turns the eye to the centre";
    EXPECT_GT(aimed.Centre(1), stepped.Centre(1) + 40);
    relievo_.Key("o");
    EXPECT_TRUE(SameOutline(
        OutlineWhen([&](const PlaneOutline& o) { return (bool)SameOutline(o, stepped); }), stepped))
        << "O levels the view along -z";
}

// Space shows the overview from the fixed observer; space again gives back
// the eye's own view, as it was.
TEST_F(RenderE2e, SpaceTogglesTheOverviewAndBack) {
    ASSERT_TRUE(relievo_.TakeFocus(window_));
    const PlaneOutline eye = Outline(Frame());
    relievo_.Key("space");
    const PlaneOutline overview =
        OutlineWhen([&](const PlaneOutline& o) { return !SameOutline(o, eye); });
    EXPECT_FALSE(SameOutline(overview, eye)) << "the overview looks otherwise";
    relievo_.Key("space");
    EXPECT_TRUE(SameOutline(
        OutlineWhen([&](const PlaneOutline& o) { return (bool)SameOutline(o, eye); }), eye));
}

// R returns to the constructed state: the overview off and the eye at the
// origin, in the plane itself, so nothing of the plane is seen.
TEST_F(RenderE2e, RResetsTheOverviewAndPutsTheEyeInThePlane) {
    ASSERT_TRUE(relievo_.TakeFocus(window_));
    relievo_.Key("space");
    const double overview = ShotWhen([](const PictureStats& s) { return s.black < 0.9; }).black;
    EXPECT_LT(overview, 0.9) << "the overview shows the plane";
    relievo_.Key("r");
    EXPECT_GT(ShotWhen([](const PictureStats& s) { return s.black > 0.99; }).black, 0.99);
}

// A left-button drag turns the view 0.3 degree a pixel and the scene follows
// the pointer: 60 pixels to the right turn it by 18 degrees, about 130 pixels
// of the picture.
TEST_F(RenderE2e, DragToTheRightTurnsTheSceneAfterThePointer) {
    const int middle = window_.width / 2;
    const PlaneOutline start = Outline(Frame());
    relievo_.Drag(window_, middle, window_.height / 2, middle + 60, window_.height / 2);
    const PlaneOutline turned =
        OutlineWhen([&](const PlaneOutline& o) { return o.Centre(1) > start.Centre(1) + 60; });
    EXPECT_GT(turned.Centre(1), start.Centre(1) + 60)
        << start.Centre(1) << " -> " << turned.Centre(1);
}

// The Bump menu, by its mnemonics: Only Height&Map shows the grey relief
// alone, Only Base &Texture the lit colours without it, &All both again.
TEST_F(RenderE2e, BumpMenuModesChangeThePicture) {
    ASSERT_TRUE(relievo_.TakeFocus(window_));
    const PictureStats all = Measure(Frame());
    const double plane = all.pixels * (1.0 - all.black);
    ChooseBump("m");
    const PictureStats relief =
        ShotWhen([&](const PictureStats& s) { return s.greyish > 0.9 * plane; });
    EXPECT_GT(relief.greyish, 0.9 * plane) << "HeightMapOnly is grey";
    EXPECT_NEAR(relief.meanGrey, 128, 12) << "around mid-grey";
    ChooseBump("t");
    const PictureStats base =
        ShotWhen([&](const PictureStats& s) { return s.greyish < 0.1 * plane; });
    ChooseBump("a");
    const PictureStats again =
        ShotWhen([&](const PictureStats& s) { return s.edges > 1.05 * base.edges; });
    EXPECT_LT(base.greyish, 0.1 * plane) << "BaseTextureOnly shows the colours";
    // The relief adds its highlights and shadows along the bricks' edges
    // (about 12 % more step between neighbouring pixels here); without it
    // the picture is smoother.
    EXPECT_GT(all.edges, 1.05 * base.edges) << "All " << all.edges << ", base " << base.edges;
    EXPECT_GT(again.edges, 1.05 * base.edges) << "All again " << again.edges;
    EXPECT_LT(again.greyish, 0.1 * plane) << "All is coloured again";
}

// The processor time the process has used so far (all its threads), in clock ticks.
long ProcessorTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');  // the command name may hold blanks
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long utime = -1, stime = -1;
    for (int i = 3; fields >> field; ++i) {  // fields from the state (3) on
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// While another window has the keyboard the program is inactive: it draws no frame and
// sleeps in the message loop, using no processor time; given the keyboard back it draws
// again.
TEST_F(RenderE2e, NoFramesAndNoProcessorTimeWhileAnotherWindowHasTheFocus) {
    ASSERT_TRUE(relievo_.TakeFocus(window_));
    ASSERT_TRUE(relievo_.WaitForFrame(window_));

    Display* display = x_.display();
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 700, 100, 200,
                                             200, 0, 0, 0xFFFFFF);
    XMapWindow(display, other);
    XSync(display, False);
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    XSync(display, False);

    // The frames stop once the program has seen the focus go (SDL passes it on 200 ms
    // after it sees it): a picture that stays the same for half a second.
    const auto deadline = Clock::now() + std::chrono::milliseconds(e2e::kDefaultTimeoutMs);
    bool still = false;
    while (!still && Clock::now() < deadline) {
        const e2e::Image before = relievo_.Screenshot(window_);
        e2e::SleepMs(500);
        still = relievo_.Screenshot(window_).rgb == before.rgb;
    }
    ASSERT_TRUE(still) << "the frames went on without the focus";

    // Two seconds inactive: the picture does not change, and the process (every thread of
    // it) uses next to no processor time: a few ticks of 10 ms at most, where drawing
    // takes all of a core and more.
    const e2e::Image inactive = relievo_.Screenshot(window_);
    const long ticks = ProcessorTicks(relievo_.Pid());
    ASSERT_GE(ticks, 0);
    e2e::SleepMs(2000);
    const long used = ProcessorTicks(relievo_.Pid()) - ticks;
    EXPECT_LE(used, 5) << "ticks of processor time in 2 s without the focus";
    EXPECT_TRUE(relievo_.Screenshot(window_).rgb == inactive.rgb) << "a frame was drawn";

    ASSERT_TRUE(relievo_.TakeFocus(window_)) << "no frames once the focus came back";
    XDestroyWindow(display, other);
    XSync(display, False);
}

}  // namespace
