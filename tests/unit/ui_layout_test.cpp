// ui_layout_test.cpp -- the overlay's pure rules: dialog units to pixels, the shortcut
// texts beside the menu items, the menu texts without their mnemonic marks.
#include <gtest/gtest.h>

#include "platform/ui/ui_local.h"

namespace {

using platform::DialogBaseUnits;

TEST(DialogUnits, BaseUnitsAsGdiComputesThem) {
    // Liberation Sans at a 13.33 px em: the 52 letters span 405 px, the line 14.9 px.
    DialogBaseUnits base = platform::BaseUnitsFromMetrics(405, 14.9f);
    EXPECT_EQ(base.averageCharWidth, 8);  // (405 / 26 + 1) / 2, in integers
    EXPECT_EQ(base.charHeight, 15);
    EXPECT_EQ(platform::BaseUnitsFromMetrics(364, 13.0f).averageCharWidth, 7);  // 14 + 1 = 15 -> 7
}

TEST(DialogUnits, ConvertWithRoundingToTheNearestPixel) {
    const DialogBaseUnits base = {8, 15};
    struct Case {
        int units;
        int x, y;  // pixels across (units * 8 / 4) and down (units * 15 / 8)
    };
    const Case cases[] = {
        {163, 326, 306},  // 305.625
        {85, 170, 159},   // 159.375
        {22, 44, 41},     // 41.25
        {17, 34, 32},     // 31.875
        {4, 8, 8},        // 7.5: halves round away from zero
        {0, 0, 0},       {-4, -8, -8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::DialogUnitsToPixelsX(c.units, base), c.x) << c.units;
        EXPECT_EQ(platform::DialogUnitsToPixelsY(c.units, base), c.y) << c.units;
    }
}

TEST(ShortcutText, OneEntryATable) {
    struct Case {
        ACCEL accel;
        const char* text;
    };
    const Case cases[] = {
        {{FVIRTKEY | FNOINVERT, VK_ESCAPE, 32771}, "Esc"},
        {{FALT | FNOINVERT, '/', 104}, "Alt+/"},
        {{FALT | FNOINVERT, '?', 104}, "Alt+?"},
        {{FVIRTKEY | FCONTROL, 'O', 1}, "Ctrl+O"},
        {{0, 0x0F, 1}, "Ctrl+O"},  // the control character of Ctrl+O
        {{FVIRTKEY | FSHIFT, VK_F1 + 4, 1}, "Shift+F5"},
        {{FVIRTKEY, VK_DELETE, 1}, "Del"},
        {{FVIRTKEY, 0xE8, 1}, ""},  // a key with no name shows nothing
    };
    for (const Case& c : cases) EXPECT_EQ(platform::AcceleratorText(c.accel), c.text);
}

TEST(ShortcutText, TheFirstEntryOfTheCommandIsShown) {
    const ACCEL table[] = {
        {FALT | FNOINVERT, '/', 104},
        {FALT | FNOINVERT, '?', 104},
        {FVIRTKEY | FNOINVERT, VK_ESCAPE, 32771},
    };
    EXPECT_EQ(platform::AcceleratorTextFor(table, 3, 104), "Alt+/");
    EXPECT_EQ(platform::AcceleratorTextFor(table, 3, 32771), "Esc");
    EXPECT_EQ(platform::AcceleratorTextFor(table, 3, 105), "");
    EXPECT_EQ(platform::AcceleratorTextFor(nullptr, 0, 104), "");
}

TEST(MenuLabel, MnemonicMarksAreNotShown) {
    EXPECT_EQ(platform::MenuLabel("&File"), "File");
    EXPECT_EQ(platform::MenuLabel("Only Height&Map"), "Only HeightMap");
    EXPECT_EQ(platform::MenuLabel("&About ..."), "About ...");
    EXPECT_EQ(platform::MenuLabel("Salt && Pepper"), "Salt & Pepper");
    EXPECT_EQ(platform::MenuLabel("Trailing&"), "Trailing");
    EXPECT_EQ(platform::MenuLabel(""), "");
}

}  // namespace
