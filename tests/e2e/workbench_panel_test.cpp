// workbench_panel_test.cpp -- the workbench's panel as a user sees it in the real program: a
// click on a section's heading folds that section alone (the headings below it move up and
// stay), and a second click unfolds it; F12 with the panel open saves the scene beside the
// panel, without it; the scene is drawn beside the panel in its own aspect; a renderer that
// grays rows leaves every row where it was; the panel's edge drags it wider, within limits;
// a change of the workbench's shows a note that stays with the panel closed, stays out of F12's
// picture and goes with "Back to the demo".
#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/menu_screen.h"
#include "tests/support/png.h"

namespace {

using e2e::layout::kClientHeight;
using e2e::layout::kClientWidth;
using e2e::layout::kMenuBar;
using e2e::layout::kNoteFace;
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

// F12, and the picture's name and size ("(600x481)") as the log's line has them once it is
// saved; empty when no picture was saved.
struct Saved {
    std::string name, size;
};
Saved SavePicture(Running& run) {
    const size_t before = e2e::SplitLines(run.relievo.ReadLog()).size();
    run.relievo.Key("F12");
    Saved saved;
    e2e::WaitUntil([&] {
        const std::vector<std::string> lines = e2e::SplitLines(run.relievo.ReadLog());
        for (size_t i = before; i < lines.size() && saved.name.empty(); ++i)
            if (lines[i].rfind("Picture saved: ", 0) == 0) {
                saved.name = lines[i].substr(15, lines[i].find(' ', 15) - 15);
                saved.size = lines[i].substr(lines[i].rfind('('));
            }
        return !saved.name.empty();
    });
    return saved;
}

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

// F12 with the panel open: the picture is the scene as the renderers drew it beside the panel,
// the part of the client area the panel leaves; of the panel's light grey face and blue
// headings, nothing.
TEST(PanelPicture, F12WithThePanelOpenSavesTheFrameWithoutThePanel) {
    Running run;
    ASSERT_TRUE(run.Start());
    const std::string name = SavePicture(run).name;
    ASSERT_FALSE(name.empty()) << "no picture saved:\n" << run.relievo.ReadLog();
    const e2e::Image screen = run.relievo.Screenshot(run.window);
    screen.WritePng(run.relievo.FilePath("screen.png"));

    png_io::Picture png;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng(run.relievo.Directory() + "/" + name, &png, &error)) << error;
    ASSERT_EQ(png.width, kClientWidth - kPanelWidth);
    ASSERT_EQ(png.height, kClientHeight);
    int face = 0, blue = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const unsigned char* p = &png.rgb[(static_cast<size_t>(y) * png.width + x) * 3];
            const uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
            face += rgb == kPanelFace;
            blue += HeadingBlue(rgb);
        }
    EXPECT_LT(face, 100) << "the panel's face is in the picture";
    EXPECT_LT(blue, kPanelWidth) << "the panel's headings are in the picture";
    // The panel is on the screen meanwhile, where the picture shows the frame.
    int onScreen = 0;
    for (int y = kMenuBar; y < screen.height; ++y)
        for (int x = screen.width - kPanelWidth; x < screen.width; ++x)
            onScreen += screen.Pixel(x, y) == kPanelFace;
    EXPECT_GT(onScreen, kPanelWidth * 100) << "the panel is not open";
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// ---------------------------------------------------------------------------
// The scene beside the panel
// ---------------------------------------------------------------------------

// A radio button's mark and a check box's tick: the light style's blue.
constexpr uint32_t kMarkBlue = 0x4296FA;

// The scene's part of the window with the panel at its first width: from the left edge to the
// panel's.
constexpr int kSceneRight = kClientWidth - kPanelWidth;

bool Lit(uint32_t rgb) { return e2e::menus::Luminance(rgb) > 24; }  // the plane, not the black

// The plane across a row and down a column of the scene's part: its first and last lit pixels;
// {-1, -1} when none is.
Span Across(const e2e::Image& shot, int y, int right) {
    const std::vector<Span> runs =
        e2e::menus::Runs(0, right, right, [&](int x) { return Lit(shot.Pixel(x, y)); });
    return runs.empty() ? Span{-1, -1} : runs.front();
}
Span Down(const e2e::Image& shot, int x) {
    const std::vector<Span> runs = e2e::menus::Runs(kMenuBar, shot.height, shot.height,
                                                    [&](int y) { return Lit(shot.Pixel(x, y)); });
    return runs.empty() ? Span{-1, -1} : runs.front();
}

// With the panel open the scene is drawn in the part of the window the panel leaves, in that
// part's aspect. Walked back until the whole plane stands in that part (black on either side),
// the plane is centred in it, square as it is, and no part of it is under the panel.
TEST(PanelBeside, TheSceneIsDrawnInThePartThePanelLeavesInThatPartsAspect) {
    Running run;
    ASSERT_TRUE(run.Start());
    const int middle = kMenuBar + kClientHeight / 2;
    auto whole = [&](const e2e::Image& s) {
        const Span across = Across(s, middle, kSceneRight);
        return across.first > 2 && across.last < kSceneRight - 3 && across.last - across.first > 40;
    };
    run.relievo.KeyDown("Down");
    run.relievo.WaitForScreen(run.window, whole);
    run.relievo.KeyUp("Down");
    ASSERT_TRUE(run.relievo.WaitForFrame(run.window));  // drawn with the eye standing
    const e2e::Image shot = run.relievo.Screenshot(run.window);
    shot.WritePng(run.relievo.FilePath("beside.png"));
    ASSERT_TRUE(whole(shot)) << "the whole plane never stood in the scene's part";
    const Span across = Across(shot, middle, kSceneRight);
    const Span down = Down(shot, across.Middle());
    EXPECT_NEAR(across.Middle(), kSceneRight / 2, 3) << "the plane is not centred beside the panel";
    EXPECT_NEAR(down.Middle(), middle, 3);
    EXPECT_NEAR(across.last - across.first, down.last - down.first, 3)
        << "the square plane is drawn " << across.last - across.first + 1 << " wide and "
        << down.last - down.first + 1 << " high";
    int face = 0;
    for (int y = kMenuBar + 30; y < shot.height; ++y)
        face += shot.Pixel(kSceneRight + 3, y) == kPanelFace;
    EXPECT_GT(face, (shot.height - kMenuBar - 30) * 8 / 10) << "the panel is not beside the scene";
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// Runs of the controls' white faces (the radio buttons, the check boxes, the sliders) with
// their marks down the column through the radio buttons' and check boxes' middles, between two
// rows.
std::vector<Span> ControlsDown(const e2e::Image& shot, int from, int to) {
    const int x = kSceneRight + 8 + 9;  // the panel's padding, then half a box
    // The mark's edge blends with the face around it: gaps of a few rows are joined, and a sliver
    // of a ring (not a control's height) is left out.
    std::vector<Span> runs = e2e::menus::Runs(from, to, 4, [&](int y) {
        const uint32_t rgb = shot.Pixel(x, y);
        return rgb == 0xFFFFFF || rgb == kMarkBlue;
    });
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [](const Span& run) { return run.last - run.first < 8; }),
               runs.end());
    return runs;
}

// Choosing per-pixel lighting, which leaves the emboss rows nothing to do, grays them where
// they stand: every heading stays where it was, so the next click lands where the user aimed.
TEST(PanelLayout, PerPixelLightingGraysTheEmbossRowsWhereTheyStand) {
    Running run;
    ASSERT_TRUE(run.Start());
    const e2e::Image before = run.relievo.Screenshot(run.window);
    // The sections down to "Per-pixel reference" show; the rest are below the window's edge.
    const std::vector<Span> headings = Headings(before);
    ASSERT_GE(headings.size(), 3u);
    // The renderers under "Per-pixel reference": Emboss, Per-pixel lighting, Difference.
    const int end = headings.size() > 3 ? headings[3].first : before.height;
    const std::vector<Span> renderers = ControlsDown(before, headings[2].last + 1, end);
    ASSERT_GE(renderers.size(), 3u);
    const int x = kSceneRight + 8 + 9, y = renderers[1].Middle();
    run.relievo.Click(run.window, x, y);
    // The choice made: the button's mark (the light style's solid blue, not the paler blue of a
    // button under the pointer) where it was pressed, or the headings moved.
    auto chosen = [&](const e2e::Image& s) {
        return s.Pixel(x, y) == kMarkBlue || Headings(s).size() != headings.size() ||
               Headings(s)[2].first != headings[2].first;
    };
    run.relievo.WaitForScreen(run.window, chosen);
    // The rows follow the choice at the panel's next frame.
    ASSERT_TRUE(run.relievo.WaitForFrame(run.window));
    const e2e::Image after = run.relievo.Screenshot(run.window);
    after.WritePng(run.relievo.FilePath("per_pixel.png"));
    ASSERT_TRUE(chosen(after)) << "Per-pixel lighting was not chosen";
    const std::vector<Span> now = Headings(after);
    ASSERT_EQ(now.size(), headings.size()) << "a heading came into view or went";
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i].first, headings[i].first) << "heading " << i << " moved";
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// The left edge of the panel: its face just inside, the scene just outside.
bool PanelLeftAt(const e2e::Image& shot, int left) {
    const int y = kMenuBar + kClientHeight / 2;
    return shot.Pixel(left + 3, y) == kPanelFace && shot.Pixel(left - 3, y) != kPanelFace;
}

// The panel's left edge, dragged, widens it; the scene keeps the part left to it (F12's picture
// has that part's size). Dragged past its limit, the panel stops where the scene keeps 120
// pixels.
TEST(PanelWidth, DraggingTheLeftEdgeWidensThePanelAndTheSceneKeepsTheRest) {
    Running run;
    ASSERT_TRUE(run.Start());
    const int y = kMenuBar + kClientHeight / 2;
    ASSERT_TRUE(PanelLeftAt(run.relievo.Screenshot(run.window), kSceneRight));
    run.relievo.Drag(run.window, kSceneRight + 2, y, kSceneRight - 98, y);
    e2e::Image shot = run.relievo.WaitForScreen(
        run.window, [](const e2e::Image& s) { return PanelLeftAt(s, kSceneRight - 100); });
    shot.WritePng(run.relievo.FilePath("wider.png"));
    ASSERT_TRUE(PanelLeftAt(shot, kSceneRight - 100)) << "the panel did not widen by 100 pixels";
    EXPECT_EQ(SavePicture(run).size,
              "(" + std::to_string(kSceneRight - 100) + "x" + std::to_string(kClientHeight) + ")");

    run.relievo.Drag(run.window, kSceneRight - 98, y, 10, y);
    shot = run.relievo.WaitForScreen(run.window,
                                     [](const e2e::Image& s) { return PanelLeftAt(s, 120); });
    shot.WritePng(run.relievo.FilePath("widest.png"));
    ASSERT_TRUE(PanelLeftAt(shot, 120)) << "the panel did not stop where the scene keeps 120";
    EXPECT_EQ(SavePicture(run).size, "(120x" + std::to_string(kClientHeight) + ")");
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// A note in the scene's part of the window: a box of the notes' face, a line of text wide at
// least, at the bottom left (the only note this program shows here).
int NoteFacePixels(const e2e::Image& shot, int right) {
    int face = 0;
    for (int y = kMenuBar; y < shot.height; ++y)
        for (int x = 0; x < right; ++x) face += shot.Pixel(x, y) == kNoteFace;
    return face;
}
bool NoteShown(const e2e::Image& shot) { return NoteFacePixels(shot, kSceneRight) > 2000; }

// A change of the workbench's (the light paused) shows the note; it stays with the panel
// closed, and F12's picture has none of it; "Back to the demo" takes it away.
TEST(DemoNote, AChangeShowsTheNoteEvenClosedNeverInF12sPictureAndBackToTheDemoEndsIt) {
    Running run;
    ASSERT_TRUE(run.Start());
    e2e::Image shot = run.relievo.Screenshot(run.window);
    EXPECT_FALSE(NoteShown(shot)) << "a note before any change";
    const std::vector<Span> headings = Headings(shot);
    ASSERT_GE(headings.size(), 2u);
    // Under "Parameters": four sliders, then "Pause the light".
    const std::vector<Span> controls = ControlsDown(shot, headings[0].last + 1, headings[1].first);
    ASSERT_GE(controls.size(), 5u);
    run.relievo.Click(run.window, kSceneRight + 8 + 9, controls[4].Middle());
    shot = run.relievo.WaitForScreen(run.window, NoteShown);
    shot.WritePng(run.relievo.FilePath("note_open.png"));
    ASSERT_TRUE(NoteShown(shot)) << "no note after the light was paused";

    run.relievo.Key("F2");
    auto closedWithNote = [](const e2e::Image& s) {
        return NoteShown(s) && s.Pixel(kSceneRight + 3, kMenuBar + kClientHeight / 2) != kPanelFace;
    };
    shot = run.relievo.WaitForScreen(run.window, closedWithNote);
    shot.WritePng(run.relievo.FilePath("note_closed.png"));
    ASSERT_TRUE(closedWithNote(shot)) << "the note went with the panel";
    const std::string name = SavePicture(run).name;
    png_io::Picture png;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng(run.relievo.Directory() + "/" + name, &png, &error)) << error;
    int face = 0;
    for (size_t i = 0; i + 2 < png.rgb.size(); i += 3)
        face += (static_cast<uint32_t>(png.rgb[i]) << 16 | png.rgb[i + 1] << 8 | png.rgb[i + 2]) ==
                kNoteFace;
    EXPECT_LT(face, 50) << "the note is in F12's picture";

    run.relievo.Key("F2");
    shot = run.relievo.WaitForScreen(run.window, [](const e2e::Image& s) {
        return s.Pixel(kSceneRight + 3, kMenuBar + kClientHeight / 2) == kPanelFace;
    });
    // "Back to the demo": the button above the first heading, down a column in its left
    // padding (its text's edge may touch the column: gaps shorter than 8 rows are joined).
    const int column = kSceneRight + 10;
    const std::vector<Span> button =
        e2e::menus::Runs(kMenuBar + 19, Headings(shot)[0].first, 8,
                         [&](int y) { return HeadingBlue(shot.Pixel(column, y)); });
    ASSERT_EQ(button.size(), 1u) << "no button above the first heading";
    run.relievo.Click(run.window, column, button[0].Middle());
    shot = run.relievo.WaitForScreen(run.window, [](const e2e::Image& s) { return !NoteShown(s); });
    EXPECT_FALSE(NoteShown(shot)) << "the note stayed after Back to the demo";
    run.relievo.Key("F2");
    shot = run.relievo.WaitForScreen(run.window, [](const e2e::Image& s) {
        return !NoteShown(s) &&
               s.Pixel(kSceneRight + 3, kMenuBar + kClientHeight / 2) != kPanelFace;
    });
    shot.WritePng(run.relievo.FilePath("note_gone.png"));
    EXPECT_FALSE(NoteShown(shot)) << "the note came back with the panel closed";
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

}  // namespace
