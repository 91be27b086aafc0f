// fullscreen_test.cpp -- the real program switching to full screen and back with real keys:
// each switch releases the window and its context and builds them again, logged as at
// start-up, and frames go on; the full-screen window covers the screen without a menu bar
// and hides the cursor; the windowed one comes back at its place with its menu and the
// full-screen form of the rate text as its caption; the bump mode, the light and the view's
// turn carry over while the eye starts again at (0, 0, 10) and the two-unit renderer is
// chosen again; many switches leave nothing behind; closing in full screen ends the program
// as usual.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/menu_screen.h"

namespace {

using e2e::kScreenHeight;
using e2e::kScreenWidth;
using e2e::menus::kBar;
// How far a pixel is from grey: the relief alone (Only HeightMap) is grey, the lit colour
// texture is not.
int Colourfulness(uint32_t rgb) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return std::abs(r - g) + std::abs(g - b) + std::abs(b - r);
}

// The mean colourfulness of the middle of the picture, away from the light's marker and the bar.
double MeanColourfulness(const e2e::Image& shot) {
    double sum = 0;
    int n = 0;
    for (int y = shot.height / 4; y < shot.height * 3 / 4; y += 2)
        for (int x = shot.width / 4; x < shot.width * 3 / 4; x += 2, ++n)
            sum += Colourfulness(shot.Pixel(x, y));
    return n ? sum / n : 0;
}

// The menu bar: a light face across the top with its four titles on it.
bool HasMenuBar(const e2e::Image& shot) {
    using namespace e2e::menus;
    return Luminance(shot.Pixel(shot.width - 3, kBar / 2)) > 180 &&
           Titles(shot).size() == kTitleCount;
}

bool Yellow(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) < 100;
}

struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool operator==(const Extent& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Where the plane lies in the picture: every pixel that is neither the black background
// nor the light's yellow marker, below the menu bar when there is one.
Extent PlaneExtent(const e2e::Image& shot, int top) {
    Extent e;
    for (int y = top; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            uint32_t rgb = shot.Pixel(x, y);
            if (rgb == 0 || Yellow(rgb)) continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
        }
    return e;
}

// The light's angle on its orbit in degrees [0, 360), from its marker around the plane's
// centre, in a view straight down the z axis (the start view): -1 when it is not seen.
double LightAngle(const e2e::Image& shot, int top) {
    Extent plane = PlaneExtent(shot, top);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = top; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (Yellow(shot.Pixel(x, y))) sx += x, sy += y, ++n;
    if (!n || plane.right < 0) return -1;
    double cx = (plane.left + plane.right) / 2.0, cy = (plane.top + plane.bottom) / 2.0;
    double degrees = std::atan2(-(sy / n - cy), sx / n - cx) * 180.0 / M_PI;
    return degrees < 0 ? degrees + 360 : degrees;
}

// The log from the given offset on.
std::string LogSince(const e2e::Program& relievo, size_t offset) {
    std::string log = relievo.ReadLog();
    return offset < log.size() ? log.substr(offset) : std::string();
}

// What every creation of the main window writes, from the class registration on.
std::vector<std::string> Creation(const std::string& screen) {
    return {
        "Registering Window class..",
        "Creating Main Window..",
        "WM_CREATE",
        "HDC %u retrieved",
        "SetupPFD() Called:",
        "---PFD Description---",
        "Pfd: dwFlags: %i, %s",
        "---End PFD Description---",
        "HGLRC created: %u",
        "HGLRC %u asociated with HDC %u",
        "---OpenGL Driver Info---",
        "Vendor: %s",
        "Renderer: %s",
        "Version: %s",
        "Supported Extensions:",
        "---End OpenGL Driver Info---",
        "Main Window Created successfully, HWND: %u",
        "Actual Screen Settings: " + screen + ".",
        "Initiating lights parameters",
        "Setting render states",
        "OpenGl GL_ARB_multitexture extension supported",
        "OpenGl EXT_texture_env_combine extension supported",
        "Loading Textures...",
        "Time to load textures: %f sec.",
    };
}

// The handle of the last "Main Window Created successfully" line of the log.
std::string LastWindowHandle(const std::string& log) {
    const std::string line = "Main Window Created successfully, HWND: ";
    size_t at = log.rfind(line);
    if (at == std::string::npos) return "";
    at += line.size();
    return log.substr(at, log.find('\n', at) - at);
}

e2e::TopWindow Window(unsigned long id) {
    e2e::TopWindow window;
    window.id = id;
    return window;
}

// The running program, its windowed window found and drawing, a watch on the windows to come
// (made once the first one shows, before any switch: it sees every window after it).
struct Session : e2e::Launched {
    std::unique_ptr<e2e::WindowWatch> watch;

    ::testing::AssertionResult Start() {
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
        watch = std::make_unique<e2e::WindowWatch>(x);
        if (!relievo.TakeFocus(window)) return ::testing::AssertionFailure() << "no frames";
        return ::testing::AssertionSuccess();
    }

    // Presses Escape (or chooses File > Fullscreen from the keyboard) and waits for the
    // next main window, its frames and its keyboard focus; an empty window when they do
    // not come.
    e2e::TopWindow Switch(bool fromTheMenu = false) {
        if (fromTheMenu) {
            if (!OpenPopup(0, "f").width) return e2e::TopWindow();
            relievo.Key("f");
        } else {
            relievo.Key("Escape");
        }
        unsigned long id = watch->WaitForMapped(window.id);
        if (!id) return e2e::TopWindow();
        window = relievo.Refresh(Window(id));
        // As a window manager gives the new window the keyboard.
        if (!relievo.TakeFocus(window)) return e2e::TopWindow();
        return window;
    }

    // Opens the popup of the bar's title (0 File, 1 Bump) with Alt and its mnemonic and
    // waits until it shows; its picture, or an empty one when it did not open.
    e2e::Image OpenPopup(int title, const char* mnemonic) {
        using namespace e2e::menus;
        std::vector<Span> titles =
            Titles(WaitForScreen(relievo, window, [](const e2e::Image& shot) {
                return Titles(shot).size() == kTitleCount;
            }));
        if (titles.size() != kTitleCount) return e2e::Image();
        relievo.Key(mnemonic, {e2e::kAlt});
        x0 = titles[title].first;
        e2e::Image shot = WaitForScreen(relievo, window, [&](const e2e::Image& i) {
            return Popup(i, x0).Valid() && !Items(i, Popup(i, x0)).empty();
        });
        return Popup(shot, x0).Valid() ? shot : e2e::Image();
    }

    // Chooses an item of the Bump popup by its mnemonic and waits for the popup to close.
    bool ChooseBump(const char* mnemonic) {
        using namespace e2e::menus;
        if (!OpenPopup(1, "b").width) return false;
        relievo.Key(mnemonic);
        return !Popup(WaitForScreen(relievo, window,
                                    [&](const e2e::Image& i) { return !Popup(i, x0).Valid(); }),
                      x0)
                    .Valid();
    }

    int x0 = 0;  // the left end of the last popup's title

    // A frame drawn after the given time: a picture that differs from one taken then.
    bool FrameAfter(std::chrono::steady_clock::time_point when) {
        std::this_thread::sleep_until(when);
        return FramesKeepComing();
    }

    // A picture that differs from the one now: the light has moved, a frame was drawn.
    bool FramesKeepComing() {
        const e2e::Image first = relievo.Screenshot(window);
        return e2e::WaitUntil([&] { return relievo.Screenshot(window).rgb != first.rgb; });
    }
};

TEST(Fullscreen, EscapeSwitchesToFullScreenAndBackRebuildingEverythingAndKeepingTheBumpMode) {
    Session s;
    ASSERT_TRUE(s.Start());
    const double colourful = MeanColourfulness(s.relievo.Screenshot(s.window));
    const std::string firstHandle = LastWindowHandle(s.relievo.ReadLog());

    // Bump > Only HeightMap, from the keyboard: the picture turns grey.
    ASSERT_TRUE(s.ChooseBump("m"));
    e2e::Image windowedShot = e2e::menus::WaitForScreen(
        s.relievo, s.window,
        [&](const e2e::Image& shot) { return MeanColourfulness(shot) * 3 < colourful; });
    const double grey = MeanColourfulness(windowedShot);
    ASSERT_LT(grey * 3, colourful) << "Only HeightMap shows the relief alone";
    EXPECT_TRUE(HasMenuBar(windowedShot));

    // To full screen.
    size_t mark = s.relievo.ReadLog().size();
    e2e::TopWindow full = s.Switch();
    ASSERT_TRUE(full) << s.relievo.ReadStandardError();
    const auto fullUp = std::chrono::steady_clock::now();
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.width, kScreenWidth);
    EXPECT_EQ(full.height, kScreenHeight);
    e2e::Image fullShot = s.relievo.Screenshot(full);
    fullShot.WritePng(s.relievo.FilePath("fullscreen.png"));
    EXPECT_FALSE(HasMenuBar(fullShot));
    EXPECT_LT(MeanColourfulness(fullShot) * 3, colourful) << "still Only HeightMap";
    s.relievo.MoveTo(full, 640, 512);
    EXPECT_FALSE(s.relievo.CursorVisible());
    // The rate text is formed once per second of frames; a frame drawn a second after the
    // full-screen window was up has formed it in its full-screen form at least once.
    ASSERT_TRUE(s.FrameAfter(fullUp + std::chrono::milliseconds(1100)));

    std::string log = LogSince(s.relievo, mark);
    EXPECT_TRUE(e2e::LinesInOrder(
        log, e2e::Concat(
                 {"Changing Display Mode..", "Attempting Fullscreen 1280x1024x24bpp",
                  "Display Change Successfull: 1280x1024x24bpp", "Restoring..", "Releasing HGLRC.",
                  "HGLRC Deleted: %u", "HDC Released: %u", "Destroying Window: " + firstHandle},
                 Creation("1280x1024x24bpp"))));
    EXPECT_EQ(log.find("WM_DESTROY"), std::string::npos) << "the program goes on";

    // Back to windowed.
    mark = s.relievo.ReadLog().size();
    const std::string fullHandle = LastWindowHandle(s.relievo.ReadLog());
    e2e::TopWindow windowed = s.Switch();
    ASSERT_TRUE(windowed) << s.relievo.ReadStandardError();
    EXPECT_EQ(windowed.x, e2e::layout::kWindowX);
    EXPECT_EQ(windowed.y, e2e::layout::kWindowY);
    EXPECT_EQ(windowed.width, e2e::layout::kWindowWidth);
    EXPECT_EQ(windowed.height, e2e::layout::kWindowHeight);
    std::vector<std::string> titles = s.watch->Titles(windowed.id);
    ASSERT_FALSE(titles.empty());
    EXPECT_TRUE(e2e::MatchLine("%u fps", titles[0]))
        << "the caption made in full screen: " << titles[0];
    e2e::Image backShot = s.relievo.Screenshot(windowed);
    EXPECT_TRUE(HasMenuBar(backShot));
    EXPECT_LT(MeanColourfulness(backShot) * 3, colourful) << "still Only HeightMap";
    s.relievo.MoveTo(windowed, 300, 300);
    EXPECT_TRUE(s.relievo.CursorVisible());
    log = LogSince(s.relievo, mark);
    EXPECT_TRUE(
        e2e::LinesInOrder(log, e2e::Concat({"Changing Display Mode..", "Switching back to windowed",
                                            "Restoring..", "Releasing HGLRC.", "HGLRC Deleted: %u",
                                            "HDC Released: %u", "Destroying Window: " + fullHandle},
                                           Creation("1280x1024x24bpp"))));
    // The rate update writes the windowed caption again.
    e2e::WaitUntil([&] {
        titles = s.watch->Titles(windowed.id);
        return e2e::MatchLine("Relievo [%u fps]", titles.back());
    });
    EXPECT_TRUE(e2e::MatchLine("Relievo [%u fps]", titles.back())) << titles.back();

    s.relievo.Close(windowed);
    EXPECT_EQ(s.relievo.WaitForExit(), 0);
}

// The light goes on from where it was; the eye goes back to (0, 0, 10) while the view's
// turn carries over.
TEST(Fullscreen, LightAndViewCarryOverButTheEyeStartsAgainAtItsPlace) {
    using Clock = std::chrono::steady_clock;
    Session s;
    ASSERT_TRUE(s.Start());
    // Wait for the light to be opposite its starting point, where a light that started
    // again would show a jump of half an orbit.
    double before = -1;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (!(before > 170 && before < 190) && Clock::now() < deadline)
        before = LightAngle(s.relievo.Screenshot(s.window), kBar);
    ASSERT_TRUE(before > 170 && before < 190) << before;
    const Clock::time_point pressed = Clock::now();
    ASSERT_TRUE(s.Switch());
    const double after = LightAngle(s.relievo.Screenshot(s.window), 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    ASSERT_GE(after, 0);
    // 60 degrees a second at most (frames of more than 0.1 s count as 0.1 s); the marker's
    // centre is found to within a few pixels of a 4-unit orbit: 10 degrees.
    const double moved = std::fmod(after - before + 360.0, 360.0);
    EXPECT_LE(moved, 60.0 * seconds + 10.0) << before << " -> " << after << " in " << seconds;

    ASSERT_TRUE(s.Switch());  // windowed again
    const Extent start = PlaneExtent(s.relievo.Screenshot(s.window), kBar);
    s.relievo.Drag(s.window, 200, 300, 300, 300);  // 100 pixels: a turn of 30 degrees
    // The turn is taken whole by the next frame; the one after it shows it.
    ASSERT_TRUE(s.relievo.WaitForFrame(s.window) && s.relievo.WaitForFrame(s.window));
    const Extent turned = PlaneExtent(s.relievo.Screenshot(s.window), kBar);
    ASSERT_FALSE(turned == start) << "the drag turned the view";
    s.relievo.KeyDown("Up");
    e2e::menus::WaitForScreen(s.relievo, s.window, [&](const e2e::Image& shot) {
        return !(PlaneExtent(shot, kBar) == turned);
    });
    s.relievo.KeyUp("Up");
    ASSERT_FALSE(PlaneExtent(s.relievo.Screenshot(s.window), kBar) == turned) << "walked";

    ASSERT_TRUE(s.Switch());
    ASSERT_TRUE(s.Switch());
    const Extent back = PlaneExtent(s.relievo.Screenshot(s.window), kBar);
    EXPECT_TRUE(back == turned) << "the turn kept and the eye at (0, 0, 10): " << back.left << ","
                                << back.top << " " << back.right << "," << back.bottom
                                << " against " << turned.left << "," << turned.top << " "
                                << turned.right << "," << turned.bottom;
    s.relievo.Close(s.window);
    EXPECT_EQ(s.relievo.WaitForExit(), 0);
}

// The Bump popup opened from the keyboard: whether each of its four items is checked
// (the three modes, then Use Multitexture).
std::vector<bool> BumpChecks(Session& s) {
    using namespace e2e::menus;
    e2e::Image shot = s.OpenPopup(1, "b");
    if (!shot.width) return {};
    Box bump = Popup(shot, s.x0);
    std::vector<bool> checks;
    for (const Span& item : Items(shot, bump)) checks.push_back(Checked(shot, bump, item));
    s.relievo.Key("Escape");  // closes the popup, nothing else
    WaitForScreen(s.relievo, s.window,
                  [&](const e2e::Image& i) { return !Popup(i, s.x0).Valid(); });
    return checks;
}

TEST(Fullscreen, BumpChecksShowTheModeInForceAndMultitextureIsOnAgainAfterEachSwitch) {
    Session s;
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.ChooseBump("t"));  // Only Base Texture
    ASSERT_TRUE(s.ChooseBump("u"));  // Use Multitexture off
    ASSERT_EQ(BumpChecks(s), (std::vector<bool>{false, true, false, false}));

    // In by the menu, out by Escape (the full-screen window has no menu).
    ASSERT_TRUE(s.Switch(true));
    ASSERT_EQ(s.window.width, kScreenWidth) << "File > Fullscreen";
    ASSERT_TRUE(s.Switch());
    ASSERT_EQ(s.window.width, e2e::layout::kWindowWidth);
    EXPECT_EQ(BumpChecks(s), (std::vector<bool>{false, true, false, true}))
        << "the mode in force, and the two-unit renderer chosen again";
    s.relievo.Close(s.window);
    EXPECT_EQ(s.relievo.WaitForExit(), 0);
}

TEST(Fullscreen, ClosingInFullScreenEndsTheProgramWithTheUsualLines) {
    Session s;
    ASSERT_TRUE(s.Start());
    e2e::TopWindow full = s.Switch();
    ASSERT_TRUE(full);
    ASSERT_EQ(full.width, kScreenWidth);
    size_t mark = s.relievo.ReadLog().size();
    s.relievo.Close(full);
    EXPECT_EQ(s.relievo.WaitForExit(), 0) << s.relievo.ReadStandardError();
    EXPECT_TRUE(
        e2e::LinesInOrder(LogSince(s.relievo, mark),
                          {"WM_CLOSE", "WM_DESTROY", "Restoring..", "Releasing HGLRC.",
                           "HGLRC Deleted: %u", "HDC Released: %u", "Application terminated."}));
    std::vector<std::string> lines = e2e::SplitLines(s.relievo.ReadLog());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Application terminated.");
}

// How many switches the log shows.
int Switches(const e2e::Program& relievo) {
    int n = 0;
    for (const std::string& line : e2e::SplitLines(relievo.ReadLog()))
        n += line == "Changing Display Mode..";
    return n;
}

// Round trips to full screen and back, with what the program holds sampled after each
// (e2e::Holdings), once the window it ends on is through its creation: over the second half
// no X resource type and no open file may grow, and the resident size no more than a few tens
// of KiB a switch, far below a frame's buffers.
TEST(Fullscreen, TwoHundredSwitchesLeaveNoXResourcesFilesOrMemoryBehind) {
    // glibc raises its mmap threshold to the size of each large block freed, so whether the
    // next frame buffer is mapped afresh (and given back) or taken from the heap (and kept)
    // varies from switch to switch: the resident size then swings by several MiB either way
    // with no trend. A fixed threshold makes it measure what is kept.
    setenv("GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=131072", 1);
    Session s;
    ASSERT_TRUE(s.Start());
    unsetenv("GLIBC_TUNABLES");
    // One round trip first, so that what the first full screen sets up once (the driver's
    // caches, the font atlas) is in the baseline.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(s.Switch()) << i;
    const std::map<std::string, int> start = s.relievo.ResourceCounts();
    ASSERT_FALSE(start.empty()) << "X-Resource gives no counts";
    ASSERT_EQ(start.count("GLXContext") ? start.at("GLXContext") : 0, 1);

#ifdef __SANITIZE_ADDRESS__
    constexpr int kRounds = 40;  // the program runs slower there
#else
    constexpr int kRounds = 100;  // 200 switches
#endif
    e2e::Holdings holdings;
    for (int round = 0; round < kRounds; ++round) {
        // One press a switch, each once the window has the keyboard: a press that switched
        // twice shows in the count below.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(s.Switch()) << "round " << round << ", switch " << i;
        ASSERT_TRUE(s.relievo.WaitForSwitchDone()) << "round " << round;
        holdings.Sample(s.relievo);
    }
    // One switch a press: an Escape that reached the new window too would have switched again.
    EXPECT_EQ(Switches(s.relievo), 2 + 2 * kRounds);
    printf("%d round trips:\n%s\n", kRounds, holdings.Report().c_str());
    EXPECT_TRUE(holdings.Grown().empty())
        << "grew over the second half: " << ::testing::PrintToString(holdings.Grown());
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer holds freed blocks back in its quarantine
    EXPECT_LE(holdings.ResidentKiBPerSample() / 2, 40.0) << "KiB of resident memory a switch";
#endif

    s.relievo.Close(s.window);
    EXPECT_EQ(s.relievo.WaitForExit(), 0);
}

struct HeldKeyCase {
    const char* name;
    bool synthetic;  // sent to the window (XSendEvent); otherwise held down through XTest
};

void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }

class OnePressOneSwitch : public ::testing::TestWithParam<HeldKeyCase> {};

// One press of Escape is one switch. Held down through XTest across the switch, the key's
// release is due to the window that went, and X repeats its press to the new window as
// long as it stays down (an automation tool that died before letting go leaves it so);
// sent to the window as a synthetic press and release, it reaches only that window.
// After a while with no further switch, the key let go and pressed again switches back.
TEST_P(OnePressOneSwitch, AKeyWhoseWindowWentSwitchesOnce) {
    const HeldKeyCase& c = GetParam();
    Session s;
    ASSERT_TRUE(s.Start());
    const unsigned long first = s.window.id;
    if (c.synthetic) s.relievo.SendKey(s.window, "Escape");
    else s.relievo.KeyDown("Escape");
    const unsigned long full = s.watch->WaitForMapped(first);
    ASSERT_NE(full, 0u) << "no switch";
    s.window = s.relievo.Refresh(Window(full));
    ASSERT_TRUE(s.relievo.TakeFocus(s.window));
    // Past X's delay before it repeats a held key (660 ms by default), several repeats long.
    EXPECT_EQ(s.watch->WaitForMapped(full, 2000), 0u) << "a second switch";
    EXPECT_EQ(Switches(s.relievo), 1);
    if (!c.synthetic) {
        s.relievo.KeyUp("Escape");
        // A release and a press within the same few milliseconds are X's repeat of a held
        // key, as SDL reads them: the hand lets go a frame before it presses again.
        ASSERT_TRUE(s.relievo.WaitForFrame(s.window));
    }

    s.relievo.Key("Escape");
    const unsigned long back = s.watch->WaitForMapped(full);
    ASSERT_NE(back, 0u) << "the next press did not switch back";
    s.window = s.relievo.Refresh(Window(back));
    EXPECT_EQ(s.window.width, e2e::layout::kWindowWidth);
    EXPECT_EQ(Switches(s.relievo), 2);
    s.relievo.Close(s.window);
    EXPECT_EQ(s.relievo.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnePressOneSwitch,
                         ::testing::Values(HeldKeyCase{"HeldThroughXTest", false},
                                           HeldKeyCase{"SentToTheWindow", true}),
                         [](const ::testing::TestParamInfo<HeldKeyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
