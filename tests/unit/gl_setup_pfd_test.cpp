// gl_setup_pfd_test.cpp -- SetupPFD from a window's creation on the layer without a display:
// the format is chosen, set and described, and the context cannot be made, so the creation
// fails with the context line. The whole log is known.
#include <cstring>
#include <string>

#include "gl/pixel_format.h"
#include "platform/testing.h"
#include "state/state.h"
#include "state/testing.h"
#include "tests/unit/log_test_support.h"
#include "tests/unit/pixel_format_test_support.h"

namespace {

using log_test::ReadFile;

// Runs SetupPFD the way the program does, from inside window creation, and compares the log it
// leaves in Bump.wri. SetUp enters a scratch directory, starts the headless layer, registers a
// window class and resets the shared application state, in that order. Each test then calls
// Create, whose WM_CREATE message reaches Procedure and so SetupPFD before Create returns. No
// context can be made without a display, so Create is expected to return null and the checks look
// at the globals and the log instead.
class SetupPfdHeadlessTest : public log_test::ScratchDirectory {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        ASSERT_TRUE(platform_testing::StartHeadlessLayer());
        WNDCLASSEXA windowClass;
        // Zeroes the fields that are not set below, such as the icons and the background brush.
        std::memset(&windowClass, 0, sizeof windowClass);
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = platform_testing::ModuleInstance();
        windowClass.lpszClassName = "SetupPfdTest";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        state_testing::ResetAppState();
    }
    void TearDown() override {
        // Takes away the list that a test has put in, so that the next test does not choose from
        // it.
        platform_testing::SetPixelFormatList(nullptr, 0);
        platform_testing::StopLayer();
        ScratchDirectory::TearDown();
    }
    // What the program's WM_CREATE does.
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Creation sends other messages before WM_CREATE, WM_NCCREATE among them, and the default
        // procedure has to answer those for the creation to go on.
        if (message != WM_CREATE) return DefWindowProcA(window, message, wParam, lParam);
        hDC = GetDC(window);
        // Returning -1 from WM_CREATE makes the system destroy the window and CreateWindowExA
        // return null.
        return SetupPFD() ? 0 : -1;
    }
    static HWND Create() {
        return CreateWindowExA(0, "SetupPfdTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, 0, 0,
                               platform_testing::ModuleInstance(), nullptr);
    }
};

// Both tests expect the log to begin with this text.
const char* kStart = "SetupPFD() Called:\n\n---PFD Description---\n";

TEST_F(SetupPfdHeadlessTest, NothingFitsErrorPathDescribesFormatOneThenFailsOnTheContext) {
    // 8 colour bits where the request asks for 16.
    const PIXELFORMATDESCRIPTOR palette332 = pfd_test::PaletteFormat(3, 0, 3, 3, 2, 6);
    // With a single format in the list, the fallback and its description can only be about this
    // one.
    platform_testing::SetPixelFormatList(&palette332, 1);

    EXPECT_EQ(Create(), 0u);
    // The fallback is number 1, the first format, even though it does not meet the request.
    EXPECT_EQ(pixelFormat, 1);
    EXPECT_EQ(hRC, 0u);
    EXPECT_EQ(hPalette, 0u) << "no palette without a context";
    // The flags 165 are 128 + 32 + 4 + 1: palette, OpenGL, window and double buffer. The
    // description comes before the context line because the format is described before the context
    // is tried.
    EXPECT_EQ(ReadFile("Bump.wri"),
              std::string(kStart) +
                  "Colud not get an appropiate Pixel Index. Using the default...\n"
                  "Pfd: dwFlags: 165, PFD_DRAW_TO_WINDOW, PFD_SUPPORT_OPENGL, PFD_NEED_PALETTE, "
                  "PFD_DOUBLEBUFFER, \n"
                  "Pixel Type: PFD_TYPE_RGBA\n"
                  "Pfd: cAccumAlphaBits: 0 \n"
                  "Pfd: cAccumBits:      0 \n"
                  "Pfd: cAccumBlueBits:  0 \n"
                  "Pfd: cAccumGreenBits: 0 \n"
                  "Pfd: cAccumRedBits:   0 \n"
                  "Pfd: cAlphaBits:      0 \n"
                  "Pfd: cAlphaShift:     0 \n"
                  "Pfd: cAuxBuffers:     0 \n"
                  "Pfd: cBlueBits:       2 \n"
                  "Pfd: cBlueShift:      6 \n"
                  "Pfd: cColorBits:      8 \n"
                  "Pfd: cDepthBits:      16 \n"
                  "Pfd: cGreenBits:      3 \n"
                  "Pfd: cGreenShift:     3 \n"
                  "Pfd: cRedBits:        3 \n"
                  "Pfd: cRedShift:       0 \n"
                  "Pfd: cStencilBits:    0 \n"
                  "Pfd: dwVisibleMask:   0 \n"
                  "Pfd: iLayerType:      0 \n"
                  "Pfd: nVersion:        1 \n"
                  "---End PFD Description---\n"
                  "\n"
                  "Couldn't create an HGLRC\n");
}

TEST_F(SetupPfdHeadlessTest, WithoutGlxTheSyntheticListHasTheNearestFormatAboveTheRequest) {
    EXPECT_EQ(Create(), 0u) << "no context without a display";
    const std::string log = ReadFile("Bump.wri");
    EXPECT_EQ(
        log.rfind(std::string(kStart) + "Pfd: dwFlags: 37, PFD_DRAW_TO_WINDOW, PFD_SUPPORT_OPENGL, "
                                        "PFD_DOUBLEBUFFER, \nPixel Type: PFD_TYPE_RGBA\n",
                  0),
        0u)
        << log;
    // 5-6-5 with 16 depth bits: 16 colour bits are nearer the request than 24.
    for (const char* line : {"Pfd: cColorBits:      16 \n", "Pfd: cDepthBits:      16 \n",
                             "Pfd: cGreenBits:      6 \n", "Pfd: cRedShift:       11 \n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    const std::string end = "---End PFD Description---\n\nCouldn't create an HGLRC\n";
    // Keeps the subtraction below from wrapping round, which would make substr throw on a log that
    // is too short.
    ASSERT_GT(log.size(), end.size());
    EXPECT_EQ(log.substr(log.size() - end.size()), end);
}

}  // namespace
