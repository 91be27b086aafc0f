// e2e_test.cpp -- the Windows build, relievo.exe, under Wine on a private Xvfb, driven through
// XTest as a person drives it: the start-up log's lines in the Linux build's order, File > Exit,
// a window manager's close request and a click on the close box Windows draws, the Bump menu's
// marks after each choice, the About box, full screen with Escape and back, F2's workbench and
// F12's picture, and --user-folder's folder in the user's local application data. Wine draws the
// frame, the menus and the dialogs itself (its prefix keeps no window manager in between), so the
// window's X geometry is the Windows window's, caption and borders included.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <pwd.h>

#include "tests/e2e/harness.h"
#include "tests/e2e/startup_lines.h"

// Xlib's, last for its macros.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

// The main window as WinMain makes it, at (50, 50), 600 x 500 pixels: on Windows that is the
// whole window, frame included.
constexpr int kWindowX = 50, kWindowY = 50, kWindowWidth = 600, kWindowHeight = 500;

// A run whose window is up and whose pictures are loaded, so that it takes input.
struct Running : e2e::Launched {
    ::testing::AssertionResult Begin() {
        if (!fs::is_regular_file(RELIEVO_WINDOWS_EXE))
            return ::testing::AssertionFailure()
                   << "no " << RELIEVO_WINDOWS_EXE << ": make test-windows builds it";
        ::testing::AssertionResult started = Start();
        if (!started) return started;
        if (!WaitForLog("Time to load textures"))
            return ::testing::AssertionFailure() << "no textures loaded:\n" << relievo.ReadLog();
        relievo.Focus(window);
        return ::testing::AssertionSuccess();
    }
    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    bool WaitForLog(const std::string& part) {
        return e2e::WaitUntil([&] { return Contains(relievo.ReadLog(), part); });
    }
};

// The log's lines from the start to the pictures loaded: the Linux build's, then its
// screen, whose depth Windows gives as 32 bits, and the textures.
const std::vector<std::string> kStartLines = [] {
    std::vector<std::string> lines = e2e::StartupLines();
    lines.insert(lines.end(), {"Actual Screen Settings: 1280x1024x%ubpp.", "Loading Textures...",
                               "Time to load textures: %f sec."});
    return lines;
}();

const std::vector<std::string> kEndLines = {
    "WM_DESTROY",
    "Restoring..",
    "Application terminated.",
};

TEST(WindowsStartup, TheLogRunsAsOnLinuxAndFileExitEndsWithStatusZero) {
    Running run;
    ASSERT_TRUE(run.Begin());
    EXPECT_EQ(run.window.title.rfind("Relievo", 0), 0u) << run.window.title;
    EXPECT_EQ(run.window.x, kWindowX);
    EXPECT_EQ(run.window.y, kWindowY);
    EXPECT_EQ(run.window.width, kWindowWidth);
    EXPECT_EQ(run.window.height, kWindowHeight);
    int iconWidth = 0, iconHeight = 0;
    EXPECT_TRUE(run.relievo.IconSize(run.window, &iconWidth, &iconHeight));

    // Alt+F opens File, X chooses Exit: Windows' own menu.
    run.relievo.Key("f", {e2e::kAlt});
    run.relievo.Key("x");
    EXPECT_EQ(run.relievo.WaitForExit(), 0) << run.relievo.ReadStandardError();
    const std::string log = run.relievo.ReadLog();
    EXPECT_EQ(log.find('\r'), std::string::npos);
    EXPECT_TRUE(e2e::LinesInOrder(log, e2e::Concat(kStartLines, kEndLines)));
    EXPECT_FALSE(Running::Contains(log, "WM_CLOSE")) << "Exit destroys the window itself";
    const std::vector<std::string> lines = e2e::SplitLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Application terminated.");
}

// A window manager's WM_DELETE_WINDOW, which Wine turns into SC_CLOSE, and a real click on the
// close box of the caption Wine draws: both go through WM_CLOSE.
TEST(WindowsClose, ACloseRequestAndTheCloseBoxEndWithStatusZero) {
    for (bool clickTheBox : {false, true}) {
        SCOPED_TRACE(clickTheBox ? "the close box" : "WM_DELETE_WINDOW");
        Running run;
        ASSERT_TRUE(run.Begin());
        if (clickTheBox) {
            // The caption's last button, 14 pixels in from the right, 12 down.
            run.relievo.Click(run.window, run.window.width - 14, 12);
        } else {
            ASSERT_TRUE(run.relievo.Close(run.window));
        }
        EXPECT_EQ(run.relievo.WaitForExit(), 0) << run.relievo.ReadStandardError();
        EXPECT_TRUE(e2e::LinesInOrder(
            run.relievo.ReadLog(), e2e::Concat(kStartLines, e2e::Concat({"WM_CLOSE"}, kEndLines))));
    }
}

// The top-level X windows mapped now other than the given ones: a menu's popup, a dialog.
std::vector<e2e::TopWindow> MappedOthers(Display* display, const std::set<unsigned long>& known) {
    std::vector<e2e::TopWindow> found;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    XSync(display, False);
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (known.count(children[i]) || !XGetWindowAttributes(display, children[i], &a)) continue;
        if (a.map_state != IsViewable || a.width < 8 || a.height < 8) continue;
        e2e::TopWindow w;
        w.id = children[i];
        w.x = a.x;
        w.y = a.y;
        w.width = a.width;
        w.height = a.height;
        found.push_back(w);
    }
    if (children) XFree(children);
    return found;
}

// The window that has X's input focus now (the root window, or None, when no window of the
// program has it).
unsigned long FocusedWindow(Display* display) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

std::set<unsigned long> MappedNow(Display* display) {
    std::set<unsigned long> ids;
    for (const e2e::TopWindow& w : MappedOthers(display, {})) ids.insert(w.id);
    return ids;
}

// The popup that opens after keys, waited for: the one new mapped window.
e2e::TopWindow OpenPopup(Running& run, const char* letter) {
    const std::set<unsigned long> before = MappedNow(run.x.display());
    run.relievo.Key(letter, {e2e::kAlt});
    e2e::TopWindow popup;
    e2e::WaitUntil([&] {
        std::vector<e2e::TopWindow> others = MappedOthers(run.x.display(), before);
        if (others.size() != 1) return false;
        popup = others[0];
        return true;
    });
    return popup;
}

// The rows of a popup's items: runs of rows with ink right of the mark's column (text, the
// mnemonic's underline a row below it included), each with whether its mark's column (the left
// 18 pixels) holds ink too. Ink is what stands out from the row's own ground, which its right
// end shows: the menu's face, or the highlight under the item the keyboard is on.
struct Item {
    int top = 0, bottom = 0;
    bool marked = false;
};

bool Ink(uint32_t pixel, uint32_t ground) {
    for (int shift : {0, 8, 16}) {
        const int a = (pixel >> shift) & 0xFF, b = (ground >> shift) & 0xFF;
        if (std::abs(a - b) > 0x50) return true;
    }
    return false;
}

std::vector<Item> Items(const e2e::Image& shot) {
    std::vector<Item> items;
    int last = -100;  // the last row with text
    for (int y = 3; y < shot.height - 3; ++y) {
        const uint32_t ground = shot.Pixel(shot.width - 6, y);
        bool text = false, mark = false;
        for (int x = 20; x < shot.width - 6 && !text; ++x) text = Ink(shot.Pixel(x, y), ground);
        for (int x = 3; x < 18 && !mark; ++x) mark = Ink(shot.Pixel(x, y), ground);
        if (!text) continue;
        if (y - last > 3) items.push_back({y, y, false});
        items.back().bottom = y;
        items.back().marked = items.back().marked || mark;
        last = y;
    }
    return items;
}

TEST(WindowsMenus, BumpMarksTheChosenModeAndUseMultitextureTogglesItsMark) {
    Running run;
    ASSERT_TRUE(run.Begin());
    // Each step an item's letter (Only Height&Map, Only Base &Texture, &All, &Use
    // Multitexture; none for the start), then the mode marked and whether Use Multitexture is.
    const struct {
        const char* letter;
        int marked;
        bool multitexture;
    } steps[] = {
        {nullptr, 2, true}, {"m", 0, true},  {"t", 1, true},
        {"a", 2, true},     {"u", 2, false}, {"u", 2, true},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        if (s.letter) {
            e2e::TopWindow popup = OpenPopup(run, "b");
            ASSERT_TRUE(popup) << "Bump did not open";
            run.relievo.Key(s.letter);
            ASSERT_TRUE(e2e::WaitUntil([&] { return !MappedNow(run.x.display()).count(popup.id); }))
                << "the popup stays";
        }
        e2e::TopWindow popup = OpenPopup(run, "b");
        ASSERT_TRUE(popup) << "Bump did not open";
        e2e::Image shot;
        std::vector<Item> items;
        // The popup draws once it is mapped: wait for its four items.
        e2e::WaitUntil([&] {
            shot = run.relievo.Screenshot(popup);
            items = Items(shot);
            return items.size() == 4;
        });
        shot.WritePng(run.relievo.FilePath("bump_" + std::to_string(step) + ".png"));
        ASSERT_EQ(items.size(), 4u) << "three modes and Use Multitexture";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i].marked, i == s.marked) << "item " << i;
        EXPECT_EQ(items[3].marked, s.multitexture) << "Use Multitexture";
        run.relievo.Key("Escape");
        run.relievo.Key("Escape");
        ASSERT_TRUE(e2e::WaitUntil([&] { return !MappedNow(run.x.display()).count(popup.id); }));
    }
    ASSERT_TRUE(run.relievo.Close(run.window));
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

TEST(WindowsDialogs, HelpAboutOpensTheAboutBoxAndReturnClosesIt) {
    Running run;
    ASSERT_TRUE(run.Begin());
    run.relievo.Key("h", {e2e::kAlt});
    run.relievo.Key("a");
    e2e::TopWindow about = run.relievo.WaitForWindow("About");
    ASSERT_TRUE(about) << "no About box";
    EXPECT_GT(about.width, 100);
    EXPECT_GT(about.height, 60);
    run.relievo.Screenshot(about).WritePng(run.relievo.FilePath("about.png"));
    run.relievo.Key("Return");
    ASSERT_TRUE(e2e::WaitUntil([&] { return !MappedNow(run.x.display()).count(about.id); }))
        << "the About box stays";
    EXPECT_TRUE(run.relievo.Running()) << "closing the box leaves the program running";
    ASSERT_TRUE(run.relievo.Close(run.window));
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

TEST(WindowsFullscreen, EscapeFillsTheScreenInItsCurrentModeAndEscapeComesBack) {
    Running run;
    ASSERT_TRUE(run.Begin());
    run.relievo.Key("Escape");
    ASSERT_TRUE(run.WaitForLog("Display Change Successfull: 1280x1024x"));
    ASSERT_TRUE(run.relievo.WaitForSwitchDone());
    e2e::TopWindow full;
    ASSERT_TRUE(e2e::WaitUntil([&] {
        full = run.relievo.WaitForWindow("Relievo");
        return full && full.width == e2e::kScreenWidth && full.height == e2e::kScreenHeight &&
               full.x == 0 && full.y == 0;
    })) << full.width
        << "x" << full.height << "+" << full.x << "+" << full.y;
    EXPECT_TRUE(run.relievo.WaitForFrame(full));

    run.relievo.Focus(full);
    run.relievo.Key("Escape");
    ASSERT_TRUE(run.WaitForLog("Switching back to windowed"));
    ASSERT_TRUE(run.relievo.WaitForSwitchDone());
    e2e::TopWindow back;
    ASSERT_TRUE(e2e::WaitUntil([&] {
        back = run.relievo.WaitForWindow("Relievo");
        return back && back.width == kWindowWidth && back.height == kWindowHeight;
    })) << back.width
        << "x" << back.height;
    EXPECT_EQ(back.x, kWindowX);
    EXPECT_EQ(back.y, kWindowY);
    EXPECT_TRUE(e2e::LinesInOrder(run.relievo.ReadLog(),
                                  {"Changing Display Mode..", "Attempting Fullscreen %ux%ux%ubpp",
                                   "Display Change Successfull: 1280x1024x%ubpp",
                                   "Changing Display Mode..", "Switching back to windowed"}));
    ASSERT_TRUE(run.relievo.Close(back));
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// The client area of a screenshot of the main window: below the caption and the menu bar
// (4 + 19 + 19 pixels), inside the 4-pixel frame. The caption shows the frame rate.
e2e::Image ClientArea(const e2e::Image& window) {
    constexpr int kLeft = 4, kTop = 42;
    e2e::Image client;
    client.width = std::max(0, window.width - 2 * kLeft);
    client.height = std::max(0, window.height - kTop - kLeft);
    for (int y = kTop; y < kTop + client.height; ++y) {
        const auto row = window.rgb.begin() + (size_t(y) * window.width + kLeft) * 3;
        client.rgb.insert(client.rgb.end(), row, row + size_t(client.width) * 3);
    }
    return client;
}

// The trackbars' channels in a screenshot of the panel, from the top: a channel is drawn as
// four rows across most of the panel's width, a grey one, two white ones and the grey again.
// Their tops, for the controls' places whatever rows stand above them.
std::vector<int> TrackbarChannels(const e2e::Image& panel) {
    auto across = [&](int y, uint32_t colour) {
        int n = 0;
        for (int x = 10; x < panel.width - 10; ++x) n += panel.Pixel(x, y) == colour;
        return n * 10 > (panel.width - 20) * 9;
    };
    std::vector<int> tops;
    for (int y = 0; y + 3 < panel.height; ++y) {
        const uint32_t edge = panel.Pixel(panel.width / 2 - 60, y);
        if (edge == 0xFFFFFF || edge == panel.Pixel(3, y)) continue;
        if (across(y, edge) && across(y + 1, 0xFFFFFF) && across(y + 2, 0xFFFFFF) &&
            across(y + 3, edge)) {
            tops.push_back(y);
            y += 3;
        }
    }
    return tops;
}

// In the Parameters section: the trackbars of the shift scale, the light's orbit radius,
// height and speed, then "Pause the light" (its check box 29 rows below the fourth channel,
// 8 from the left), then the grid's trackbar.
constexpr int kPauseBelowSpeed = 29, kPauseX = 15;

TEST(WindowsWorkbench, F2AndTheViewMenuShowThePanelBesideTheWindowItsControlsWorkF12Saves) {
    Running run;
    ASSERT_TRUE(run.Begin());
    run.relievo.Key("F2");
    e2e::TopWindow panel = run.relievo.WaitForWindow("Workbench");
    ASSERT_TRUE(panel) << "no workbench";
    // Its controls draw a moment after it maps, each a black box until then: once drawn, the
    // parameters' rows at its top hold no black run longer than a trackbar's edge.
    const e2e::Image drawn = run.relievo.WaitForScreen(panel, [](const e2e::Image& shot) {
        if (shot.height < 300) return false;
        for (int y = 20; y < 300; ++y) {
            int run = 0;
            for (int x = 0; x < shot.width; ++x) {
                run = shot.Pixel(x, y) == 0 ? run + 1 : 0;
                if (run > 40) return false;
            }
        }
        return true;
    });
    drawn.WritePng(run.relievo.FilePath("workbench.png"));
    ASSERT_GE(drawn.height, 300);

    const std::vector<int> channels = TrackbarChannels(drawn);
    ASSERT_GE(channels.size(), 5u) << "the parameters' five trackbars";

    // "Pause the light" stops the only motion of the start view: the frames come alike.
    run.relievo.Click(panel, kPauseX, channels[3] + kPauseBelowSpeed);
    e2e::Image still = ClientArea(run.relievo.Screenshot(run.window));
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            e2e::Image next = ClientArea(run.relievo.Screenshot(run.window));
            const bool same = next.rgb == still.rgb;
            still = next;
            return same;
        },
        e2e::kDefaultTimeoutMs, 250))
        << "the light goes on moving";
    // A click on the shift scale's trackbar right of its thumb pages it up: the relief changes.
    run.relievo.Click(panel, panel.width - 70, channels[0] + 1);
    EXPECT_TRUE(e2e::WaitUntil([&] {
        return ClientArea(run.relievo.Screenshot(run.window)).rgb != still.rgb;
    })) << "the slider changed nothing";
    // Beside the plane, not over it.
    EXPECT_GE(panel.x, run.window.x + run.window.width);
    // A click on one of the panel's controls activates the panel a moment, and Wine moves X's
    // focus to it; the panel gives the activation back to the main window at once, but on a
    // loaded machine X's focus can stay on the panel. F12 and F2 work from there (the message
    // loop translates the main window's accelerators for every window's keys), but once F2 hides
    // the panel X drops the focus to the root window, and the keys of View > Workbench below
    // reached no window. A window manager would give the focus to the active window; without
    // one the test gives it, and awaits it.
    run.relievo.Focus(run.window);
    ASSERT_TRUE(e2e::WaitUntil([&] { return FocusedWindow(run.x.display()) == run.window.id; }))
        << "X's focus is not on the main window";

    run.relievo.Key("F12");
    ASSERT_TRUE(run.WaitForLog("Picture saved: "));
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(run.relievo.Directory()))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    const std::string png = e2e::ReadFile(pictures[0].string());
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    EXPECT_GT(png.size(), 1000u);

    run.relievo.Key("F2");
    EXPECT_TRUE(e2e::WaitUntil([&] { return !MappedNow(run.x.display()).count(panel.id); }))
        << "F2 again hides it";
    // View > Workbench, the View menu's one item, which the keyboard stands on as it opens.
    run.relievo.Key("v", {e2e::kAlt});
    run.relievo.Key("Return");
    panel = run.relievo.WaitForWindow("Workbench");
    ASSERT_TRUE(panel) << "View > Workbench shows no panel";
    run.relievo.Key("v", {e2e::kAlt});
    run.relievo.Key("Return");
    EXPECT_TRUE(e2e::WaitUntil([&] { return !MappedNow(run.x.display()).count(panel.id); }))
        << "View > Workbench again hides it";
    ASSERT_TRUE(run.relievo.Close(run.window));
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// Files dropped as a file manager drops them: Wine's drag bridge takes the harness's XDND drop
// and hands the program WM_DROPFILES with the file's Windows name (Z: is the root folder). The
// main window takes drops with the panel closed too, and a drop opens the panel.
TEST(WindowsWorkbench, ABmpDroppedWithThePanelClosedOpensItAndBecomesTheHeightMap) {
    Running run;
    ASSERT_TRUE(run.Begin());
    const std::string picture = run.relievo.FilePath("my bump.bmp");
    fs::copy_file(std::string(RELIEVO_SOURCE_DIR) + "/assets/bump.bmp", picture);

    e2e::Program::DropResult dropped;
    // The window asks for the drops once it is made; Wine's bridge takes them from then.
    ASSERT_TRUE(e2e::WaitUntil([&] {
        dropped = run.relievo.DropFiles(run.window, {picture}, 300, 250);
        return dropped.accepted;
    })) << "Wine's bridge refused the drop";
    EXPECT_TRUE(dropped.requested);
    EXPECT_TRUE(dropped.finished && dropped.success);
    EXPECT_TRUE(run.relievo.WaitForWindow("Workbench")) << "the drop did not open the panel";
    ASSERT_TRUE(run.WaitForLog("Height map loaded: "));
    EXPECT_TRUE(
        e2e::LinesInOrder(run.relievo.ReadLog(), {"Height map loaded: Z:%s\\my bump.bmp (%ux%u)"}));
    ASSERT_TRUE(run.relievo.Close(run.window));
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// The per-user folder --user-folder runs in: Relievo in the user's local application data,
// which Wine keeps in its prefix at drive_c/users/NAME/AppData/Local for the Unix user NAME.
fs::path UserFolder() {
    const passwd* user = getpwuid(getuid());
    return fs::path(RELIEVO_E2E_WINE_PREFIX) / "drive_c/users" / (user ? user->pw_name : "") /
           "AppData/Local/Relievo";
}

bool SameBytes(const fs::path& a, const fs::path& b) {
    const std::string left = e2e::ReadFile(a.string()), right = e2e::ReadFile(b.string());
    return !left.empty() && left == right;
}

// Started with --user-folder from a folder without pictures, the program unpacked as its package
// holds it (relievo.exe with the pictures beside it) makes the folder on its first start with
// those pictures, shows them, and writes its log there; a picture of the user's own there stays.
TEST(WindowsUserFolder, MadeInTheLocalApplicationDataWithThePicturesBesideTheProgram) {
    const fs::path folder = UserFolder(), assets = fs::path(RELIEVO_SOURCE_DIR) / "assets";
    std::string package = (fs::temp_directory_path() / "relievo-package-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(package.data()));
    fs::copy_file(RELIEVO_WINDOWS_EXE, fs::path(package) / "relievo.exe");
    for (const char* picture : {"basetex.bmp", "bump.bmp"})
        fs::copy_file(assets / picture, fs::path(package) / picture);
    for (bool ownBump : {false, true}) {
        SCOPED_TRACE(ownBump ? "a height map of the user's own" : "the first start");
        fs::remove_all(folder);
        if (ownBump) {
            fs::create_directories(folder);
            fs::copy_file(assets / "basetex.bmp", folder / "bump.bmp");
        }
        Running run;
        run.relievo.SetCommand((fs::path(package) / "relievo.exe").string(), {"--user-folder"});
        run.relievo.BeforeStart([](const std::string& directory) {
            for (const char* picture : {"basetex.bmp", "bump.bmp"})
                fs::remove(fs::path(directory) / picture);
        });
        ASSERT_TRUE(run.Start());
        const std::string logPath = (folder / "Bump.wri").string();
        ASSERT_TRUE(e2e::WaitUntil([&] {
            return Running::Contains(e2e::ReadFile(logPath), "Time to load textures");
        })) << "no log with the pictures loaded in "
            << folder << "\n"
            << run.relievo.ReadStandardError();
        ASSERT_TRUE(run.relievo.Close(run.window));
        EXPECT_EQ(run.relievo.WaitForExit(), 0) << run.relievo.ReadStandardError();

        EXPECT_TRUE(SameBytes(folder / "basetex.bmp", assets / "basetex.bmp"));
        EXPECT_TRUE(SameBytes(folder / "bump.bmp", assets / (ownBump ? "basetex.bmp" : "bump.bmp")))
            << "the height map in the folder is not the one expected";
        const std::string log = e2e::ReadFile(logPath);
        EXPECT_TRUE(e2e::LinesInOrder(log, {"Loading Textures...", "Application terminated."}));
        EXPECT_FALSE(Running::Contains(log, "Cannot use")) << log;
        EXPECT_FALSE(fs::exists(fs::path(run.relievo.Directory()) / "Bump.wri"))
            << "the log was written in the working folder";
    }
    fs::remove_all(folder);
    fs::remove_all(package);
}

// relievo.exe --help prints the Linux build's text where the ports work alike, and says what
// Windows does where they do not: the per-user folder in the local application data, the
// log's lines on the debugger output.
TEST(WindowsHelp, TheOptionsSayWhereTheWindowsBuildKeepsItsFolderAndItsLines) {
    e2e::XServer x;
    ASSERT_TRUE(x.Start()) << x.Error();
    e2e::Program relievo{x};
    relievo.SetCommand(RELIEVO_WINDOWS_EXE, {"--help"});
    ASSERT_TRUE(relievo.Start());
    ASSERT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();
    const std::string help = e2e::ReadFile(relievo.FilePath("stdout.txt"));
    EXPECT_TRUE(Running::Contains(help, "Usage: relievo [--user-folder]")) << help;
    EXPECT_TRUE(Running::Contains(help, "(%LOCALAPPDATA%\\Relievo)")) << help;
    EXPECT_TRUE(Running::Contains(help, "the debugger output")) << help;
    EXPECT_FALSE(Running::Contains(help, "XDG_DATA_HOME")) << help;
    EXPECT_FALSE(Running::Contains(help, "strace")) << help;
}

}  // namespace
