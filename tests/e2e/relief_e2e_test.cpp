// relief_e2e_test.cpp -- the relief stands plainly off mid-grey in the running
// program: in Only HeightMap, in the view it starts with, over the middle of
// the plane, with the light on each side of the plane in turn.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a screenshot shows of the relief. The plane is what is neither the
// black background nor the light marker's yellow, below the menu bar; its
// middle is the central half of its width and of its height (the light, at
// 4 of the plane's 5 units from the centre, never stands over it).
struct ReliefShot {
    bool plane = false;       // a plane was found
    double grey = 0;          // share of the middle whose channels lie within 6 of each other
    double meanDistance = 0;  // mean |level - 128| over the middle
    double farShare = 0;      // share of the middle 16 or more levels from 128
    bool marker = false;      // the light marker was found
    double lightDegrees = 0;  // where it stands, seen from the plane's centre (0 right, 90 up)
};

bool Yellow(int r, int g, int b) { return r >= 200 && g >= 200 && b <= 100; }

ReliefShot Measure(const e2e::Image& shot) {
    ReliefShot s;
    int left = shot.width, right = -1, top = shot.height, bottom = -1;
    double markerX = 0, markerY = 0;
    int markerPixels = 0;
    for (int y = e2e::menus::kBar; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.Pixel(x, y);
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (Yellow(r, g, b)) {
                markerX += x, markerY += y, ++markerPixels;
                continue;
            }
            if (r < 8 && g < 8 && b < 8) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right - left < 100 || bottom - top < 100) return s;
    s.plane = true;
    const int x0 = left + (right - left) / 4, x1 = right - (right - left) / 4;
    const int y0 = top + (bottom - top) / 4, y1 = bottom - (bottom - top) / 4;
    long pixels = 0, greyPixels = 0, far = 0;
    double distance = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const uint32_t p = shot.Pixel(x, y);
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            greyPixels += std::max({r, g, b}) - std::min({r, g, b}) <= 6;
            const int d = std::abs((r + g + b) / 3 - 128);
            distance += d;
            far += d >= 16;
            ++pixels;
        }
    }
    s.grey = double(greyPixels) / pixels;
    s.meanDistance = distance / pixels;
    s.farShare = double(far) / pixels;
    if (markerPixels) {
        s.marker = true;
        const double dx = markerX / markerPixels - (left + right) / 2.0;
        const double dy = (top + bottom) / 2.0 - markerY / markerPixels;
        s.lightDegrees = std::atan2(dy, dx) * 180 / 3.14159265358979;
        if (s.lightDegrees < 0) s.lightDegrees += 360;
    }
    return s;
}

// The light circles once every 6 seconds: the test waits until it has seen
// the relief with the light in each quarter of its orbit (right, above, left,
// below the plane's centre), however slowly the machine draws.
constexpr int kOrbitDeadlineMs = 60000;

TEST(Relief, HeightMapOnlyStandsOffMidGreyWithTheLightOnEverySide) {
    e2e::Launched run;
    ASSERT_TRUE(run.Start());
    e2e::Program& relievo = run.relievo;
    const e2e::TopWindow window = run.window;
    relievo.Focus(window);

    // Bump > Only HeightMap, by the menu's mnemonics.
    relievo.Key("b", {e2e::kAlt});
    const e2e::Image opened = e2e::menus::WaitForScreen(relievo, window, [](const e2e::Image& s) {
        const std::vector<e2e::menus::Span> titles = e2e::menus::Titles(s);
        return titles.size() >= 2 && e2e::menus::Popup(s, titles[1].Middle()).Valid();
    });
    ASSERT_GE(e2e::menus::Titles(opened).size(), 2u);
    ASSERT_TRUE(e2e::menus::Popup(opened, e2e::menus::Titles(opened)[1].Middle()).Valid())
        << "the Bump menu did not open";
    relievo.Key("m");
    const e2e::Image grey = e2e::menus::WaitForScreen(relievo, window, [](const e2e::Image& s) {
        const ReliefShot r = Measure(s);
        return r.plane && r.grey > 0.95;
    });
    ASSERT_GT(Measure(grey).grey, 0.95) << "Only HeightMap did not turn the plane grey";

    ReliefShot quarters[4];
    bool seen[4] = {};
    int seenCount = 0, shots = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kOrbitDeadlineMs);
    while (seenCount < 4 && Clock::now() < deadline) {
        const e2e::Image shot = relievo.Screenshot(window);
        const ReliefShot r = Measure(shot);
        ++shots;
        if (!r.plane || !r.marker || r.grey < 0.95) continue;
        // Only shots with the light well inside a quarter count.
        const double within = std::fmod(r.lightDegrees + 45, 90);
        if (within < 15 || within > 75) continue;
        const int quarter = int((r.lightDegrees + 45) / 90) % 4;
        if (seen[quarter]) continue;
        seen[quarter] = true;
        quarters[quarter] = r;
        ++seenCount;
        shot.WritePng(relievo.FilePath("relief-light-" + std::to_string(quarter * 90) + ".png"));
    }
    ASSERT_EQ(seenCount, 4) << "the light was not seen on every side in " << shots
                            << " screenshots";
    for (const ReliefShot& r : quarters) {
        EXPECT_GE(r.meanDistance, 12.0) << "light at " << r.lightDegrees << " degrees";
        EXPECT_GE(r.farShare, 0.30) << "light at " << r.lightDegrees << " degrees";
        std::printf(
            "light at %3.0f degrees: mean distance from mid-grey %.2f levels, %.1f %% of the "
            "pixels 16 or more away\n",
            r.lightDegrees, r.meanDistance, 100 * r.farShare);
    }

    relievo.Close(window);
    EXPECT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();
}

}  // namespace
