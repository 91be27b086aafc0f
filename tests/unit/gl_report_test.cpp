// gl_report_test.cpp -- the pixel-format description, the driver report and the extension test
// on given values, written through a real log file in a scratch directory: what reaches the file
// and what is printed (the frames and the pixel-type prefix go to the file only).
#include <cstring>
#include <string>

#include "gl/extensions.h"
#include "gl/pixel_format.h"
#include "log/log_file.h"
#include "tests/unit/log_test_support.h"
#include "tests/unit/pixel_format_test_support.h"

namespace {

using log_test::ReportTest;
using pfd_test::Format;

// The flag line and the pixel-type line of a description: the text up to the first field line.
std::string FlagAndTypeLines(const std::string& description) {
    // If the field line is missing, find gives npos and the whole description is returned, so a
    // failed comparison shows the full text.
    return description.substr(0, description.find("Pfd: cAccumAlphaBits"));
}

// One description to check: expected is the text of the file, from which the test derives the
// printed text.
struct FlagCase {
    const char* name;
    DWORD flags;
    BYTE pixelType;
    const char* expected;
};

// The flags are printed as a signed number: 0x80000025 is -2147483648 + 37 = -2147483611, where 37
// is 4 + 32 + 1 for window, OpenGL and double buffer. The names follow the order of the report's
// table, not of the bits, so PFD_DOUBLEBUFFER, which is bit value 1, comes after
// PFD_DRAW_TO_WINDOW, which is 4. Bits without a name count in the number only.
const FlagCase kFlagCases[] = {
    {"EveryReportedBitInTableOrder", 0xFFFFFFFFu, PFD_TYPE_RGBA,
     "Pfd: dwFlags: -1, PFD_DRAW_TO_WINDOW, PFD_DRAW_TO_BITMAP, PFD_SUPPORT_GDI, "
     "PFD_SUPPORT_OPENGL, PFD_GENERIC_ACCELERATED, PFD_GENERIC_FORMAT, PFD_NEED_PALETTE, "
     "PFD_NEED_SYSTEM_PALETTE, PFD_DOUBLEBUFFER, PFD_STEREO, PFD_SWAP_LAYER_BUFFERS, "
     "PFD_DEPTH_DONTCARE, PFD_DOUBLEBUFFER_DONTCARE, PFD_SWAP_COPY, PFD_SWAP_EXCHANGE, "
     "\nPixel Type: PFD_TYPE_RGBA\n"},
    {"TheRequestAsSignedDecimalWithoutStereoDontCare", 0x80000025u, PFD_TYPE_RGBA,
     "Pfd: dwFlags: -2147483611, PFD_DRAW_TO_WINDOW, PFD_SUPPORT_OPENGL, PFD_DOUBLEBUFFER, "
     "\nPixel Type: PFD_TYPE_RGBA\n"},
    {"UnnamedBitsOnlyGiveNoNames", PFD_STEREO_DONTCARE | 0x1E000u | 0x10000000u, PFD_TYPE_RGBA,
     "Pfd: dwFlags: -1878925312, \nPixel Type: PFD_TYPE_RGBA\n"},
    {"ColourIndexWithPalette", PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_NEED_PALETTE,
     PFD_TYPE_COLORINDEX,
     "Pfd: dwFlags: 164, PFD_DRAW_TO_WINDOW, PFD_SUPPORT_OPENGL, PFD_NEED_PALETTE, "
     "\nPixel Type: PFD_TYPE_COLORINDEX\n"},
    {"UnknownPixelTypeNamesNothing", 0, 2, "Pfd: dwFlags: 0, \nPixel Type: \n"},
};

// Takes WithParamInterface rather than TestWithParam, because ReportTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class FlagLineTest : public ReportTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagLineTest, NamesTheSetFlagsInOrderAndEndsWithACommaBeforeThePixelType) {
    const FlagCase& c = GetParam();
    // Run executes the report against a log; the checks then read the file's text from written and
    // the debugger output from printed.
    Run([&](LogFile& log) { LogPixelFormatDescription(log, Format(c.flags, c.pixelType)); });
    EXPECT_EQ(FlagAndTypeLines(written), c.expected);
    // "\nPixel Type: " is written to the file only; the rest of both lines is printed.
    std::string expectedPrinted = c.expected;
    // The line feed goes too, so in print the type name follows the last flag directly. Each
    // expected text must contain this piece: with npos, erase would throw.
    expectedPrinted.erase(expectedPrinted.find("\nPixel Type: "), std::strlen("\nPixel Type: "));
    EXPECT_EQ(FlagAndTypeLines(printed), expectedPrinted);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagLineTest, ::testing::ValuesIn(kFlagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each field gets a value of its own, so two fields swapped in the report would show up. The large
// values tell signed from unsigned printing: 200 would appear as -56 from a signed byte, and 65535
// as -1 from a signed short.
TEST_F(ReportTest, FieldLinesAreAlphabeticalWithUnsignedBytesAndSignedVisibleMask) {
    PIXELFORMATDESCRIPTOR pfd = Format(PFD_DRAW_TO_WINDOW);
    pfd.cAccumAlphaBits = 200;  // above 127: printed unsigned
    pfd.cAccumBits = 2;
    pfd.cAccumBlueBits = 3;
    pfd.cAccumGreenBits = 4;
    pfd.cAccumRedBits = 5;
    pfd.cAlphaBits = 6;
    pfd.cAlphaShift = 7;
    pfd.cAuxBuffers = 8;
    pfd.cBlueBits = 9;
    pfd.cBlueShift = 10;
    pfd.cColorBits = 11;
    pfd.cDepthBits = 12;
    pfd.cGreenBits = 13;
    pfd.cGreenShift = 14;
    pfd.cRedBits = 15;
    pfd.cRedShift = 16;
    pfd.cStencilBits = 17;
    pfd.dwVisibleMask = 0xFFFFFFFEu;  // printed signed
    pfd.iLayerType = 255;
    pfd.nVersion = 65535;  // printed unsigned
    Run([&](LogFile& log) { LogPixelFormatDescription(log, pfd); });
    const char* fields =
        "Pfd: cAccumAlphaBits: 200 \n"
        "Pfd: cAccumBits:      2 \n"
        "Pfd: cAccumBlueBits:  3 \n"
        "Pfd: cAccumGreenBits: 4 \n"
        "Pfd: cAccumRedBits:   5 \n"
        "Pfd: cAlphaBits:      6 \n"
        "Pfd: cAlphaShift:     7 \n"
        "Pfd: cAuxBuffers:     8 \n"
        "Pfd: cBlueBits:       9 \n"
        "Pfd: cBlueShift:      10 \n"
        "Pfd: cColorBits:      11 \n"
        "Pfd: cDepthBits:      12 \n"
        "Pfd: cGreenBits:      13 \n"
        "Pfd: cGreenShift:     14 \n"
        "Pfd: cRedBits:        15 \n"
        "Pfd: cRedShift:       16 \n"
        "Pfd: cStencilBits:    17 \n"
        "Pfd: dwVisibleMask:   -2 \n"
        "Pfd: iLayerType:      255 \n"
        "Pfd: nVersion:        65535 \n";
    EXPECT_EQ(written, std::string("Pfd: dwFlags: 4, PFD_DRAW_TO_WINDOW, \nPixel Type: "
                                   "PFD_TYPE_RGBA\n") +
                           fields + "---End PFD Description---\n\n");
    // The printed text ends with the last field, without the closing frame that the file gets.
    EXPECT_EQ(printed,
              std::string("Pfd: dwFlags: 4, PFD_DRAW_TO_WINDOW, PFD_TYPE_RGBA\n") + fields);
}

// The driver section for vendor "V", renderer "R", version "1.1" and the given extension list:
// the text between "Supported Extensions:\n" and the closing frame.
struct ExtensionListCase {
    const char* name;
    // May be null, which is reported differently from an empty string.
    const char* extensions;
    // Includes the indentation but not the line feed before the closing frame, which the test adds
    // itself.
    const char* listed;
};

// A blank between names becomes a line feed and eight spaces, while a blank at the very end is
// kept as it is. A line feed in the driver's string cuts the list there. The text for a null
// string brings its own line feed, so an empty line comes before the closing frame.
const ExtensionListCase kExtensionListCases[] = {
    {"OneNameALineIndented", "GL_ARB_one GL_EXT_two", "        GL_ARB_one\n        GL_EXT_two"},
    {"FinalBlankStaysOnTheLastLine", "GL_ARB_one GL_EXT_two ",
     "        GL_ARB_one\n        GL_EXT_two "},
    {"LineFeedEndsTheList", "GL_ARB_one\nGL_EXT_two GL_EXT_three", "        GL_ARB_one"},
    {"LeadingLineFeedListsNothing", "\nGL_ARB_one", ""},
    {"EmptyStringGivesAnEmptyLine", "", ""},
    {"NullStringIsNone", nullptr, "-none-\n"},
};

class ExtensionListTest : public ReportTest,
                          public ::testing::WithParamInterface<ExtensionListCase> {};

TEST_P(ExtensionListTest, ListsTheDriverString) {
    const ExtensionListCase& c = GetParam();
    Run([&](LogFile& log) { LogDriverReport(log, "V", "R", "1.1", c.extensions); });
    const std::string header = "Vendor: V \nRenderer: R \nVersion: 1.1 \nSupported Extensions:\n";
    // Both frames are expected in the file only; the header and the list go to both outputs.
    EXPECT_EQ(written, "\n---OpenGL Driver Info---\n" + header + c.listed +
                           "\n---End OpenGL Driver Info---\n\n");
    EXPECT_EQ(printed, header + c.listed);
}

INSTANTIATE_TEST_SUITE_P(Extensions, ExtensionListTest, ::testing::ValuesIn(kExtensionListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A driver's list runs to thousands of characters, more than one LogPrintf message holds: every
// character still reaches the file and the debugger output, once and in order.
TEST_F(ReportTest, ListLongerThanOneMessageIsWrittenWhole) {
    std::string extensions;
    std::string listed;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "GL_EXT_name_" + std::to_string(i);
        extensions += (i ? " " : "") + name;
        // Builds the expected text beside the input: the first name has only the indentation, and
        // later ones start with a line feed in place of the blank.
        listed += (i ? "\n        " : "        ") + name;
    }
    // Guards the premise of the test. The 300 names make 7089 characters against the 3069 required
    // here; with a much shorter loop the test would stop at this line instead of passing on a list
    // that fits in fewer messages.
    ASSERT_GT(listed.size(), 3u * 1023u);
    Run([&](LogFile& log) { LogDriverReport(log, "V", "R", "1.1", extensions.c_str()); });
    const std::string header = "Vendor: V \nRenderer: R \nVersion: 1.1 \nSupported Extensions:\n";
    EXPECT_EQ(written, "\n---OpenGL Driver Info---\n" + header + listed +
                           "\n---End OpenGL Driver Info---\n\n");
    EXPECT_EQ(printed, header + listed);
}

// A null vendor or version drops its whole line, label included, and the lines around it close up.
TEST_F(ReportTest, NullDriverStringsLeaveTheirLinesOut) {
    Run([](LogFile& log) { LogDriverReport(log, nullptr, "R", nullptr, "GL_X"); });
    EXPECT_EQ(written,
              "\n---OpenGL Driver Info---\nRenderer: R \nSupported Extensions:\n        GL_X"
              "\n---End OpenGL Driver Info---\n\n");
}

struct ExtensionTestCase {
    const char* name;
    const char* extensions;
    const char* wanted;
    // 1 when the wanted text occurs in the list, otherwise 0.
    int found;
    const char* logged;
};

// The wanted text may begin or end inside a longer name: GL_ARB_multitexture is found in
// GL_ARB_multitexture_plus, and a name without its GL_ prefix is found as well. With a null list
// the answer is 0 and the log line stops after the word extension, with no verdict and no line
// feed.
const ExtensionTestCase kExtensionTestCases[] = {
    {"WholeName", "GL_ARB_multitexture GL_EXT_texture_env_combine", "GL_ARB_multitexture", 1,
     "OpenGl GL_ARB_multitexture extension supported\n"},
    {"NameWithoutItsPrefix", "GL_ARB_multitexture GL_EXT_texture_env_combine",
     "EXT_texture_env_combine", 1, "OpenGl EXT_texture_env_combine extension supported\n"},
    {"PrefixOfALongerName", "GL_ARB_multitexture_plus GL_EXT_other", "GL_ARB_multitexture", 1,
     "OpenGl GL_ARB_multitexture extension supported\n"},
    {"Absent", "GL_ARB_multitexture GL_EXT_other", "EXT_texture_env_combine", 0,
     "OpenGl EXT_texture_env_combine extension not supported\n"},
    {"EmptyString", "", "GL_ARB_multitexture", 0,
     "OpenGl GL_ARB_multitexture extension not supported\n"},
    {"NullStringLeavesTheLineOpen", nullptr, "GL_ARB_multitexture", 0,
     "OpenGl GL_ARB_multitexture extension "},
};

class ExtensionInListTest : public ReportTest,
                            public ::testing::WithParamInterface<ExtensionTestCase> {};

TEST_P(ExtensionInListTest, IsASubstringSearch) {
    const ExtensionTestCase& c = GetParam();
    // Starts at a value that is neither answer, so a call that never ran cannot pass for a result
    // of 0.
    int found = -1;
    Run([&](LogFile& log) { found = IsExtensionInList(log, c.extensions, c.wanted); });
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(written, c.logged);
    // This report has no frames, so the file and the printed text are identical.
    EXPECT_EQ(printed, c.logged);
}

INSTANTIATE_TEST_SUITE_P(Extensions, ExtensionInListTest, ::testing::ValuesIn(kExtensionTestCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
