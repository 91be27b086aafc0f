// menu_popups_test.cpp -- the bar's popups as a user reads them off the screen: each is wide
// enough for its texts (the labels, the shortcuts in a column of their own, the check marks at
// the right, none touching another or the edge), and a click on the title of the open popup
// closes it, whether the popup was opened by a click or from the keyboard.
//
// The expected sizes are what a reader needs to tell the texts apart, written as numbers here,
// not the layer's layout constants: a popup laid out with a wrong constant fails.
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"

namespace {

using namespace e2e::menus;

// The texts of an item's row, left to right: columns of dark pixels, letters and the spaces
// between words joined (a word space is 3 to 4 pixels, letters stand closer).
std::vector<Span> Texts(const e2e::Image& shot, const Box& box, const Span& item) {
    return Runs(box.left, box.right, 8, [&](int x) {
        for (int y = item.first; y <= item.last; ++y)
            if (Dark(shot.Pixel(x, y))) return true;
        return false;
    });
}

// The program started with the keyboard, its bar showing the four titles.
struct Running : e2e::Launched {
    std::vector<Span> titles;

    ::testing::AssertionResult Start() {
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
        if (!relievo.TakeFocus(window)) return ::testing::AssertionFailure() << "no focus";
        relievo.MoveTo(window, 300, 300);  // off the bar
        titles = Titles(WaitForScreen(
            relievo, window, [](const e2e::Image& s) { return Titles(s).size() == kTitleCount; }));
        if (titles.size() != kTitleCount)
            return ::testing::AssertionFailure() << titles.size() << " menu titles on the bar";
        return ::testing::AssertionSuccess();
    }

    bool IsOpen(const e2e::Image& shot, int title) const {
        const Box box = Popup(shot, titles[title].first);
        return box.Valid() && !Items(shot, box).empty();
    }
    // Waits until the title's popup shows open (or closed); the screen then.
    e2e::Image WaitFor(int title, bool open) {
        return WaitForScreen(relievo, window,
                             [&](const e2e::Image& s) { return IsOpen(s, title) == open; });
    }
    void ClickTitle(int title) { relievo.Click(window, titles[title].Middle(), kBar / 2); }
};

// What each popup shows: how many items, and which of them has a shortcut beside its label
// (File > Fullscreen "Esc", View > Workbench "F2", Help > About "Alt+/") or a check mark
// (Bump's mode in force, All at start, and Use Multitexture, on where the driver has both
// extensions, as Mesa has).
struct PopupCase {
    const char* name;
    int title;
    std::vector<bool> second;  // per item: a second text (a shortcut or a mark) beside the label
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

class PopupWidth : public ::testing::TestWithParam<PopupCase> {};

// The label starts clear of the left edge; the shortcut stands well apart from the label, in
// a column that leaves the check marks' own column free at the right; a mark stands clear of
// the label and inside the right edge.
constexpr int kLeftMargin = 8;    // from the popup's left edge to a label
constexpr int kShortcutGap = 24;  // at least, from a label to its shortcut: three letters
constexpr int kMarkColumn = 20;   // kept free right of a shortcut: a check mark and its room
constexpr int kMarkGap = 12;      // at least, from a label to a check mark
constexpr int kRightMargin = 3;   // from a check mark to the popup's right edge

TEST_P(PopupWidth, HoldsItsLabelsShortcutsAndMarksApartAndInside) {
    const PopupCase& c = GetParam();
    Running run;
    ASSERT_TRUE(run.Start());
    run.ClickTitle(c.title);
    run.relievo.MoveTo(run.window, 300, 300);  // no item under the pointer, none highlighted
    const e2e::Image shot = run.WaitFor(c.title, true);
    shot.WritePng(run.relievo.FilePath(std::string("popup_") + c.name + ".png"));
    ASSERT_TRUE(run.IsOpen(shot, c.title)) << "the popup did not open";
    const Box box = Popup(shot, run.titles[c.title].first);
    const std::vector<Span> items = Items(shot, box);
    ASSERT_EQ(items.size(), c.second.size());
    const int width = box.right - box.left;
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        std::vector<Span> texts = Texts(shot, box, items[i]);
        for (Span& text : texts) text = {text.first - box.left, text.last - box.left};
        ASSERT_EQ(texts.size(), c.second[i] ? 2u : 1u)
            << "the label and what stands beside it run together (popup " << width
            << " pixels wide)";
        const Span& label = texts.front();
        EXPECT_GE(label.first, kLeftMargin) << "the label touches the left edge";
        if (!c.second[i]) {
            EXPECT_LE(label.last, width - kMarkColumn) << "the label runs into the marks' column";
            continue;
        }
        const Span& beside = texts.back();
        const bool mark = c.title == kBump;
        if (mark) {
            EXPECT_GE(beside.first - label.last, kMarkGap) << "the mark is too close to the label";
            EXPECT_LE(beside.last, width - 1 - kRightMargin) << "the mark touches the right edge";
        } else {
            EXPECT_GE(beside.first - label.last, kShortcutGap)
                << "the shortcut is too close to its label";
            EXPECT_LE(beside.last, width - kMarkColumn)
                << "the shortcut runs into the marks' column or past the edge";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupWidth,
                         ::testing::Values(PopupCase{"File", kFile, {true, false}},
                                           PopupCase{"Bump", kBump, {false, false, true, true}},
                                           PopupCase{"View", kView, {true}},
                                           PopupCase{"Help", kHelp, {true}}),
                         [](const ::testing::TestParamInfo<PopupCase>& info) {
                             return std::string(info.param.name);
                         });

// A click on the title of the open popup closes it, and it stays closed: for each title, with
// the popup opened by a click on its title and with it opened by Alt and its mnemonic.
TEST(PopupTitle, AClickOnTheOpenTitleClosesItsPopup) {
    Running run;
    ASSERT_TRUE(run.Start());
    const struct {
        int title;
        const char* mnemonic;  // nullptr: the title has none (View), so only clicks open it
    } titles[] = {{kFile, "f"}, {kBump, "b"}, {kView, nullptr}, {kHelp, "h"}};
    for (const auto& t : titles) {
        for (bool byKey : {false, true}) {
            if (byKey && !t.mnemonic) continue;
            SCOPED_TRACE("title " + std::to_string(t.title) + (byKey ? ", opened by Alt" : ""));
            if (byKey) run.relievo.Key(t.mnemonic, {e2e::kAlt});
            else run.ClickTitle(t.title);
            ASSERT_TRUE(run.IsOpen(run.WaitFor(t.title, true), t.title)) << "it did not open";

            run.ClickTitle(t.title);
            e2e::Image shot = run.WaitFor(t.title, false);
            ASSERT_FALSE(run.IsOpen(shot, t.title)) << "the click on its title left it open";
            // Two frames after the one that showed it closed, the click has had all its effect.
            ASSERT_TRUE(run.relievo.WaitForFrame(run.window));
            ASSERT_TRUE(run.relievo.WaitForFrame(run.window));
            shot = run.relievo.Screenshot(run.window);
            ASSERT_FALSE(run.IsOpen(shot, t.title)) << "it opened again";
            for (int other = 0; other < (int)kTitleCount; ++other)
                EXPECT_FALSE(run.IsOpen(shot, other)) << "popup " << other << " is open";
        }
    }
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

}  // namespace
