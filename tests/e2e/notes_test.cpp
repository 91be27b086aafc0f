// notes_test.cpp -- what the real program says in its window and the keys a newcomer reaches
// for, driven with real X input: a start-up picture it cannot use is named in a note over the
// scene; F12 names its file for a few seconds, and the picture it saves holds no note; full
// screen says how to come back; F1 shows the controls table until F1 or Escape, and that
// Escape does not switch the display; Page Up and Page Down climb and descend as Insert and
// Delete do; the wheel walks forward and back, a unit a notch.
//
// A note is a box of one dark colour with light text (platform/ui/overlay.cpp), which the
// scene never shows in any number of pixels; the tests find the boxes by that colour and look
// at where they stand. Each test keeps its screenshots in its working directory.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/support/png.h"

namespace {

namespace fs = std::filesystem;

using e2e::layout::kClientHeight;
using e2e::layout::kClientWidth;
using e2e::layout::kMenuBar;

// A note's face, as the overlay paints it.
constexpr uint32_t kNoteFace = 0x262B33;
// Fewer face pixels than this anywhere: no note (a stray texel of the scene at most).
constexpr int kNoNote = 50;

// Where the pixels of a colour stand in a picture: how many, and their bounding box.
struct Found {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// The pixels of rows top .. height - 1 for which hit(x, y) holds.
template <typename Hit>
Found FindWhere(int width, int height, int top, Hit hit) {
    Found f;
    for (int y = top; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!hit(x, y)) continue;
            ++f.count;
            f.left = std::min(f.left, x);
            f.right = std::max(f.right, x);
            f.top = std::min(f.top, y);
            f.bottom = std::max(f.bottom, y);
        }
    return f;
}

template <typename PixelAt>
Found Find(int width, int height, uint32_t rgb, PixelAt pixel) {
    return FindWhere(width, height, 0, [&](int x, int y) { return pixel(x, y) == rgb; });
}

Found FindNotes(const e2e::Image& shot) {
    return Find(shot.width, shot.height, kNoteFace, [&](int x, int y) { return shot.Pixel(x, y); });
}

// A note at the bottom left of the client area: a box as wide as a line of text at least,
// a few pixels from the left and bottom edges.
bool NoteAtBottomLeft(const Found& f, int windowHeight) {
    return f.count > 2000 && f.left <= 12 && f.bottom >= windowHeight - 14 && f.Width() > 150;
}

// The program started in a run folder the test may prepare first, shown and holding the
// keyboard.
struct Running : e2e::Launched {
    ::testing::AssertionResult Start(std::function<void(const std::string&)> prepare = nullptr) {
        if (prepare) relievo.BeforeStart(prepare);
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
        if (!relievo.TakeFocus(window)) return ::testing::AssertionFailure() << "no focus";
        return ::testing::AssertionSuccess();
    }
    e2e::Image WaitFor(const std::function<bool(const e2e::Image&)>& done) {
        return relievo.WaitForScreen(window, done);
    }
    // Two more frames: what a key set off has been drawn by then.
    void TwoFrames() {
        if (relievo.WaitForFrame(window, 5000)) relievo.WaitForFrame(window, 5000);
    }
    void End() {
        relievo.Close(window);
        EXPECT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();
    }
};

// ---------------------------------------------------------------------------
// Notes
// ---------------------------------------------------------------------------

// Started where bump.bmp is missing, the window names it in a note at its bottom left, over
// the scene, while the log says why as before; with both pictures there, no note shows.
TEST(WindowNotes, AMissingPictureIsNamedInTheWindowAndNoNoteShowsWithBoth) {
    {
        Running run;
        ASSERT_TRUE(run.Start([](const std::string& folder) { fs::remove(folder + "/bump.bmp"); }));
        const e2e::Image shot = run.WaitFor(
            [&](const e2e::Image& s) { return NoteAtBottomLeft(FindNotes(s), s.height); });
        shot.WritePng("missing_bump.png");
        const Found note = FindNotes(shot);
        EXPECT_TRUE(NoteAtBottomLeft(note, shot.height))
            << note.count << " note pixels at " << note.left << ", " << note.top << " to "
            << note.right << ", " << note.bottom;
        EXPECT_GE(note.Height(), 40) << "the note holds its three lines";
        EXPECT_NE(run.relievo.ReadLog().find("Cannot use bump.bmp: not found."), std::string::npos);
        // A click on the note takes it away.
        run.relievo.Click(run.window, note.left + 20, note.top + 10);
        const e2e::Image after =
            run.WaitFor([&](const e2e::Image& s) { return FindNotes(s).count < kNoNote; });
        EXPECT_LT(FindNotes(after).count, kNoNote) << "the click left the note";
        run.End();
    }
    Running run;
    ASSERT_TRUE(run.Start());
    run.TwoFrames();
    const e2e::Image shot = run.relievo.Screenshot(run.window);
    shot.WritePng("both_pictures.png");
    EXPECT_LT(FindNotes(shot).count, kNoNote) << "a note with both pictures there";
    run.End();
}

// Where Bump.wri cannot be written (a folder took its name), standard error has one error line
// naming the folder and the reason, however many lines the log drops; the window says it too,
// for a while.
TEST(WindowNotes, ALogThatCannotBeWrittenGetsOneErrorLineAndANote) {
    Running run;
    ASSERT_TRUE(
        run.Start([](const std::string& folder) { fs::create_directory(folder + "/Bump.wri"); }));
    const e2e::Image shot =
        run.WaitFor([&](const e2e::Image& s) { return NoteAtBottomLeft(FindNotes(s), s.height); });
    shot.WritePng("log_note.png");
    EXPECT_TRUE(NoteAtBottomLeft(FindNotes(shot), shot.height)) << "no note for the log";
    run.End();
    std::vector<std::string> errors;
    for (const std::string& line : e2e::SplitLines(run.relievo.ReadStandardError()))
        if (line.rfind("relievo: ", 0) == 0) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u) << run.relievo.ReadStandardError();
    EXPECT_EQ(errors[0], "relievo: cannot write the log Bump.wri in " +
                             fs::canonical(run.relievo.Directory()).string() + ": Is a directory");
}

// F12 shows the saved file's name at the bottom left for a few seconds, drawn after the frame
// was read: a second F12 while the note shows saves a picture without it, where the screen
// has it; then the note goes by itself.
TEST(WindowNotes, F12NamesItsFileForAFewSecondsAndTheNextPictureHoldsNoNote) {
    Running run;
    ASSERT_TRUE(run.Start());
    auto saved = [&] {
        std::vector<std::string> names;
        for (const std::string& line : e2e::SplitLines(run.relievo.ReadLog()))
            if (line.rfind("Picture saved: ", 0) == 0)
                names.push_back(line.substr(15, line.find(' ', 15) - 15));
        return names;
    };
    run.relievo.Key("F12");
    e2e::Image screen =
        run.WaitFor([&](const e2e::Image& s) { return NoteAtBottomLeft(FindNotes(s), s.height); });
    screen.WritePng("f12_note.png");
    ASSERT_TRUE(NoteAtBottomLeft(FindNotes(screen), screen.height)) << "F12 showed no note";
    ASSERT_EQ(saved().size(), 1u);

    run.relievo.Key("F12");
    ASSERT_TRUE(e2e::WaitUntil([&] { return saved().size() == 2; })) << run.relievo.ReadLog();
    png_io::Picture png;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng(run.relievo.Directory() + "/" + saved()[1], &png, &error)) << error;
    ASSERT_EQ(png.width, kClientWidth);
    ASSERT_EQ(png.height, kClientHeight);
    const Found inPicture = Find(png.width, png.height, kNoteFace, [&](int x, int y) {
        const unsigned char* p = png.At(x, y);
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    });
    EXPECT_LT(inPicture.count, kNoNote) << "the note is in the saved picture";
    screen = run.relievo.Screenshot(run.window);
    EXPECT_TRUE(NoteAtBottomLeft(FindNotes(screen), screen.height))
        << "the second F12's note is not on the screen";

    screen = run.WaitFor([&](const e2e::Image& s) { return FindNotes(s).count < kNoNote; });
    screen.WritePng("f12_note_gone.png");
    EXPECT_LT(FindNotes(screen).count, kNoNote) << "F12's note stayed";
    run.End();
}

// Escape to full screen: "Escape: back to the window" at the bottom left of the screen for
// a few seconds, then nothing.
TEST(WindowNotes, FullScreenSaysHowToComeBackForAFewSeconds) {
    e2e::XServer x;
    ASSERT_TRUE(x.Start());
    e2e::WindowWatch watch(x);
    e2e::Program relievo(x);
    ASSERT_TRUE(relievo.Start());
    e2e::TopWindow window;
    window.id = watch.WaitForMapped();
    ASSERT_TRUE(window) << relievo.ReadStandardError();
    window = relievo.Refresh(window);
    ASSERT_TRUE(relievo.TakeFocus(window));
    relievo.Key("Escape");
    e2e::TopWindow full;
    full.id = watch.WaitForMapped(window.id);
    ASSERT_TRUE(full) << relievo.ReadStandardError();
    ASSERT_TRUE(relievo.WaitForSwitchDone());
    full = relievo.Refresh(full);
    ASSERT_EQ(full.width, e2e::kScreenWidth);
    e2e::Image shot = relievo.WaitForScreen(
        full, [&](const e2e::Image& s) { return NoteAtBottomLeft(FindNotes(s), s.height); });
    shot.WritePng("fullscreen_note.png");
    const Found note = FindNotes(shot);
    EXPECT_TRUE(NoteAtBottomLeft(note, shot.height))
        << note.count << " note pixels at " << note.left << ", " << note.top;
    EXPECT_LT(note.Height(), 30) << "one line";
    shot = relievo.WaitForScreen(full,
                                 [&](const e2e::Image& s) { return FindNotes(s).count < kNoNote; });
    EXPECT_LT(FindNotes(shot).count, kNoNote) << "the note stayed";
    relievo.Close(full);
    EXPECT_EQ(relievo.WaitForExit(), 0);
}

// ---------------------------------------------------------------------------
// Help
// ---------------------------------------------------------------------------

// A box in the middle of the client area, tall with the table's rows.
bool TableShown(const e2e::Image& shot) {
    const Found f = FindNotes(shot);
    const int middle = (kMenuBar + shot.height) / 2;
    return f.Width() > 400 && f.Height() > 250 && f.top < middle && f.bottom > middle &&
           std::abs((f.left + f.right) / 2 - shot.width / 2) <= 2;
}

// F1 shows the controls table over the scene, F1 takes it away; shown again, Escape takes it
// away and does nothing else (the window stays the windowed one); then Escape switches as ever.
TEST(Help, F1ShowsTheControlsTableUntilF1OrEscapeAndThatEscapeDoesNotSwitch) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.relievo.Key("F1");
    e2e::Image shot = run.WaitFor(TableShown);
    shot.WritePng("help_shown.png");
    ASSERT_TRUE(TableShown(shot)) << "F1 showed no table";
    run.relievo.Key("F1");
    shot = run.WaitFor([](const e2e::Image& s) { return FindNotes(s).count < kNoNote; });
    EXPECT_LT(FindNotes(shot).count, kNoNote) << "a second F1 left the table";

    // With the workbench's panel open the table is too tall for the part the panel leaves: it
    // takes the whole width, over the panel, all of it inside the window.
    run.relievo.Key("F2");
    run.TwoFrames();
    run.relievo.Key("F1");
    shot = run.WaitFor(TableShown);
    shot.WritePng("help_with_panel.png");
    ASSERT_TRUE(TableShown(shot)) << "F1 with the panel open";
    EXPECT_LE(FindNotes(shot).bottom, shot.height - 8) << "the table runs off the window";
    run.relievo.Key("F1");
    run.relievo.Key("F2");
    shot = run.WaitFor([](const e2e::Image& s) { return FindNotes(s).count < kNoNote; });

    run.relievo.Key("F1");
    shot = run.WaitFor(TableShown);
    ASSERT_TRUE(TableShown(shot));
    run.relievo.Key("Escape");
    shot = run.WaitFor([](const e2e::Image& s) { return FindNotes(s).count < kNoNote; });
    shot.WritePng("help_escaped.png");
    EXPECT_LT(FindNotes(shot).count, kNoNote) << "Escape left the table";
    run.TwoFrames();
    EXPECT_EQ(run.relievo.ReadLog().find("Changing Display Mode"), std::string::npos)
        << "Escape that took the table away also switched the display";
    EXPECT_EQ(run.relievo.Refresh(run.window).width, run.window.width);

    run.relievo.Key("Escape");
    EXPECT_TRUE(e2e::WaitUntil([&] {
        return run.relievo.ReadLog().find("Changing Display Mode") != std::string::npos;
    })) << "Escape with no table did not switch";
    ASSERT_TRUE(run.relievo.WaitForSwitchDone());
    run.relievo.Close(run.relievo.WaitForWindow("Relievo"));
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// ---------------------------------------------------------------------------
// Keys and the wheel
// ---------------------------------------------------------------------------

// The plane on the screen: the box of its pixels, everything that is not the black
// background in the client area (the yellow light stands inside it in the start view).
Found Plane(const e2e::Image& shot) {
    return FindWhere(shot.width, shot.height, kMenuBar, [&](int x, int y) {
        const uint32_t p = shot.Pixel(x, y);
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 30;
    });
}

// Held until the plane has moved up or down by 20 pixels on the screen: which way it went
// (+1 down, -1 up), 0 when it did not move.
int HoldUntilThePlaneMoves(Running& run, const char* key) {
    const Found before = Plane(run.relievo.Screenshot(run.window));
    run.relievo.KeyDown(key);
    const e2e::Image shot =
        run.WaitFor([&](const e2e::Image& s) { return std::abs(Plane(s).top - before.top) >= 20; });
    run.relievo.KeyUp(key);
    const int moved = Plane(shot).top - before.top;
    return moved >= 20 ? 1 : moved <= -20 ? -1 : 0;
}

// Page Up climbs as Insert does (the plane moves the same way on the screen) and Page Down
// descends as Delete does, the other way. Each climb is followed by a descent, so that the eye
// stays near its start and the plane on the screen however far a loaded machine lets a held
// key carry it.
TEST(Steering, PageUpAndPageDownClimbAndDescendAsInsertAndDeleteDo) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.TwoFrames();
    const int insert = HoldUntilThePlaneMoves(run, "Insert");
    ASSERT_NE(insert, 0) << "Insert did not climb";
    EXPECT_EQ(HoldUntilThePlaneMoves(run, "Next"), -insert) << "Page Down did not descend";
    EXPECT_EQ(HoldUntilThePlaneMoves(run, "Prior"), insert) << "Page Up did not climb";
    EXPECT_EQ(HoldUntilThePlaneMoves(run, "Delete"), -insert) << "Delete did not descend";
    run.End();
}

// Two notches of the wheel away from the user walk the eye 2 units toward the plane, from 10
// to 8: the plane looks 10/8 as wide; two notches back bring it to its width again.
TEST(Steering, TheWheelWalksForwardAndBackAUnitANotch) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.TwoFrames();
    const int start = Plane(run.relievo.Screenshot(run.window)).Width();
    ASSERT_GT(start, 200);
    run.relievo.MoveTo(run.window, 40, 100);  // over the scene, left of the plane
    auto turn = [&](int button, int expected) {
        for (int notch = 0; notch < 2; ++notch) run.relievo.Click(run.window, 40, 100, button);
        return Plane(run.WaitFor([&](const e2e::Image& s) {
                   return std::abs(Plane(s).Width() - expected) <= 3;
               }))
            .Width();
    };
    const int nearer = turn(4, start * 10 / 8);
    run.relievo.Screenshot(run.window).WritePng("wheel_forward.png");
    EXPECT_NEAR(nearer, start * 10.0 / 8.0, 3.0) << "from " << start << " pixels wide";
    EXPECT_NEAR(turn(5, start), start, 3.0) << "two notches back";
    run.End();
}

}  // namespace
