// menu_input_test.cpp -- the menus of the real program in the hand, as on a desktop:
// the pointer highlights what it is over and slides from one open menu to the next,
// F10 or Alt alone enters the bar from the keyboard, the arrows, Return and Escape
// walk it, Alt with a mnemonic chooses (Alt+V the View menu), the mnemonics are underlined while
// Alt counts, and Escape in a menu never reaches the Fullscreen accelerator.
//
// The screens are read the way a user reads them (tests/e2e/menu_screen.h); each test
// keeps its screenshots beside it (its working directory).
#include <chrono>
#include <functional>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"

namespace {

using namespace e2e::menus;

// The highlight under a title or an item: the light style's blue, which text and
// white and the bar's gray never are.
bool Blue(uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, b = rgb & 0xFF;
    return b > 200 && b - r > 80;
}

constexpr uint32_t kButtonFace = 0xE1E1E1, kButtonHot = 0xE5F1FB;  // the About box's OK

int Count(const e2e::Image& shot, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) n += shot.Pixel(x, y) == rgb;
    return n;
}

int DarkIn(const e2e::Image& shot, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Dark(shot.Pixel(x, y));
    return n;
}

// The program, its window and the bar's four titles.
struct Running : e2e::Launched {
    std::vector<Span> titles;
    e2e::Image idle;  // the bar as it stands with nothing in use

    ::testing::AssertionResult Start() {
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
        relievo.MoveTo(window, 300, 300);  // off the bar
        idle = WaitForScreen(relievo, window,
                             [](const e2e::Image& s) { return Titles(s).size() == kTitleCount; });
        titles = Titles(idle);
        if (titles.size() != kTitleCount)
            return ::testing::AssertionFailure() << titles.size() << " menu titles on the bar";
        return ::testing::AssertionSuccess();
    }

    // Which title shows highlighted (in its left padding, above its text); -1 for none.
    int HighlightedTitle(const e2e::Image& shot) const {
        int found = -1;
        for (size_t i = 0; i < titles.size(); ++i)
            if (Blue(shot.Pixel(titles[i].first - 3, 2))) found = found < 0 ? (int)i : -2;
        return found;
    }
    // The popup under the title, if one is open: a white box whose left edge stands just
    // left of the title's text (another title's popup may reach under this title).
    Box PopupUnder(const e2e::Image& shot, int title) const {
        Box box = Popup(shot, titles[title].first);
        if (box.left < titles[title].first - 12) return Box();
        return box;
    }
    // Which item of the popup is highlighted (in its left padding); -1 for none.
    static int HighlightedItem(const e2e::Image& shot, const Box& box) {
        std::vector<Span> items = Items(shot, box);
        int found = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (Blue(shot.Pixel(box.left + 5, items[i].Middle()))) found = found < 0 ? (int)i : -2;
        return found;
    }
    // Waits until the screen shows the title highlighted (-1: none) with its popup
    // open or not.
    e2e::Image WaitFor(int title, bool open) {
        return WaitForScreen(relievo, window, [&](const e2e::Image& s) {
            if (HighlightedTitle(s) != title) return false;
            for (int t = 0; t < 3; ++t)
                if (PopupUnder(s, t).Valid() != (open && t == title)) return false;
            return true;
        });
    }
    e2e::Image WaitForItem(int title, int item) {
        return WaitForScreen(relievo, window, [&](const e2e::Image& s) {
            Box box = PopupUnder(s, title);
            return box.Valid() && HighlightedItem(s, box) == item;
        });
    }
    // The window is still the windowed one: no Escape reached the Fullscreen command. Asked
    // once two frames have come after the one that showed the last key's effect: a switch
    // the key set off would have begun by then (its window gone, its log line written).
    bool StillWindowed() {
        if (relievo.WaitForFrame(window, 5000)) relievo.WaitForFrame(window, 5000);
        return relievo.Running() && relievo.Refresh(window).width == window.width &&
               relievo.ReadLog().find("Changing Display Mode") == std::string::npos;
    }
    void End() {
        relievo.Close(window);
        EXPECT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();
    }
};

// ---------------------------------------------------------------------------
// The pointer
// ---------------------------------------------------------------------------

// How the pointer gets there: XTest motion (a person's mouse) or a warp, which moves
// the pointer without the raw device events that some servers never send.
struct Pointer {
    const char* name;
    bool warp;
};

class MenuPointer : public ::testing::TestWithParam<Pointer> {
protected:
    void Move(Running& run, int x, int y) {
        if (GetParam().warp) run.relievo.WarpTo(run.window, x, y);
        else run.relievo.MoveTo(run.window, x, y);
    }
};

TEST_P(MenuPointer, HighlightsWhatItIsOverAndSlidesFromOneOpenMenuToTheNext) {
    Running run;
    ASSERT_TRUE(run.Start());
    const std::string name = GetParam().name;
    EXPECT_EQ(run.HighlightedTitle(run.idle), -1);

    // Over a title with nothing open: the title alone lights up.
    Move(run, run.titles[kHelp].Middle(), kBar / 2);
    e2e::Image shot = run.WaitFor(kHelp, false);
    shot.WritePng(name + "_hot_title.png");
    ASSERT_EQ(run.HighlightedTitle(shot), kHelp) << "Help is not highlighted under the pointer";

    // A click opens File (clicks are XTest in both cases); the item under the pointer
    // lights up, the others do not.
    run.relievo.Click(run.window, run.titles[0].Middle(), kBar / 2);
    shot = run.WaitFor(0, true);
    Box file = run.PopupUnder(shot, 0);
    ASSERT_TRUE(file.Valid()) << "File did not open";
    std::vector<Span> items = Items(shot, file);
    ASSERT_EQ(items.size(), 2u);
    for (int item : {1, 0}) {
        Move(run, file.left + 30, items[item].Middle());
        shot = run.WaitForItem(0, item);
        shot.WritePng(name + "_hot_item_" + std::to_string(item) + ".png");
        EXPECT_EQ(Running::HighlightedItem(shot, file), item) << "item " << item;
    }
    Move(run, file.right + 40, 200);  // off the popup: no item stays lit
    EXPECT_EQ(Running::HighlightedItem(run.WaitForItem(0, -1), file), -1);

    // Onto the other titles, without a click: each opens in turn.
    for (int title : {kBump, kView, kHelp, kFile}) {
        Move(run, run.titles[title].Middle(), kBar / 2);
        shot = run.WaitFor(title, true);
        shot.WritePng(name + "_slide_" + std::to_string(title) + ".png");
        ASSERT_TRUE(run.PopupUnder(shot, title).Valid()) << "title " << title << " did not open";
        for (int other = 0; other < (int)kTitleCount; ++other) {
            if (other == title) continue;
            EXPECT_FALSE(run.PopupUnder(shot, other).Valid()) << other;
        }
    }

    // Escape closes the menu, and reaches nothing else; once the pointer leaves the
    // bar no title stays highlighted.
    run.relievo.Key("Escape");
    Move(run, 300, 300);
    shot = run.WaitFor(-1, false);
    shot.WritePng(name + "_closed.png");
    EXPECT_EQ(run.HighlightedTitle(shot), -1);
    EXPECT_FALSE(run.PopupUnder(shot, 0).Valid());
    EXPECT_TRUE(run.StillWindowed()) << "Escape in the menu switched the display";
    run.End();
}

INSTANTIATE_TEST_SUITE_P(Moves, MenuPointer,
                         ::testing::Values(Pointer{"xtest", false}, Pointer{"warped", true}),
                         [](const ::testing::TestParamInfo<Pointer>& info) {
                             return std::string(info.param.name);
                         });

// ImGui's own widgets see the pointer too: the About box's OK button lights up under a
// warped pointer (ImGui once kept the position of the last click).
TEST(MenuPointerInImGui, TheAboutBoxButtonLightsUnderAWarpedPointer) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.relievo.Key("slash", {e2e::kAlt});
    e2e::Image shot = WaitForScreen(
        run.relievo, run.window, [&](const e2e::Image& s) { return Count(s, kButtonFace) > 200; });
    ASSERT_GT(Count(shot, kButtonFace), 200) << "no About box";
    EXPECT_LT(Count(shot, kButtonHot), 50);
    // The button's face: the middle of the pixels of its colour.
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.Pixel(x, y) == kButtonFace) sx += x, sy += y, ++n;
    ASSERT_GT(n, 0);
    run.relievo.WarpTo(run.window, (int)(sx / n), (int)(sy / n));
    shot = WaitForScreen(run.relievo, run.window,
                         [&](const e2e::Image& s) { return Count(s, kButtonHot) > 200; });
    shot.WritePng("about_hot_ok.png");
    EXPECT_GT(Count(shot, kButtonHot), 200) << "the OK button does not light under the pointer";
    run.relievo.Key("Return");
    WaitForScreen(run.relievo, run.window,
                  [&](const e2e::Image& s) { return Count(s, kButtonFace) < 50; });
    run.End();
}

// ---------------------------------------------------------------------------
// The keyboard
// ---------------------------------------------------------------------------

TEST(MenuKeys, F10OrAltAloneHighlightsTheFirstTitleArrowsWalkTheBarEscapeLeaves) {
    Running run;
    ASSERT_TRUE(run.Start());
    struct Enter {
        const char* name;
        std::function<void(e2e::Program&)> press;
    };
    const Enter ways[] = {
        {"f10", [](e2e::Program& p) { p.Key("F10"); }},
        {"alt", [](e2e::Program& p) { p.Key(e2e::kAlt); }},
    };
    for (const Enter& way : ways) {
        SCOPED_TRACE(way.name);
        way.press(run.relievo);
        e2e::Image shot = run.WaitFor(0, false);
        shot.WritePng(std::string("keys_") + way.name + ".png");
        ASSERT_EQ(run.HighlightedTitle(shot), 0) << "File is not highlighted";
        const struct {
            const char* key;
            int title;
        } steps[] = {{"Right", kBump}, {"Right", kView}, {"Right", kHelp}, {"Right", kFile},
                     {"Left", kHelp},  {"Left", kView},  {"Left", kBump}};
        for (const auto& step : steps) {
            run.relievo.Key(step.key);
            shot = run.WaitFor(step.title, false);
            EXPECT_EQ(run.HighlightedTitle(shot), step.title) << step.key;
        }
        // Escape leaves the bar without reaching the Fullscreen command (checked below;
        // that the arrows do not also walk the view is the overlay gl test's).
        run.relievo.Key("Escape");
        shot = run.WaitFor(-1, false);
        EXPECT_EQ(run.HighlightedTitle(shot), -1);
    }
    EXPECT_TRUE(run.StillWindowed());
    // Alt held with another key is not Alt alone: Alt+/ opens the About box as before,
    // and its release leaves the bar as it was.
    run.relievo.Key("slash", {e2e::kAlt});
    e2e::Image about = WaitForScreen(
        run.relievo, run.window, [&](const e2e::Image& s) { return Count(s, kButtonFace) > 200; });
    ASSERT_GT(Count(about, kButtonFace), 200) << "Alt+/ did not open the About box";
    EXPECT_EQ(run.HighlightedTitle(about), -1);
    run.relievo.Key("Escape");  // the About box's
    about = WaitForScreen(run.relievo, run.window,
                          [&](const e2e::Image& s) { return Count(s, kButtonFace) < 50; });
    ASSERT_LT(Count(about, kButtonFace), 50) << "Escape did not close the About box";
    // Escape with nothing of the bar in use is the Fullscreen accelerator's, as ever.
    run.relievo.Key("Escape");
    e2e::TopWindow now = run.window;
    e2e::WaitUntil([&] {
        now = run.relievo.WaitForWindow("");
        return now.width == e2e::kScreenWidth;
    });
    EXPECT_EQ(now.width, e2e::kScreenWidth) << "Escape off the menus did not switch to full screen";
    run.relievo.Close(now);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

TEST(MenuKeys, DownOpensUpAndDownSkipSeparatorsAndGrayItemsReturnChoosesEscapeStepsBack) {
    Running run;
    // A driver without GL_ARB_multitexture: Use Multitexture is gray.
    run.relievo.SetEnvironment("MESA_EXTENSION_OVERRIDE", "-GL_ARB_multitexture");
    ASSERT_TRUE(run.Start());
    run.relievo.Key("F10");
    run.WaitFor(0, false);
    run.relievo.Key("Right");
    run.WaitFor(1, false);
    run.relievo.Key("Down");
    e2e::Image shot = run.WaitForItem(1, 0);
    shot.WritePng("keys_bump_open.png");
    Box bump = run.PopupUnder(shot, 1);
    ASSERT_TRUE(bump.Valid()) << "Down did not open Bump";
    // Three modes in dark text; Use Multitexture gray, so not counted as an item.
    ASSERT_EQ(Items(shot, bump).size(), 3u) << "Use Multitexture is not gray";
    EXPECT_EQ(Running::HighlightedItem(shot, bump), 0);
    // Past the separator and the gray item, round the ends, both ways.
    const struct {
        const char* key;
        int item;
    } steps[] = {{"Down", 1}, {"Down", 2}, {"Down", 0}, {"Up", 2}, {"Up", 1}};
    for (const auto& step : steps) {
        run.relievo.Key(step.key);
        shot = run.WaitForItem(1, step.item);
        EXPECT_EQ(Running::HighlightedItem(shot, bump), step.item) << step.key;
    }
    // Return chooses Only Base Texture: the menu closes and the mark moves to it.
    run.relievo.Key("Return");
    shot = run.WaitFor(-1, false);
    ASSERT_FALSE(run.PopupUnder(shot, 1).Valid()) << "Return did not close the menu";
    run.relievo.Click(run.window, run.titles[1].Middle(), kBar / 2);
    run.relievo.MoveTo(run.window, 300, 300);  // off the bar, so that no title is lit by it
    shot = run.WaitFor(1, true);
    shot.WritePng("keys_bump_chosen.png");
    bump = run.PopupUnder(shot, 1);
    std::vector<Span> items = Items(shot, bump);
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Checked(shot, bump, items[i]), i == 1) << "item " << i;
    run.relievo.Key("Escape");  // opened by the mouse: Escape closes it all
    shot = run.WaitFor(-1, false);
    EXPECT_EQ(run.HighlightedTitle(shot), -1);

    // Opened from the keyboard, Escape steps back: the popup, then the bar.
    run.relievo.Key("F10");
    run.WaitFor(0, false);
    run.relievo.Key("Return");
    shot = run.WaitForItem(0, 0);
    ASSERT_TRUE(run.PopupUnder(shot, 0).Valid()) << "Return did not open File";
    run.relievo.Key("Right");  // to the next title's popup
    shot = run.WaitForItem(1, 0);
    ASSERT_TRUE(run.PopupUnder(shot, 1).Valid()) << "Right did not move to Bump";
    run.relievo.Key("Escape");
    shot = run.WaitFor(1, false);
    EXPECT_FALSE(run.PopupUnder(shot, 1).Valid());
    EXPECT_EQ(run.HighlightedTitle(shot), 1);
    run.relievo.Key("Escape");
    shot = run.WaitFor(-1, false);
    EXPECT_EQ(run.HighlightedTitle(shot), -1);
    EXPECT_TRUE(run.StillWindowed()) << "an Escape reached the Fullscreen command";
    run.End();
}

TEST(MenuKeys, AltWithAnItemsMnemonicChoosesItWhileItsPopupIsOpen) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.relievo.Key("b", {e2e::kAlt});  // "&Bump"
    e2e::Image shot = run.WaitForItem(1, 0);
    ASSERT_TRUE(run.PopupUnder(shot, 1).Valid()) << "Alt+B did not open Bump";
    run.relievo.Key("m", {e2e::kAlt});  // "Only Height&Map"
    shot = run.WaitFor(-1, false);
    ASSERT_FALSE(run.PopupUnder(shot, 1).Valid()) << "Alt+M did not choose";
    run.relievo.Key("b", {e2e::kAlt});
    shot = run.WaitForItem(1, 0);
    Box bump = run.PopupUnder(shot, 1);
    std::vector<Span> items = Items(shot, bump);
    ASSERT_GE(items.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Checked(shot, bump, items[i]), i == 0) << "item " << i;
    // Alt+F while Bump is open moves to File, where Alt+X is Exit.
    run.relievo.Key("f", {e2e::kAlt});
    shot = run.WaitForItem(0, 0);
    ASSERT_TRUE(run.PopupUnder(shot, 0).Valid()) << "Alt+F did not move to File";
    run.relievo.Key("x", {e2e::kAlt});
    EXPECT_EQ(run.relievo.WaitForExit(), 0) << "Alt+X did not choose Exit";
}

// Alt+V opens the workbench's View menu, as Alt+F and Alt+B open theirs; Return chooses its
// one item, which opens the panel at the window's right.
TEST(MenuKeys, AltVOpensTheViewMenu) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.relievo.Key("v", {e2e::kAlt});
    e2e::Image shot = run.WaitForItem(kView, 0);
    shot.WritePng("alt_v.png");
    const Box view = run.PopupUnder(shot, kView);
    ASSERT_TRUE(view.Valid()) << "Alt+V did not open View";
    EXPECT_EQ(Items(shot, view).size(), 1u);
    run.relievo.Key("Return");
    // The panel's light grey face along the window's right edge.
    auto panel = [](const e2e::Image& s) {
        int face = 0;
        for (int y = kBar; y < s.height; ++y) face += s.Pixel(s.width - 30, y) == 0xF0F0F0;
        return face > (s.height - kBar) / 2;
    };
    shot = WaitForScreen(run.relievo, run.window, [&](const e2e::Image& s) {
        return !run.PopupUnder(s, kView).Valid() && panel(s);
    });
    EXPECT_TRUE(panel(shot)) << "no panel";
    EXPECT_TRUE(run.StillWindowed());
    run.End();
}

// The mnemonic letters are underlined while Alt is held and while the bar is used from
// the keyboard; never otherwise.
TEST(MenuKeys, MnemonicsAreUnderlinedWhileAltIsHeldAndInKeyboardMode) {
    Running run;
    ASSERT_TRUE(run.Start());
    // Under the titles' letters, below the baseline: "File", "Bump", "View" and "Help"
    // reach there only with an underline (the p of Bump is not its mnemonic, so only File's,
    // View's and Help's first letters are looked at).
    auto underlined = [&](const e2e::Image& s) {
        int lines = 0;
        for (int t : {kFile, kView, kHelp}) {
            const int x0 = run.titles[t].first;
            lines += DarkIn(s, x0, x0 + 6, kBar - 5, kBar - 2) >= 3;
        }
        return lines;
    };
    EXPECT_EQ(underlined(run.idle), 0) << "underlined with nothing held";
    run.relievo.KeyDown(e2e::kAlt);
    e2e::Image shot = WaitForScreen(run.relievo, run.window,
                                    [&](const e2e::Image& s) { return underlined(s) == 3; });
    shot.WritePng("underline_alt_held.png");
    EXPECT_EQ(underlined(shot), 3) << "Alt held shows no underline";
    run.relievo.KeyUp(e2e::kAlt);  // Alt alone: keyboard mode, still underlined
    shot = run.WaitFor(0, false);
    EXPECT_EQ(underlined(shot), 3) << "keyboard mode shows no underline";
    run.relievo.Key("Escape");
    shot = WaitForScreen(run.relievo, run.window, [&](const e2e::Image& s) {
        return underlined(s) == 0 && run.HighlightedTitle(s) == -1;
    });
    shot.WritePng("underline_gone.png");
    EXPECT_EQ(underlined(shot), 0) << "the underline stayed after leaving the bar";
    run.End();
}

}  // namespace
