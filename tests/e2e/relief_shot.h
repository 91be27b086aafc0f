// relief_shot.h -- what a screenshot of the running program shows of the relief, for the tests
// that check the plane is carved: the relief test, and the starts in a per-user folder.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"

namespace e2e {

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

inline bool Yellow(int r, int g, int b) { return r >= 200 && g >= 200 && b <= 100; }

inline ReliefShot MeasureRelief(const e2e::Image& shot) {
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

// Bump > Only HeightMap, by the menu's mnemonics, in the focused window: true once the plane
// is grey, as the relief alone makes it.
inline bool ShowTheReliefAlone(Program& relievo, const TopWindow& window) {
    relievo.Key("b", {kAlt});
    const Image opened = menus::WaitForScreen(relievo, window, [](const Image& s) {
        const std::vector<menus::Span> titles = menus::Titles(s);
        return titles.size() >= 2 && menus::Popup(s, titles[1].Middle()).Valid();
    });
    if (menus::Titles(opened).size() < 2 ||
        !menus::Popup(opened, menus::Titles(opened)[1].Middle()).Valid())
        return false;
    relievo.Key("m");
    const Image grey = menus::WaitForScreen(relievo, window, [](const Image& s) {
        const ReliefShot r = MeasureRelief(s);
        return r.plane && r.grey > 0.95;
    });
    return MeasureRelief(grey).grey > 0.95;
}

}  // namespace e2e
