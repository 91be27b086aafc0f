// res_test.cpp -- the resource tables: every number the program loads names
// one entry, the menu template is well formed, its marks and commands agree
// with the program's modes and accelerators, the About box has its one tab
// stop inside its frame, and the icons are 16-colour pictures.
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "res/resource.h"
#include "state/state.h"  // BumpMode (values only; nothing is linked)

namespace {

// Checks the tables of programResources as plain data, with no window or dialog created. CountId
// tells whether a number names exactly one entry of a table. ReadMainMenu turns the flat menu list
// into one Popup per top-level menu, and the menu and accelerator tests take their command numbers
// from its result. The tables are only read, through this const reference, so the tests share no
// changing state and need no order.
const ResourceModule& R = programResources;

// Works for any table whose entries have an id. Each comparison adds 1 or 0, so a duplicate gives
// 2, which a search that stops at the first match would miss.
template <typename T>
int CountId(const T* table, int count, UINT id) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += table[i].id == id;
    return n;
}

TEST(Resources, EveryNumberTheProgramLoadsNamesExactlyOneEntry) {
    EXPECT_EQ(CountId(R.strings, R.stringCount, IDS_APP_TITLE), 1);
    // IDC_BUMP is expected in the strings, the menus and the accelerators. Uniqueness is counted
    // within one table, so sharing the number between them is no clash.
    EXPECT_EQ(CountId(R.strings, R.stringCount, IDC_BUMP), 1);
    EXPECT_EQ(CountId(R.menus, R.menuCount, IDC_BUMP), 1);
    EXPECT_EQ(CountId(R.accelerators, R.acceleratorCount, IDC_BUMP), 1);
    EXPECT_EQ(CountId(R.dialogs, R.dialogCount, IDD_ABOUTBOX), 1);
    EXPECT_EQ(CountId(R.icons, R.iconCount, IDI_BUMP), 1);
    EXPECT_EQ(CountId(R.icons, R.iconCount, IDI_SMALL), 1);
    // LoadStringA fills a 100-character buffer.
    for (int i = 0; i < R.stringCount; ++i) {
        // This has to stop the test, because the next line builds a std::string from the pointer.
        // The limit leaves room for the terminating zero: 99 characters and the zero fill the
        // buffer exactly.
        ASSERT_NE(R.strings[i].text, nullptr);
        EXPECT_LT(std::string(R.strings[i].text).size(), 100u);
    }
}

// One top-level menu with its items in template order, separators included. The title is a copy of
// its own, while the items' text still points into the resource table.
struct Popup {
    std::string text;
    std::vector<MenuItemTemplate> items;
};

// Reads the flat template as the layer does; a fault in the list fails the test.
std::vector<Popup> ReadMainMenu() {
    const MenuResource* menu = nullptr;
    for (int i = 0; i < R.menuCount; ++i)
        if (R.menus[i].id == IDC_BUMP) menu = &R.menus[i];
    std::vector<Popup> bar;
    // The ASSERT macros return without a value and so cannot be used in a function returning a
    // vector. The failure is recorded here and callers get an empty bar, so they must check sizes
    // before indexing.
    if (!menu) {
        ADD_FAILURE() << "no menu " << IDC_BUMP;
        return bar;
    }
    // MF_END closes one level only, so each level has its own flag. On a popup entry it marks the
    // last popup of the bar, whose items still follow and are read by the inner loop before
    // barEnded is tested again. Both loops also test the count, so a list without end marks cannot
    // run past the array.
    bool barEnded = false;
    int i = 0;
    while (i < menu->count && !barEnded) {
        const MenuItemTemplate& top = menu->items[i++];
        EXPECT_TRUE(top.flags & MF_POPUP) << "item " << i - 1 << " stands outside any popup";
        barEnded = top.flags & MF_END;
        bar.push_back({top.text ? top.text : "", {}});
        bool popupEnded = false;
        while (i < menu->count && !popupEnded) {
            const MenuItemTemplate& item = menu->items[i++];
            EXPECT_FALSE(item.flags & MF_POPUP) << "nested popup at " << i - 1;
            popupEnded = item.flags & MF_END;
            bar.back().items.push_back(item);
        }
        EXPECT_TRUE(popupEnded) << "popup " << bar.back().text << " is not closed";
    }
    EXPECT_TRUE(barEnded) << "the bar is not closed";
    EXPECT_EQ(i, menu->count) << "items after the end of the bar";
    return bar;
}

// The character after the single "&" of a text, lower-cased; 0 when there is
// none or more than one.
char Mnemonic(const std::string& text) {
    const size_t at = text.find('&');
    // A trailing "&" has no character after it and counts as none. "&File" gives 'f', while a
    // doubled "&&" gives 0 through the second search.
    if (at == std::string::npos || at + 1 >= text.size()) return 0;
    if (text.find('&', at + 1) != std::string::npos) return 0;
    // The cast matters where char is signed: tolower is undefined for negative values other than
    // EOF.
    return char(std::tolower(static_cast<unsigned char>(text[at + 1])));
}

// The workbench's View menu ("&View"), whose item ("Workbench\tF2") carries no mnemonic.
bool IsViewMenu(const Popup& popup) { return popup.text == "&View"; }

// Every title of the bar has a mnemonic of its own (Alt+V opens View); so has every item but
// the View menu's.
TEST(Resources, MenuItemsHaveOneUniqueMnemonicAndDistinctCommands) {
    const std::vector<Popup> bar = ReadMainMenu();
    std::set<char> barKeys;
    std::set<UINT> commands;
    for (const Popup& popup : bar) {
        const char key = Mnemonic(popup.text);
        EXPECT_NE(key, 0) << popup.text;
        EXPECT_TRUE(barKeys.insert(key).second) << "mnemonic of " << popup.text << " repeats";
        if (IsViewMenu(popup)) {
            for (const MenuItemTemplate& item : popup.items)
                EXPECT_TRUE(commands.insert(item.id).second) << "command " << item.id << " repeats";
            continue;
        }
        std::set<char> keys;
        for (const MenuItemTemplate& item : popup.items) {
            if (item.flags & MF_SEPARATOR) {
                EXPECT_EQ(item.id, 0u);
                continue;
            }
            ASSERT_NE(item.text, nullptr);
            EXPECT_NE(item.id, 0u) << item.text;
            EXPECT_TRUE(commands.insert(item.id).second) << "command " << item.id << " repeats";
            const char itemKey = Mnemonic(item.text);
            EXPECT_NE(itemKey, 0) << item.text;
            EXPECT_TRUE(keys.insert(itemKey).second) << "mnemonic of " << item.text << " repeats";
        }
    }
}

TEST(Resources, BumpMenuOffersTheModesAndMarksTheInitialOne) {
    const std::vector<Popup> bar = ReadMainMenu();
    std::vector<UINT> checked;
    std::set<UINT> commands;
    for (const Popup& popup : bar) {
        for (const MenuItemTemplate& item : popup.items) {
            commands.insert(item.id);
            if (item.flags & MF_CHECKED) checked.push_back(item.id);
        }
    }
    // A mode's numeric value is also the id of its menu command, which is what the casts rely on.
    for (BumpMode mode : {HeightMapOnly, BaseTextureOnly, All}) {
        EXPECT_TRUE(commands.count(UINT(mode))) << "no menu command for mode " << mode;
    }
    EXPECT_TRUE(commands.count(ID_BUMP_MULTITEXTURE));
    // Marks are gathered from the whole bar, so one on any further item fails here too. The test
    // must stop on a wrong count, since the next line indexes the vector.
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0], UINT(All)) << "the mark shows the mode the program starts in";
}

TEST(Resources, AcceleratorsGiveMenuCommandsWithTheRightKeyKind) {
    std::set<UINT> commands;
    for (const Popup& popup : ReadMainMenu())
        for (const MenuItemTemplate& item : popup.items) commands.insert(item.id);
    const AcceleratorResource* table = nullptr;
    for (int i = 0; i < R.acceleratorCount; ++i)
        if (R.accelerators[i].id == IDC_BUMP) table = &R.accelerators[i];
    ASSERT_NE(table, nullptr);
    // The flags are part of the entry, so the same key with different modifiers is not a repeat.
    std::set<std::pair<int, WORD>> keys;
    for (int i = 0; i < table->count; ++i) {
        const ACCEL& a = table->entries[i];
        EXPECT_TRUE(commands.count(a.cmd)) << "accelerator " << i << " names no menu command";
        EXPECT_TRUE(keys.insert({a.fVirt, a.key}).second) << "accelerator " << i << " repeats";
        // Escape and F2 are keys; "/" and "?" are characters (as virtual keys
        // they would be other keys altogether).
        if (a.key == VK_ESCAPE || a.key == VK_F2) {
            // Without this flag the F2 code, 0x71, would be taken as the character 'q'.
            EXPECT_TRUE(a.fVirt & FVIRTKEY);
        } else {
            EXPECT_FALSE(a.fVirt & FVIRTKEY) << "character accelerator " << char(a.key);
        }
    }
}

// The demo's three menus and three accelerators as they are, and the workbench's View menu
// (Alt+V) between Bump and Help with its one item, unchecked at start, whose F2 is a fourth
// accelerator after the three.
TEST(Resources, ViewStandsBetweenBumpAndHelpWithTheWorkbenchOnF2) {
    const std::vector<Popup> bar = ReadMainMenu();
    std::vector<std::string> titles;
    for (const Popup& popup : bar) titles.push_back(popup.text);
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Bump", "&View", "&Help"}));
    ASSERT_EQ(bar.size(), 4u);
    ASSERT_EQ(bar[2].items.size(), 1u);
    EXPECT_STREQ(bar[2].items[0].text, "Workbench\tF2");
    EXPECT_EQ(bar[2].items[0].id, UINT(ID_VIEW_WORKBENCH));
    EXPECT_FALSE(bar[2].items[0].flags & MF_CHECKED);
    EXPECT_EQ(bar[0].items.size(), 3u);
    EXPECT_EQ(bar[1].items.size(), 5u);
    ASSERT_EQ(bar[3].items.size(), 1u);
    EXPECT_STREQ(bar[3].items[0].text, "&About ...");

    const AcceleratorResource* table = nullptr;
    for (int i = 0; i < R.acceleratorCount; ++i)
        if (R.accelerators[i].id == IDC_BUMP) table = &R.accelerators[i];
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 4);
    const ACCEL expected[] = {
        {FALT | FNOINVERT, '/', IDM_ABOUT},
        {FALT | FNOINVERT, '?', IDM_ABOUT},
        {FVIRTKEY | FNOINVERT, VK_ESCAPE, ID_FILE_FULLSCREEN},
        {FVIRTKEY | FNOINVERT, VK_F2, ID_VIEW_WORKBENCH},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table->entries[i].fVirt, expected[i].fVirt) << i;
        EXPECT_EQ(table->entries[i].key, expected[i].key) << i;
        EXPECT_EQ(table->entries[i].cmd, expected[i].cmd) << i;
    }
}

TEST(Resources, AboutBoxHasOneTabStopAndEveryControlInsideIt) {
    const DialogTemplate* about = nullptr;
    for (int i = 0; i < R.dialogCount; ++i)
        if (R.dialogs[i].id == IDD_ABOUTBOX) about = &R.dialogs[i];
    ASSERT_NE(about, nullptr);
    int tabStops = 0;
    for (int i = 0; i < about->controlCount; ++i) {
        const DialogControlTemplate& c = about->controls[i];
        ASSERT_NE(c.text, nullptr) << "control " << i;
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        // Touching the edge is allowed: in a box 200 wide, a control at 150 with width 50 just
        // fits.
        EXPECT_LE(c.x + c.cx, about->cx) << "control " << i << " sticks out";
        EXPECT_LE(c.y + c.cy, about->cy) << "control " << i << " sticks out";
        if (c.style & WS_TABSTOP) {
            ++tabStops;
            EXPECT_EQ(c.id, IDOK);
            EXPECT_STREQ(c.controlClass, "BUTTON");
            EXPECT_TRUE(c.style & BS_DEFPUSHBUTTON) << "Enter must end the box";
        }
        // The static control's type is a number in the low bits, not a separate flag, so it is
        // masked and compared. The class is needed as well, because the same value 3 on a button
        // means an automatic check box.
        if ((c.style & 0xF) == SS_ICON && std::string(c.controlClass) == "STATIC") {
            EXPECT_EQ(CountId(R.icons, R.iconCount, c.iconId), 1) << "icon " << c.iconId;
        }
    }
    EXPECT_EQ(tabStops, 1);
}

TEST(Resources, IconsAreSixteenColourPicturesInTheSizesTheClassNeeds) {
    // One icon id can hold several pictures. Collecting id and width pairs lets the checks at the
    // end ask for a size without depending on the order of the images; width alone is enough
    // because each image must be square.
    std::set<std::pair<UINT, int>> sizes;
    for (int i = 0; i < R.iconCount; ++i) {
        const IconResource& icon = R.icons[i];
        for (int k = 0; k < icon.count; ++k) {
            const IconImage& image = icon.images[k];
            ASSERT_EQ(image.width, image.height);
            ASSERT_NE(image.palette, nullptr);
            sizes.insert({icon.id, image.width});
            // A mask value of 0 marks an opaque pixel. Only those are counted, so palette indices
            // hidden under the mask do not make a picture look more colourful. A 32 by 32 image
            // has 1024 pixels and needs at least 513 opaque ones.
            int opaque = 0;
            std::set<int> colours;
            for (int p = 0; p < image.width * image.height; ++p) {
                ASSERT_LT(image.pixels[p], 16) << "icon " << icon.id << " pixel " << p;
                ASSERT_LE(image.mask[p], 1) << "icon " << icon.id << " pixel " << p;
                if (!image.mask[p]) {
                    ++opaque;
                    colours.insert(image.pixels[p]);
                }
            }
            // A picture: mostly opaque, and more than a couple of colours.
            EXPECT_GT(opaque, image.width * image.height / 2) << "icon " << icon.id;
            // This counts distinct palette indices, not the colours they stand for; five is the
            // least that passes.
            EXPECT_GT(colours.size(), 4u) << "icon " << icon.id;
        }
    }
    EXPECT_TRUE(sizes.count({IDI_BUMP, 32}));
    EXPECT_TRUE(sizes.count({IDI_BUMP, 16}));
    EXPECT_TRUE(sizes.count({IDI_SMALL, 16}));
}

}  // namespace
