// gl_format_test.cpp -- choosing among pixel formats on a given list, and the logical palette's
// entries for a format's channel layout.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gl/palette.h"
#include "gl/pixel_format.h"
#include "platform/testing.h"
#include "tests/unit/pixel_format_test_support.h"

namespace {

using pfd_test::Format;
using pfd_test::PaletteFormat;

// The formats a window can draw to with OpenGL but without a back buffer; in the list below only
// format 7 has exactly these flags.
const DWORD kWindowGl = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
const DWORD kDouble = kWindowGl | PFD_DOUBLEBUFFER;

// Formats 1..8 of a display with a palette-based format among true-colour ones.
const PIXELFORMATDESCRIPTOR kList[] = {
    Format(kDouble | PFD_NEED_PALETTE, PFD_TYPE_COLORINDEX, 8, 16),          // 1
    Format(kDouble, PFD_TYPE_RGBA, 16, 16),                                  // 2
    Format(kDouble, PFD_TYPE_RGBA, 24, 16, 8),                               // 3: alpha
    Format(kDouble, PFD_TYPE_RGBA, 24, 16),                                  // 4
    Format(kDouble, PFD_TYPE_RGBA, 24, 16),                                  // 5: same as 4
    Format(kDouble, PFD_TYPE_RGBA, 24, 24, 0, 8),                            // 6: stencil
    Format(kWindowGl, PFD_TYPE_RGBA, 24, 32),                                // 7: single
    Format(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, PFD_TYPE_RGBA, 30, 24),  // 8: bitmap only
};

// One request put to kList and the format expected for it.
struct ChooseCase {
    const char* name;
    PIXELFORMATDESCRIPTOR request;
    // Counted from 1 as the list's comments count, so 4 means kList[3]; 0 means that no format
    // fits.
    int chosen;
};

// No format in the list is stereo, so the last case drops this don't-care flag and asks for
// PFD_STEREO to get no match.
const DWORD kAsked = kDouble | PFD_STEREO_DONTCARE;

// Colour and depth are minimums, and a hard requirement rules a format out before closeness
// counts. Asking for 17 colour bits and 16 of depth leaves 3, 4, 5 and 6: 3 has unasked alpha, 6
// has more depth and stencil, and 4 wins its tie with 5 by the lower index. Asking for depth 17
// gives 6 despite its stencil, since 7 is single-buffered; for the same reason depth 32 finds
// nothing until double buffering is a don't-care.
const ChooseCase kChooseCases[] = {
    {"ExactColourAndDepth", Format(kAsked, PFD_TYPE_RGBA, 16, 16), 2},
    {"NearestColourAboveWithoutExtrasAtTheLowestIndex", Format(kAsked, PFD_TYPE_RGBA, 17, 16), 4},
    {"NearestDepthAboveAmongDoubleBuffered", Format(kAsked, PFD_TYPE_RGBA, 24, 17), 6},
    {"AskedAlphaIsNoExtra", Format(kAsked, PFD_TYPE_RGBA, 24, 16, 8), 3},
    {"DepthDontCareLeavesTheFewestExtras",
     Format(kAsked | PFD_DEPTH_DONTCARE, PFD_TYPE_RGBA, 24, 99), 4},
    {"DoubleBufferDontCareAdmitsSingle",
     Format(kAsked | PFD_DOUBLEBUFFER_DONTCARE, PFD_TYPE_RGBA, 24, 32), 7},
    {"ColourIndexType", Format(kAsked, PFD_TYPE_COLORINDEX, 8, 0), 1},
    {"BitmapFlagRequired", Format(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, PFD_TYPE_RGBA, 0, 0), 8},
    {"NothingFitsDepthAboveAllDoubleBuffered", Format(kAsked, PFD_TYPE_RGBA, 24, 32), 0},
    {"NothingFitsColourAboveAllWindowFormats", Format(kAsked, PFD_TYPE_RGBA, 25, 16), 0},
    {"NothingFitsStereoRequired", Format(kDouble | PFD_STEREO, PFD_TYPE_RGBA, 16, 16), 0},
};

class ChoosePixelFormatRuleTest : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChoosePixelFormatRuleTest, PicksTheBestFitOrNone) {
    const ChooseCase& c = GetParam();
    // The 8 is the length of kList and must follow it when formats are added.
    EXPECT_EQ(platform_testing::ChoosePixelFormatFrom(kList, 8, &c.request), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Rule, ChoosePixelFormatRuleTest, ::testing::ValuesIn(kChooseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases above run under the prefix "Rule/", so this plain test forms a suite of its own beside
// them.
TEST(ChoosePixelFormatRuleTest, EmptyListErrorPathChoosesNone) {
    const PIXELFORMATDESCRIPTOR request = Format(kAsked, PFD_TYPE_RGBA, 16, 16);
    EXPECT_EQ(platform_testing::ChoosePixelFormatFrom(kList, 0, &request), 0);
    // A null list gives 0 even when the count claims eight formats.
    EXPECT_EQ(platform_testing::ChoosePixelFormatFrom(nullptr, 8, &request), 0);
}

// The colour expected at one palette index; tests list chosen indices, not all 256.
struct EntryCase {
    int index;
    BYTE red, green, blue;
};

void ExpectEntries(const PALETTEENTRY* entries, const EntryCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[cases[i].index];
        // Names the palette index in a failure, which the channel comparisons alone would not
        // show.
        SCOPED_TRACE("entry " + std::to_string(cases[i].index));
        EXPECT_EQ(e.peRed, cases[i].red);
        EXPECT_EQ(e.peGreen, cases[i].green);
        EXPECT_EQ(e.peBlue, cases[i].blue);
        EXPECT_EQ(e.peFlags, 0);
    }
}

// Red is bits 0-2, green bits 3-5 and blue bits 6-7, each scaled to 0-255 and rounded: index 2 has
// red 2 of 7, so 2 * 255 / 7 gives 73. Index 173 is binary 10 101 101, which computes to (182,
// 182, 170) before the static colour replaces it.
TEST(PaletteEntriesTest, ThreeThreeTwoIsComputedWithTwelveStaticColours) {
    PALETTEENTRY entries[256];
    BuildPaletteEntries(PaletteFormat(3, 0, 3, 3, 2, 6), entries);
    const EntryCase expected[] = {
        {0, 0, 0, 0},
        {255, 255, 255, 255},
        {7, 255, 0, 0},
        {192, 0, 0, 255},
        {1, 36, 0, 0},
        {2, 73, 0, 0},
        {8, 0, 36, 0},
        {128, 0, 0, 170},
        // in place of (109, 0, 0), (182, 182, 170), (255, 219, 255):
        {3, 128, 0, 0},
        {173, 192, 192, 192},
        {247, 255, 251, 240},
        {24, 0, 128, 0},
        {27, 128, 128, 0},
        {64, 0, 0, 128},
        {67, 128, 0, 128},
        {88, 0, 128, 128},
        {181, 192, 220, 192},
        {236, 166, 202, 240},
        {164, 160, 160, 164},
        {91, 128, 128, 128},
    };
    ExpectEntries(entries, expected, sizeof expected / sizeof expected[0]);
}

// Six of these indices (3, 24, 91, 164, 173, 247) hold static colours in the layout above, so
// computed values here show that the replacement depends on the layout. Index 173 is now red 5,
// green 3, blue 1: (182, 109, 85).
TEST(PaletteEntriesTest, OtherEightBitLayoutIsComputedWithoutOverrides) {
    PALETTEENTRY entries[256];
    BuildPaletteEntries(PaletteFormat(3, 5, 3, 2, 2, 0), entries);  // blue lowest
    const EntryCase expected[] = {
        {0, 0, 0, 0},         {255, 255, 255, 255}, {3, 0, 0, 255},    {173, 182, 109, 85},
        {247, 255, 182, 255}, {24, 0, 219, 0},      {164, 182, 36, 0}, {91, 73, 219, 255},
    };
    ExpectEntries(entries, expected, sizeof expected / sizeof expected[0]);
}

// The channel widths are still 3-3-2, so only the green shift tells this layout apart. Index 3
// stays at the computed 109 instead of 128.
TEST(PaletteEntriesTest, ThreeThreeTwoShiftedElsewhereHasNoOverride) {
    PALETTEENTRY entries[256];
    BuildPaletteEntries(PaletteFormat(3, 0, 3, 4, 2, 6), entries);  // green one bit higher
    const EntryCase expected[] = {{3, 109, 0, 0}, {173, 182, 73, 170}};
    ExpectEntries(entries, expected, sizeof expected / sizeof expected[0]);
}

TEST(PaletteEntriesTest, FewerColourBitsFillOnlyTheirEntriesAndZeroBitChannelsAreBlack) {
    PIXELFORMATDESCRIPTOR pfd = PaletteFormat(1, 0, 1, 1, 0, 2);
    pfd.cColorBits = 2;
    PALETTEENTRY entries[256];
    // A non-zero fill, so that the zeros expected at 4 and 255 must have been written by the call.
    // Two colour bits give four computed entries, 0 to 3.
    std::memset(entries, 0xAB, sizeof entries);
    BuildPaletteEntries(pfd, entries);
    const EntryCase expected[] = {{0, 0, 0, 0},     {1, 255, 0, 0}, {2, 0, 255, 0},
                                  {3, 255, 255, 0}, {4, 0, 0, 0},   {255, 0, 0, 0}};
    ExpectEntries(entries, expected, sizeof expected / sizeof expected[0]);
}

}  // namespace
