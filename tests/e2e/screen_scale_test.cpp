// screen_scale_test.cpp -- the menu bar, its popups, the About box and the workbench's panel at
// the screen's resolution, in the real program: the X resource Xft.dpi when the server's
// resources set it, else the screen's size in pixels over its size in millimetres (Xvfb's
// -dpi), in quarter steps from 96 dpi, so that a screen of about 96 dpi (Xvfb's own 100) draws
// everything as it is and one of 192 draws it twice as large.
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/menu_screen.h"

// X11 last: its macros (None, Bool, ...) would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using e2e::menus::Span;

// The bar's face: the light style's menu bar grey, across the top of the window.
constexpr uint32_t kBarFace = 0xDBDBDB;

// The bar's height on the screen: the rows from the top whose pixels near the window's right
// edge, past every title, are the bar's face.
int BarHeight(const e2e::Image& shot) {
    int rows = 0;
    while (rows < shot.height && shot.Pixel(shot.width - 4, rows) == kBarFace) ++rows;
    return rows;
}

// The bar's titles' text: how many rows of it, the tallest letter's.
int TitleTextRows(const e2e::Image& shot, int bar) {
    const std::vector<Span> rows = e2e::menus::Runs(0, bar, bar, [&](int y) {
        for (int x = 0; x < shot.width / 2; ++x)
            if (e2e::menus::Dark(shot.Pixel(x, y))) return true;
        return false;
    });
    return rows.empty() ? 0 : rows.front().last - rows.front().first + 1;
}

// Sets the server's resources (the root window's RESOURCE_MANAGER, as xrdb does) before the
// program connects.
void SetResources(Display* display, const std::string& resources) {
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(display, False);
}

struct Case {
    const char* name;
    const char* what;
    int serverDpi;          // Xvfb's -dpi; 0: its own (100)
    const char* resources;  // the server's resources; null: none
    int bar;                // the bar's height the program draws, in pixels
    int width;              // the main window's, 600 at 96 dpi
};

// At 96 dpi the bar is 19 pixels high and the window 600 wide; at twice the resolution, twice
// that.
const Case cases[] = {
    {"Xvfb100", "Xvfb's own 100 dpi", 0, nullptr, 19, 600},
    {"Server192", "a server of 192 dpi", 192, nullptr, 38, 1200},
    {"Xft192", "Xft.dpi 192 on Xvfb's own", 0, "Xft.dpi:\t192\n", 38, 1200},
    {"Xft144AmongOthers", "Xft.dpi 144 among other resources", 0,
     "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 29, 900},
    {"Xft96OnServer192", "Xft.dpi 96 on a server of 192", 192, "Xft.dpi:\t96\n", 19, 600},
};

class ScreenScale : public ::testing::TestWithParam<Case> {};

// The bar's height follows the screen's resolution, and so do its text (a font rasterised at the
// larger size, its letters as many times taller) and the window, so that what the UI draws in
// it fits as at 96 dpi.
TEST_P(ScreenScale, TheMenuBarAndItsTextFollowTheScreensResolution) {
    const Case& c = GetParam();
    e2e::XServer x;
    // A screen that holds the window whole at twice its size (screenshots are of the window).
    ASSERT_TRUE(x.Start(1920, 1200, 24, c.serverDpi)) << x.Error();
    if (c.resources) SetResources(x.display(), c.resources);
    e2e::Program relievo(x);
    ASSERT_TRUE(relievo.Start());
    const e2e::TopWindow window = relievo.WaitForWindow("Relievo");
    ASSERT_TRUE(window) << relievo.ReadStandardError();
    const e2e::Image shot =
        relievo.WaitForScreen(window, [&](const e2e::Image& s) { return BarHeight(s) == c.bar; });
    shot.WritePng(relievo.FilePath("bar.png"));
    EXPECT_EQ(BarHeight(shot), c.bar) << c.what;
    EXPECT_EQ(window.width, c.width) << c.what;
    // The capital letters of "File", "Bump", "View", "Help" (and the p's descender): 12 of the
    // bar's 19 rows at 96 dpi, at the same share of its height at any other.
    const int text = TitleTextRows(shot, c.bar);
    EXPECT_NEAR(text * 19.0 / c.bar, 12.0, 1.5) << c.what << ": " << text << " rows of text";
    relievo.Close(window);
    EXPECT_EQ(relievo.WaitForExit(), 0);
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

INSTANTIATE_TEST_SUITE_P(Resolutions, ScreenScale, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
