// setup_pfd_test.cpp -- SetupPFD run from a window's creation, as the window procedure runs it,
// and read back from the log: on the display's own formats and driver, on a format list where
// nothing fits the request and format 1 needs a palette, and with SetPixelFormat failing.
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "gl/pixel_format.h"
#include "state/state.h"
#include "state/testing.h"
#include "tests/gl/gl_fixture.h"
#include "tests/unit/log_test_support.h"

namespace {

using gl_test::GetInteger;

// The value of each "Pfd: <field>: <n> " line of the log.
std::map<std::string, int> LoggedFields(const std::string& log) {
    std::map<std::string, int> fields;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the fields whose names begin with c are kept, so every value reaching stoi is a
        // plain number. Searching from 5 skips the colon of "Pfd:" itself: in "Pfd: cRedBits: 8 "
        // the next colon is at 13, the name is the 8 characters from 5, and stoi skips the blank
        // before the 8.
        if (line.rfind("Pfd: c", 0) != 0) continue;
        size_t colon = line.find(':', 5);
        fields[line.substr(5, colon - 5)] = std::stoi(line.substr(colon + 1));
    }
    return fields;
}

// Each test logs into a directory of its own (appLog writes "Bump.wri" where the process
// stands), and gives back what SetupPFD obtained in the order the program's release does.
class SetupPfdTest : public log_test::ScratchDirectory {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        state_testing::ResetAppState();
    }
    void TearDown() override {
        // Each step is guarded because a SetupPFD that fails leaves some of these handles at 0.
        if (wglGetCurrentContext()) wglMakeCurrent(0, 0);
        if (hRC) wglDeleteContext(hRC);
        // The old palette goes back into hDC before the delete, since a palette still selected
        // into a device context must not be deleted. Both need hDC, so the window is destroyed
        // afterwards.
        if (hOldPalette) {
            SelectPalette(hDC, hOldPalette, FALSE);
            EXPECT_TRUE(DeleteObject(hPalette));
        }
        if (window_) DestroyWindow(window_);
        state_testing::ResetAppState();
        // Without these two calls a test's format list or forced failure could carry over into the
        // next test.
        platform_testing::SetPixelFormatList(nullptr, 0);
        platform_testing::SetPixelFormatFails(false);
        ScratchDirectory::TearDown();
    }

    // A window whose creation runs what the program's WM_CREATE runs.
    HWND CreateWindowRunningSetupPfd() {
        // RunSetupPfd is called while the window is being created; when it returns false the
        // creation fails and window_ stays 0.
        window_ = gl_test::CreateTestWindow(64, 64, RunSetupPfd, nullptr);
        return window_;
    }
    static bool RunSetupPfd(HWND window, void*) {
        // SetupPFD takes no arguments: it works on the global hDC, which therefore has to be set
        // first.
        hDC = GetDC(window);
        return SetupPFD() != 0;
    }
    static std::string Log() { return log_test::ReadFile("Bump.wri"); }

    HWND window_ = 0;
};

// The log's text byte for byte, spelling included, since the tests below compare it exactly.
const char* kSectionStart = "SetupPFD() Called:\n\n---PFD Description---\n";
const char* kFallback = "Colud not get an appropiate Pixel Index. Using the default...\n";

TEST_F(SetupPfdTest,
       DisplayFormatIsDescribedAsTheContextHasItAndTheDriverReportListsAllExtensions) {
    ASSERT_NE(CreateWindowRunningSetupPfd(), 0u);
    ASSERT_NE(hRC, 0u);
    EXPECT_EQ(wglGetCurrentContext(), hRC);
    EXPECT_EQ(wglGetCurrentDC(), hDC);
    EXPECT_EQ(GetPixelFormat(hDC), pixelFormat);
    const std::string log = Log();

    const std::string flagLine = std::string(kSectionStart) + "Pfd: dwFlags: ";
    // rfind from position 0 matches only at the very start of the log, so a fallback line between
    // the section's start and the flags would fail this.
    ASSERT_EQ(log.rfind(flagLine, 0), 0u) << "no fallback line:\n" << log;
    // Cut at the end of the flags line, so that a name found below cannot come from elsewhere in
    // the log.
    const std::string flags = log.substr(0, log.find('\n', flagLine.size()));
    for (const char* name : {"PFD_DRAW_TO_WINDOW, ", "PFD_SUPPORT_OPENGL, ", "PFD_DOUBLEBUFFER, "})
        EXPECT_NE(flags.find(name), std::string::npos) << name;
    EXPECT_NE(log.find("\nPixel Type: PFD_TYPE_RGBA\n"), std::string::npos);

    // The buffers the driver gave the context are the ones the log describes.
    std::map<std::string, int> fields = LoggedFields(log);
    // Checked before the lookups below, because operator[] gives 0 for a missing name, which would
    // pass for a buffer the context has no bits of.
    ASSERT_EQ(fields.size(), 17u)
        << log;  // the twenty lines less dwVisibleMask, iLayerType, nVersion
    EXPECT_EQ(GetInteger(GL_RED_BITS), fields["cRedBits"]);
    EXPECT_EQ(GetInteger(GL_GREEN_BITS), fields["cGreenBits"]);
    EXPECT_EQ(GetInteger(GL_BLUE_BITS), fields["cBlueBits"]);
    EXPECT_EQ(GetInteger(GL_ALPHA_BITS), fields["cAlphaBits"]);
    EXPECT_EQ(GetInteger(GL_DEPTH_BITS), fields["cDepthBits"]);
    EXPECT_EQ(GetInteger(GL_STENCIL_BITS), fields["cStencilBits"]);
    EXPECT_EQ(GetInteger(GL_ACCUM_RED_BITS), fields["cAccumRedBits"]);
    EXPECT_EQ(GetInteger(GL_AUX_BUFFERS), fields["cAuxBuffers"]);
    EXPECT_GE(fields["cColorBits"], 16);
    EXPECT_GE(fields["cDepthBits"], 16);

    // One unbroken block, with the handles in decimal, so any line logged between the
    // description's end and the association breaks the match.
    const std::string context =
        "---End PFD Description---\n\nHGLRC created: " + std::to_string(hRC) + "\nHGLRC " +
        std::to_string(hRC) + " asociated with HDC " + std::to_string(hDC) + "\n";
    EXPECT_NE(log.find(context), std::string::npos) << "no palette between them:\n" << log;

    // Every name of the driver's own string, one a line; its final blank, if any, stays.
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Reading by words drops the blanks, so "A B " becomes A and B on lines of their own, each
    // indented by 8, and the final blank is put back afterwards.
    std::istringstream names(extensions);
    std::string listed, name;
    while (names >> name) listed += (listed.empty() ? "        " : "\n        ") + name;
    if (!extensions.empty() && extensions.back() == ' ') listed += " ";
    const std::string driver =
        "\n---OpenGL Driver Info---\nVendor: " +
        std::string(reinterpret_cast<const char*>(glGetString(GL_VENDOR))) +
        " \nRenderer: " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
        " \nVersion: " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
        " \nSupported Extensions:\n" + listed + "\n---End OpenGL Driver Info---\n\n";
    // The sizes are unsigned: with a shorter log the subtraction below would wrap and substr would
    // throw.
    ASSERT_GT(log.size(), driver.size());
    EXPECT_EQ(log.substr(log.size() - driver.size()), driver);
}

PIXELFORMATDESCRIPTOR PaletteFormat(BYTE pixelType) {
    PIXELFORMATDESCRIPTOR pfd = RequestedPixelFormat();
    // These four flags are 4 + 32 + 1 + 128 = 165, the number the fallback test expects in the
    // log.
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_NEED_PALETTE;
    pfd.iPixelType = pixelType;
    pfd.cColorBits = 8;  // below the request's 16: nothing fits
    // Green takes bits 3 to 5 of a pixel and blue bits 6 and 7, so index 3 (binary 00000011) has
    // no green or blue in it. The colour-index format keeps the request's channel fields.
    if (pixelType == PFD_TYPE_RGBA) {
        pfd.cRedBits = 3;
        pfd.cGreenBits = 3;
        pfd.cGreenShift = 3;
        pfd.cBlueBits = 2;
        pfd.cBlueShift = 6;
    }
    return pfd;
}

// The text from the line holding first to the end of the next line holding last.
std::string Between(const std::string& log, const std::string& first, const std::string& last) {
    size_t from = log.find(first);
    size_t to = log.find(last, from);
    // The whole log is returned with the marker, so a failed comparison shows what was logged
    // instead.
    if (from == std::string::npos || to == std::string::npos) return "(missing)\n" + log;
    return log.substr(from, log.find('\n', to) + 1 - from);
}

struct PaletteCase {
    // Used as the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    BYTE pixelType;
    // Begins with the newline that ends the flags line, so it matches only directly after it.
    const char* typeLine;
    PALETTEENTRY entry3;  // the palette SetupPalette selected, built from the described format
};

const PaletteCase kPaletteCases[] = {
    {"ThreeThreeTwoRgba", PFD_TYPE_RGBA, "\nPixel Type: PFD_TYPE_RGBA\n", {128, 0, 0, 0}},
    {"ColourIndex", PFD_TYPE_COLORINDEX, "\nPixel Type: PFD_TYPE_COLORINDEX\n", {0, 0, 0, 0}},
};

class SetupPfdPaletteTest : public SetupPfdTest,
                            public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(SetupPfdPaletteTest, FallsBackToFormatOneAndBuildsItsPaletteBeforeMakingCurrent) {
    const PaletteCase& c = GetParam();
    const PIXELFORMATDESCRIPTOR list[] = {PaletteFormat(c.pixelType)};
    // Has to be set before the window is created, because SetupPFD chooses its format during the
    // creation. With one entry, format 1 is the only one there is.
    platform_testing::SetPixelFormatList(list, 1);

    ASSERT_NE(CreateWindowRunningSetupPfd(), 0u);
    EXPECT_EQ(pixelFormat, 1);
    const std::string log = Log();
    EXPECT_EQ(log.rfind(std::string(kSectionStart) + kFallback +
                            "Pfd: dwFlags: 165, "
                            "PFD_DRAW_TO_WINDOW, PFD_SUPPORT_OPENGL, PFD_NEED_PALETTE, "
                            "PFD_DOUBLEBUFFER, " +
                            c.typeLine,
                        0),
              0u)
        << log;
    const std::string created = "HGLRC created: " + std::to_string(hRC) + "\n";
    // The palette's two lines must stand between the context's creation and its association with
    // hDC, with nothing else there.
    EXPECT_EQ(Between(log, created, "asociated"),
              created + "Attempting to create a palette...\nPalette created succesfully.\nHGLRC " +
                  std::to_string(hRC) + " asociated with HDC " + std::to_string(hDC) + "\n");

    ASSERT_NE(hPalette, 0u);
    EXPECT_NE(hOldPalette, 0u) << "the device context's stock palette";
    // SelectPalette returns the palette it replaces, so getting hPalette back shows it was already
    // selected, and selecting it again changes nothing.
    EXPECT_EQ(SelectPalette(hDC, hPalette, FALSE), hPalette) << "selected into hDC";
    PALETTEENTRY entries[256];
    // All 256 entries must be read before entry 3 is compared, or the array would hold
    // indeterminate values.
    ASSERT_EQ(GetPaletteEntries(hPalette, 0, 256, entries), 256u);
    EXPECT_EQ(entries[3].peRed, c.entry3.peRed);
    EXPECT_EQ(entries[3].peGreen, c.entry3.peGreen);
    EXPECT_EQ(entries[3].peBlue, c.entry3.peBlue);
    EXPECT_EQ(wglGetCurrentContext(), hRC);
}

INSTANTIATE_TEST_SUITE_P(Formats, SetupPfdPaletteTest, ::testing::ValuesIn(kPaletteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupPfdTest, SetPixelFormatFailureErrorPathFailsTheCreationAfterTheFrame) {
    platform_testing::SetPixelFormatFails(true);
    EXPECT_EQ(CreateWindowRunningSetupPfd(), 0u);
    // The failure comes before any context is created, and the log stops at the section's start
    // without describing a format.
    EXPECT_EQ(hRC, 0u);
    EXPECT_EQ(Log(), kSectionStart);
}

TEST_F(SetupPfdTest, SetPixelFormatFailureErrorPathAfterTheFallbackEndsWithItsLine) {
    const PIXELFORMATDESCRIPTOR list[] = {PaletteFormat(PFD_TYPE_RGBA)};
    platform_testing::SetPixelFormatList(list, 1);
    platform_testing::SetPixelFormatFails(true);
    EXPECT_EQ(CreateWindowRunningSetupPfd(), 0u);
    // The fallback is logged before SetPixelFormat is tried, so its line is the last one here.
    EXPECT_EQ(Log(), std::string(kSectionStart) + kFallback);
    // The format needs a palette, but the failure ends SetupPFD before one is built.
    EXPECT_EQ(hPalette, 0u);
}

}  // namespace
