// menu_screen.h -- reading the program's menu bar and popups off a screenshot, the way a
// user reads them: the bar's titles are the dark clusters of its text, an open popup is the
// near-white box below a title, its items are its rows of dark text, and a check mark is
// dark text at the popup's right edge.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e::menus {

constexpr int kBar = layout::kMenuBar;  // the menu bar's height in pixels
// The bar's titles, left to right: File, Bump, View (the workbench's), Help.
constexpr size_t kTitleCount = 4;
enum TitleIndex { kFile = 0, kBump = 1, kView = 2, kHelp = 3 };
constexpr int kPollMs = kDefaultTimeoutMs;  // how long a screen may take to change, at most

inline int Luminance(uint32_t rgb) {
    return (int)(((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11) / 100;
}
inline bool Dark(uint32_t rgb) { return Luminance(rgb) < 100; }  // text, not gray text or lines
inline bool White(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) >= 240 && ((rgb >> 8) & 0xFF) >= 240 && (rgb & 0xFF) >= 240;
}

struct Span {
    int first, last;  // inclusive
    int Middle() const { return (first + last) / 2; }
};

// Runs of indices where the predicate holds, joined across gaps shorter than minGap.
inline std::vector<Span> Runs(int begin, int end, int minGap, const std::function<bool(int)>& on) {
    std::vector<Span> runs;
    for (int i = begin; i < end; ++i) {
        if (!on(i)) continue;
        if (!runs.empty() && i - runs.back().last < minGap) runs.back().last = i;
        else runs.push_back({i, i});
    }
    return runs;
}

// The bar's titles ("File", "Bump", "Help") as columns of dark text.
inline std::vector<Span> Titles(const Image& shot) {
    return Runs(0, shot.width, 10, [&](int x) {  // letters stand up to 6 px apart, titles 19
        for (int y = 3; y < kBar - 3; ++y)
            if (Dark(shot.Pixel(x, y))) return true;
        return false;
    });
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // the white inside, right and bottom exclusive
    bool Valid() const { return right - left > 40 && bottom - top > 20; }
};

// The open popup under a title: the white area around a point just below the bar.
inline Box Popup(const Image& shot, int x) {
    Box box;
    const int y = kBar + 3;  // in the popup's top padding, above its first item
    if (x < 0 || x >= shot.width || !White(shot.Pixel(x, y))) return box;
    box.left = x;
    while (box.left > 0 && White(shot.Pixel(box.left - 1, y))) --box.left;
    box.right = x;
    while (box.right < shot.width && White(shot.Pixel(box.right, y))) ++box.right;
    box.top = kBar;
    box.bottom = y;
    const int column = box.left + 2;  // in the left padding, beside the items
    while (box.bottom < shot.height && White(shot.Pixel(column, box.bottom))) ++box.bottom;
    return box;
}

// The popup's items, as rows of dark text.
inline std::vector<Span> Items(const Image& shot, const Box& box) {
    return Runs(box.top, box.bottom, 3, [&](int y) {
        for (int x = box.left; x < box.right; ++x)
            if (Dark(shot.Pixel(x, y))) return true;
        return false;
    });
}

// A check mark: dark pixels in the item's row within the popup's rightmost columns,
// where the marks stand (past every label, inside the popup's right padding).
inline bool Checked(const Image& shot, const Box& box, const Span& item) {
    for (int y = item.first; y <= item.last; ++y)
        for (int x = box.right - 24; x < box.right - 4; ++x)
            if (Dark(shot.Pixel(x, y))) return true;
    return false;
}

// Screenshots until the condition holds or the time is up; the last one.
inline Image WaitForScreen(Program& relievo, const TopWindow& window,
                           const std::function<bool(const Image&)>& done) {
    return relievo.WaitForScreen(window, done, kPollMs);
}

}  // namespace e2e::menus
