// workbench_panel_test.cpp -- the workbench's panel as a user sees it in the real program: a
// click on a section's heading folds that section alone (the headings below it move up and
// stay), and a second click unfolds it; F12 with the panel open saves the frame without the
// panel, the picture looked at where the panel stands on the screen.
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/menu_screen.h"
#include "tests/support/png.h"

namespace {

using e2e::layout::kMenuBar;
using e2e::layout::kPanelFace;
using e2e::layout::kPanelWidth;
using e2e::menus::Span;

// The panel's headings: bars of the light style's blue over the face, lighter
// as they stand (pale), under the pointer or pressed (deeper).
bool HeadingBlue(uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return b >= 230 && r >= 50 && r <= 200 && g >= r + 10 && b >= g + 10;
}

// The sections the README lists, each under its heading: Parameters, Passes, Per-pixel
// reference, Frame times, Pictures.
constexpr size_t kSections = 5;

// The panel's headings on the screen, top to bottom: runs of rows in which most of the panel's
// columns are heading blue (a slider's grab or a check mark is that blue too, but narrow).
std::vector<Span> Headings(const e2e::Image& shot) {
    const int left = shot.width - kPanelWidth;
    return e2e::menus::Runs(kMenuBar, shot.height, 2, [&](int y) {
        int blue = 0;
        for (int x = left; x < shot.width; ++x) blue += HeadingBlue(shot.Pixel(x, y));
        return blue * 10 >= kPanelWidth * 6;
    });
}

// Two headings one right under the other: nothing of a section between them, only the
// spacing between two rows.
bool Stacked(const Span& upper, const Span& lower) { return lower.first - upper.last <= 10; }

// No text in the panel below the heading: the last section folded.
bool NothingBelow(const e2e::Image& shot, const Span& heading) {
    for (int y = heading.last + 1; y < shot.height; ++y)
        for (int x = shot.width - kPanelWidth; x < shot.width; ++x)
            if (e2e::menus::Dark(shot.Pixel(x, y))) return false;
    return true;
}

// The program started, shown, holding the keyboard, with the panel open.
struct Running : e2e::Launched {
    ::testing::AssertionResult Start() {
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
        if (!relievo.TakeFocus(window)) return ::testing::AssertionFailure() << "no focus";
        relievo.Key("F2");
        const e2e::Image shot = relievo.WaitForScreen(
            window, [](const e2e::Image& s) { return Headings(s).size() >= 3; });
        if (Headings(shot).size() < 3)
            return ::testing::AssertionFailure()
                   << "F2 showed " << Headings(shot).size() << " headings";
        return ::testing::AssertionSuccess();
    }
    void ClickHeading(const Span& heading) {
        relievo.Click(window, window.width - kPanelWidth + 60, heading.Middle());
    }
};

// Each heading, clicked from the top down, folds its section: the next heading moves up right
// under it, none of those below goes; with every section folded the five headings stand one
// under another. A folded section clicked again opens between its heading and the next.
TEST(PanelHeadings, AClickFoldsItsOwnSectionAloneAndASecondOneUnfoldsIt) {
    Running run;
    ASSERT_TRUE(run.Start());
    e2e::Image shot = run.relievo.Screenshot(run.window);
    std::vector<Span> headings = Headings(shot);
    shot.WritePng(run.relievo.FilePath("panel_unfolded.png"));
    ASSERT_FALSE(Stacked(headings[0], headings[1])) << "Parameters shows no rows";

    for (size_t k = 0; k < kSections; ++k) {
        SCOPED_TRACE("heading " + std::to_string(k));
        const size_t shown = headings.size();
        run.ClickHeading(headings[k]);
        // Folded: the headings down to this one stacked, the next (if any) right under it.
        auto folded = [&](const e2e::Image& s) {
            const std::vector<Span> now = Headings(s);
            const size_t stacked = std::min(k + 2, kSections);
            if (now.size() < stacked) return false;
            for (size_t i = 0; i + 1 < stacked; ++i)
                if (!Stacked(now[i], now[i + 1])) return false;
            return k + 1 < kSections || NothingBelow(s, now.back());
        };
        shot = run.relievo.WaitForScreen(run.window, folded);
        headings = Headings(shot);
        ASSERT_TRUE(folded(shot)) << headings.size() << " headings shown after the click, " << shown
                                  << " before";
        EXPECT_GE(headings.size(), shown) << "a heading below the folded section went";
    }
    shot.WritePng(run.relievo.FilePath("panel_folded.png"));
    EXPECT_EQ(headings.size(), kSections);

    // Passes unfolded again: its rows open under it, the others stay folded.
    run.ClickHeading(headings[1]);
    auto passesOpen = [](const e2e::Image& s) {
        const std::vector<Span> now = Headings(s);
        return now.size() == kSections && Stacked(now[0], now[1]) && !Stacked(now[1], now[2]) &&
               Stacked(now[2], now[3]) && Stacked(now[3], now[4]);
    };
    shot = run.relievo.WaitForScreen(run.window, passesOpen);
    shot.WritePng(run.relievo.FilePath("panel_passes.png"));
    headings = Headings(shot);
    ASSERT_TRUE(passesOpen(shot)) << headings.size() << " headings";
    EXPECT_GT(headings[2].first - headings[1].last, 3 * (headings[1].last - headings[1].first))
        << "the Passes section's rows (a check box and the stages) are not shown";
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// F12 with the panel open: the picture is the frame as the renderers drew it, without the
// panel. The plane of the start view is centred in the window, so where the panel stands on
// the screen the picture shows the plane's right part, then the black background at the
// window's right edge; of the panel's light grey face and blue headings, nothing.
TEST(PanelPicture, F12WithThePanelOpenSavesTheFrameWithoutThePanel) {
    Running run;
    ASSERT_TRUE(run.Start());
    const size_t before = e2e::SplitLines(run.relievo.ReadLog()).size();
    run.relievo.Key("F12");
    std::string name;
    e2e::WaitUntil([&] {
        const std::vector<std::string> lines = e2e::SplitLines(run.relievo.ReadLog());
        for (size_t i = before; i < lines.size() && name.empty(); ++i)
            if (lines[i].rfind("Picture saved: ", 0) == 0)
                name = lines[i].substr(15, lines[i].find(' ', 15) - 15);
        return !name.empty();
    });
    ASSERT_FALSE(name.empty()) << "no picture saved:\n" << run.relievo.ReadLog();
    const e2e::Image screen = run.relievo.Screenshot(run.window);
    screen.WritePng(run.relievo.FilePath("screen.png"));

    png_io::Picture png;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng(run.relievo.Directory() + "/" + name, &png, &error)) << error;
    ASSERT_EQ(png.width, e2e::layout::kClientWidth);
    ASSERT_EQ(png.height, e2e::layout::kClientHeight);
    auto pixel = [&](int x, int y) {
        const unsigned char* p = &png.rgb[(static_cast<size_t>(y) * png.width + x) * 3];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    };
    // Where the panel stands on the screen.
    const int left = png.width - kPanelWidth;
    int face = 0, blue = 0, black = 0, edge = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = left; x < png.width; ++x) {
            const uint32_t p = pixel(x, y);
            face += p == kPanelFace;
            blue += HeadingBlue(p);
            if (x >= png.width - 40 && y >= png.height / 4 && y < png.height * 3 / 4)
                ++edge, black += p == 0;
        }
    EXPECT_LT(face, 100) << "the panel's face is in the picture";
    EXPECT_LT(blue, kPanelWidth) << "the panel's headings are in the picture";
    EXPECT_GT(black * 10, edge * 9) << "the background at the window's right edge is not black";
    // The panel is on the screen meanwhile, where the picture shows the frame.
    int onScreen = 0;
    for (int y = kMenuBar; y < screen.height; ++y)
        for (int x = screen.width - kPanelWidth; x < screen.width; ++x)
            onScreen += screen.Pixel(x, y) == kPanelFace;
    EXPECT_GT(onScreen, kPanelWidth * 100) << "the panel is not open";
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

}  // namespace
