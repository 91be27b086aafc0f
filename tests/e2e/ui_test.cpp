// ui_test.cpp -- the menus, accelerators and About box of the real program, used with
// real X input: File > Exit ends the program as the close box does (without
// "WM_CLOSE"), Alt+/ and Alt+? open the About box and its OK button closes it, the Bump
// menu shows its check on the chosen mode, a mnemonic typed right after a click on an item
// does no harm, Escape reaches the Fullscreen command and the menus work after going there
// and back, and a window that cannot be created gives the error box and a failure status.
//
// The screens are read the way a user reads them (tests/e2e/menu_screen.h).
// Screenshots are saved beside the test (its working directory).
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"

namespace {

constexpr uint32_t kDialogFace = 0xF0F0F0;    // the dialog's face colour
constexpr uint32_t kDefaultFrame = 0x0078D7;  // the default button's accent frame

using namespace e2e::menus;

int Count(const e2e::Image& shot, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) n += shot.Pixel(x, y) == rgb;
    return n;
}

// The bounding box of the pixels within area for which on holds.
Box Bounds(const e2e::Image& shot, const Box& area, const std::function<bool(uint32_t)>& on) {
    Box box{shot.width, shot.height, 0, 0};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (!on(shot.Pixel(x, y))) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

// The bounding box of the pixels of the colour.
Box Extent(const e2e::Image& shot, uint32_t rgb) {
    return Bounds(shot, {0, 0, shot.width, shot.height}, [rgb](uint32_t p) { return p == rgb; });
}

// The program started and showing its bar with its four titles.
struct Running : e2e::Launched {
    std::vector<Span> titles;

    ::testing::AssertionResult Start() {
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
        e2e::Image shot = WaitForScreen(
            relievo, window, [](const e2e::Image& s) { return Titles(s).size() == kTitleCount; });
        titles = Titles(shot);
        if (titles.size() != kTitleCount)
            return ::testing::AssertionFailure() << titles.size() << " menu titles on the bar";
        return ::testing::AssertionSuccess();
    }

    // Clicks the title and waits for its popup; an invalid box when none opened.
    Box OpenPopup(int title, e2e::Image* shot = nullptr) {
        relievo.Click(window, titles[title].Middle(), kBar / 2);
        const int x = titles[title].first;
        e2e::Image s = WaitForScreen(relievo, window, [&](const e2e::Image& i) {
            Box box = Popup(i, x);
            return box.Valid() && !Items(i, box).empty();
        });
        if (shot) *shot = s;
        return Popup(s, x);
    }
};

std::vector<std::string> LinesFrom(const std::string& log, const std::string& first) {
    std::vector<std::string> lines = e2e::SplitLines(log), tail;
    bool on = false;
    for (std::string line : lines) {
        on = on || line == first;
        if (!on) continue;
        for (char& c : line)
            if (c >= '0' && c <= '9') c = '#';  // handle values may differ between runs
        tail.push_back(line);
    }
    return tail;
}

bool Contains(const std::string& log, const std::string& line) {
    for (const std::string& l : e2e::SplitLines(log))
        if (l == line) return true;
    return false;
}

// ---------------------------------------------------------------------------

TEST(Menus, FileExitWithTheMouseEndsLikeTheCloseBoxWithoutWmClose) {
    Running closed;
    ASSERT_TRUE(closed.Start());
    closed.relievo.Close(closed.window);
    ASSERT_EQ(closed.relievo.WaitForExit(), 0);
    const std::vector<std::string> expected = LinesFrom(closed.relievo.ReadLog(), "WM_DESTROY");
    ASSERT_FALSE(expected.empty());

    Running exited;
    ASSERT_TRUE(exited.Start());
    e2e::Image shot;
    Box file = exited.OpenPopup(0, &shot);
    ASSERT_TRUE(file.Valid()) << "File did not open";
    std::vector<Span> items = Items(shot, file);
    ASSERT_EQ(items.size(), 2u) << "File shows Fullscreen and Exit";
    exited.relievo.Click(exited.window, file.left + 20, items[1].Middle());
    EXPECT_EQ(exited.relievo.WaitForExit(), 0) << exited.relievo.ReadStandardError();
    const std::string log = exited.relievo.ReadLog();
    EXPECT_FALSE(Contains(log, "WM_CLOSE"));
    EXPECT_EQ(LinesFrom(log, "WM_DESTROY"), expected);
}

TEST(Menus, BumpShowsItsCheckOnTheChosenModeAfterEachChoice) {
    Running run;
    ASSERT_TRUE(run.Start());
    const char* names[] = {"heightmap", "basetexture", "all"};
    // First as the program starts (All), then after each choice.
    for (int choice : {-1, 0, 1, 2, 0}) {
        if (choice >= 0) {
            e2e::Image shot;
            Box bump = run.OpenPopup(1, &shot);
            ASSERT_TRUE(bump.Valid());
            std::vector<Span> items = Items(shot, bump);
            ASSERT_GE(items.size(), 3u);
            run.relievo.Click(run.window, bump.left + 20, items[choice].Middle());
            WaitForScreen(run.relievo, run.window,
                          [&](const e2e::Image& s) { return !Popup(s, bump.left + 2).Valid(); });
        }
        e2e::Image shot;
        Box bump = run.OpenPopup(1, &shot);
        ASSERT_TRUE(bump.Valid()) << "Bump did not open";
        const int shown = choice < 0 ? 2 : choice;
        shot.WritePng(std::string("bump_") + names[shown] + ".png");
        std::vector<Span> items = Items(shot, bump);
        // Three modes, then Use Multitexture (gray text, not counted, where the driver lacks it).
        ASSERT_GE(items.size(), 3u);
        ASSERT_LE(items.size(), 4u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Checked(shot, bump, items[i]), i == shown)
                << "item " << i << " after choosing " << names[shown];
        if (items.size() == 4) {  // the driver has both extensions: on at every start
            EXPECT_TRUE(Checked(shot, bump, items[3])) << "Use Multitexture";
        }
        run.relievo.Key("Escape");  // closes the popup, nothing else
        WaitForScreen(run.relievo, run.window,
                      [&](const e2e::Image& s) { return !Popup(s, bump.left + 2).Valid(); });
    }
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// ImGui closes a popup itself when its item is clicked; a key for the menu that comes
// right after, before the next frame, still finds the menu active and asks for a close.
// The key comes 0 to 7 ms after the click, around the time two frames take.
TEST(Menus, AMnemonicRightAfterAClickOnAnItemIsHarmless) {
    Running run;
    ASSERT_TRUE(run.Start());
    for (int i = 0; i < 40; ++i) {
        e2e::Image shot;
        Box bump = run.OpenPopup(1, &shot);
        ASSERT_TRUE(bump.Valid()) << "Bump did not open, round " << i;
        std::vector<Span> items = Items(shot, bump);
        ASSERT_GE(items.size(), 3u);
        run.relievo.Click(run.window, bump.left + 20, items[i % 2].Middle());
        e2e::SleepMs(i % 8);
        run.relievo.Key("a");  // "&All", while the menu may still be taking keys
        WaitForScreen(run.relievo, run.window,
                      [&](const e2e::Image& s) { return !Popup(s, bump.left + 2).Valid(); });
        ASSERT_TRUE(run.relievo.Running()) << "round " << i << "\n"
                                           << run.relievo.ReadStandardError();
    }
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0) << run.relievo.ReadStandardError();
}

bool Same(const e2e::Image& a, const e2e::Image& b) { return a.rgb == b.rgb; }

// The caption's close box: the dark cross at the right end of the caption bar, above
// the dialog's face.
Box CloseBox(const e2e::Image& shot) {
    const Box face = Extent(shot, kDialogFace);
    const Box corner{std::max(0, face.right - 30), std::max(0, face.top - 22), face.right,
                     face.top};
    return Bounds(shot, corner, Dark);
}

TEST(Accelerators, AltSlashAndAltQuestionMarkOpenTheAboutBoxAndOkOrTheCloseBoxCloseIt) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.relievo.MoveTo(run.window, 300, 400);
    e2e::Image first = run.relievo.Screenshot(run.window);
    EXPECT_LT(Count(first, kDialogFace), 100);
    EXPECT_TRUE(run.relievo.WaitForFrame(run.window)) << "the light stands still";
    struct Case {
        const char* name;
        std::initializer_list<const char*> modifiers;
        bool closeBox;  // close with the caption's close box instead of OK
    };
    for (const Case& c :
         {Case{"slash", {e2e::kAlt}, false}, Case{"question", {e2e::kAlt, e2e::kShift}, false},
          Case{"slash_closebox", {e2e::kAlt}, true}}) {
        run.relievo.MoveTo(run.window, 300, 400);
        run.relievo.Key("slash", c.modifiers);
        e2e::Image shot = WaitForScreen(run.relievo, run.window, [](const e2e::Image& s) {
            return Count(s, kDialogFace) > 20000 && Count(s, kDefaultFrame) > 100;
        });
        shot.WritePng(std::string("about_") + c.name + ".png");
        ASSERT_GT(Count(shot, kDialogFace), 20000) << "no About box after Alt+" << c.name;
        // The loop draws no frames while the box is open: the light stands still.
        e2e::SleepMs(300);
        EXPECT_TRUE(Same(shot, run.relievo.Screenshot(run.window))) << "frames ran under the box";

        Box target = c.closeBox ? CloseBox(shot) : Extent(shot, kDefaultFrame);
        ASSERT_GT(target.right - target.left, 4) << (c.closeBox ? "no close box" : "no OK button");
        run.relievo.Click(run.window, (target.left + target.right) / 2,
                          (target.top + target.bottom) / 2);
        shot = WaitForScreen(run.relievo, run.window,
                             [](const e2e::Image& s) { return Count(s, kDialogFace) < 100; });
        EXPECT_LT(Count(shot, kDialogFace), 100) << c.name << " did not close the About box";
    }
    run.relievo.Close(run.window);  // the program runs on as before
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// The About box opened and closed a hundred times, with what the program holds sampled
// after each (e2e::Holdings): over the second half no X resource type and no open file may
// grow, and the resident size no more than a few KiB an opening.
TEST(Accelerators, AHundredAboutBoxesLeaveNoXResourcesFilesOrMemoryBehind) {
    setenv("GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=131072", 1);  // as for the switches
    Running run;
    ASSERT_TRUE(run.Start());
    unsetenv("GLIBC_TUNABLES");
    ASSERT_TRUE(run.relievo.TakeFocus(run.window));
    auto open = [](const e2e::Image& s) { return Count(s, kDialogFace) > 20000; };
    auto closed = [](const e2e::Image& s) { return Count(s, kDialogFace) < 100; };
    auto openAndClose = [&](int i) {
        run.relievo.Key("slash", {e2e::kAlt});
        EXPECT_TRUE(open(run.relievo.WaitForScreen(run.window, open))) << "opening " << i;
        run.relievo.Key("Escape");
        return closed(run.relievo.WaitForScreen(run.window, closed));
    };
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(openAndClose(-1 - i));  // the first sets up once

    e2e::Holdings holdings;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(openAndClose(i)) << "the About box did not close, opening " << i;
        holdings.Sample(run.relievo);
    }
    printf("100 About boxes:\n%s\n", holdings.Report().c_str());
    EXPECT_TRUE(holdings.Grown().empty())
        << "grew over the second half: " << ::testing::PrintToString(holdings.Grown());
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer holds freed blocks back in its quarantine
    EXPECT_LE(holdings.ResidentKiBPerSample(), 16.0) << "KiB of resident memory an opening";
#endif
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

TEST(Accelerators, EscapeReachesTheFullscreenCommandAndDoesNoHarm) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.relievo.MoveTo(run.window, 300, 300);
    // The command switches to full screen, which has no menu, and Escape there brings
    // the windowed window back (tests/e2e/fullscreen_test.cpp has the switch itself).
    // Each new window is given the keyboard, as a window manager would; SDL takes it
    // some 200 ms later.
    e2e::TopWindow now = run.window;
    ASSERT_TRUE(run.relievo.TakeFocus(now));
    for (int width : {e2e::kScreenWidth, run.window.width}) {
        run.relievo.Key("Escape");
        e2e::WaitUntil([&] {
            now = run.relievo.WaitForWindow("");
            return now && now.width == width;
        });
        ASSERT_EQ(now.width, width) << run.relievo.ReadStandardError();
        ASSERT_TRUE(run.relievo.TakeFocus(now));
    }
    ASSERT_TRUE(run.relievo.Running());
    EXPECT_TRUE(Contains(run.relievo.ReadLog(), "Changing Display Mode.."));
    EXPECT_EQ(now.x, run.window.x);
    EXPECT_EQ(now.height, run.window.height);
    // Still answering: a menu opens, and a close request ends it normally.
    run.window = now;
    EXPECT_TRUE(run.OpenPopup(kHelp).Valid());
    run.relievo.Key("Escape");
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
    EXPECT_TRUE(e2e::LinesInOrder(run.relievo.ReadLog(),
                                  {"WM_CLOSE", "WM_DESTROY", "Application terminated."}));
}

// Xvfb with its GLX extension switched off: a wrapper named Xvfb, first on the PATH
// while the server starts, runs the real one with "-extension GLX".
class XvfbWithoutGlx {
public:
    XvfbWithoutGlx() {
        char name[] = "/tmp/relievo-noglx-XXXXXX";
        if (!mkdtemp(name)) return;
        dir_ = name;
        const char* path = std::getenv("PATH");
        path_ = path ? path : "/usr/bin:/bin";
        std::string real;
        size_t begin = 0;
        while (begin <= path_.size() && real.empty()) {
            size_t end = path_.find(':', begin);
            if (end == std::string::npos) end = path_.size();
            std::string candidate = path_.substr(begin, end - begin) + "/Xvfb";
            if (access(candidate.c_str(), X_OK) == 0) real = candidate;
            begin = end + 1;
        }
        if (real.empty()) return;
        std::ofstream script(dir_ + "/Xvfb");
        script << "#!/bin/sh\nexec " << real << " -extension GLX \"$@\"\n";
        script.close();
        std::filesystem::permissions(dir_ + "/Xvfb", std::filesystem::perms::owner_all);
    }
    ~XvfbWithoutGlx() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    bool Start(e2e::XServer& x) {
        if (dir_.empty()) return false;
        setenv("PATH", (dir_ + ":" + path_).c_str(), 1);
        bool started = x.Start();
        setenv("PATH", path_.c_str(), 1);
        return started;
    }

private:
    std::string dir_, path_;
};

TEST(CreationFailure, NoPixelFormatGivesTheErrorBoxItsLogLineAndAFailureStatus) {
    e2e::XServer x;
    XvfbWithoutGlx noGlx;
    ASSERT_TRUE(noGlx.Start(x)) << x.Error();
    e2e::Program relievo(x);
    ASSERT_TRUE(relievo.Start());
    e2e::TopWindow box = relievo.WaitForWindow("Error");
    ASSERT_TRUE(box) << "no error box; standard error:\n" << relievo.ReadStandardError();
    EXPECT_FALSE(relievo.WaitForWindow("Relievo", 200)) << "a main window exists";
    // The box is mapped before it has drawn: its light text and button frame come then.
    e2e::Image shot = relievo.WaitForScreen(box, [](const e2e::Image& s) {
        int light = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) light += Luminance(s.Pixel(x, y)) > 150;
        return light > 50;
    });
    shot.WritePng("error_box.png");
    relievo.MoveTo(box, box.width / 2, box.height / 2);
    relievo.Focus(box);
    relievo.Key("Return");
    EXPECT_EQ(relievo.WaitForExit(), 1) << relievo.ReadStandardError();
    const std::string log = relievo.ReadLog();
    EXPECT_TRUE(e2e::LinesInOrder(
        log, {"Creating Main Window..", "WM_CREATE", "Error creating Main Window."}));
    EXPECT_FALSE(Contains(log, "Application terminated."));
}

}  // namespace
