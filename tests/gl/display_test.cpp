// display_test.cpp -- the layer's display modes on the real X server: SDL's list by index, the
// change validated against it, the full-screen popup in the chosen mode (no menu bar, the
// whole screen, a real full-screen window) and the restore.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"
#include "res/resource.h"

namespace {

constexpr const char* kClass = "RelievoDisplayTest";

// The mode of the desktop as the program asks for it: size and depth fields only.
DEVMODEA DesktopRequest() {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = (DWORD)GetSystemMetrics(SM_CXSCREEN);
    mode.dmPelsHeight = (DWORD)GetSystemMetrics(SM_CYSCREEN);
    mode.dmBitsPerPel = (DWORD)GetDeviceCaps(0, BITSPIXEL);
    return mode;
}

// A class with the program's menu, so that a window that shows no menu bar drops it. The
// layer stays up for the whole run, as in the other gl tests (stopping it unloads the GL
// driver, whose memory the leak check at the end could then no longer see).
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform_testing::StartLayer()) << "needs an X server (run under xvfb-run)";
        WNDCLASSEXA windowClass;
        std::memset(&windowClass, 0, sizeof windowClass);
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = platform_testing::ModuleInstance();
        windowClass.lpszMenuName = MAKEINTRESOURCEA(IDC_BUMP);
        windowClass.lpszClassName = kClass;
        RegisterClassExA(&windowClass);  // 0 when an earlier test registered it
    }
    void TearDown() override {
        ChangeDisplaySettingsA(nullptr, 0);
        for (HWND window : made_) DestroyWindow(window);
    }
    HWND Make(DWORD style, int x, int y, int width, int height) {
        HWND window = CreateWindowExA(0, kClass, "display test", style, x, y, width, height, 0, 0,
                                      platform_testing::ModuleInstance(), nullptr);
        made_.push_back(window);
        return window;
    }
    HWND Popup() {
        // Asked small and off the corner: a full-screen popup covers the screen anyway.
        return Make(WS_POPUP | WS_MAXIMIZE, 10, 20, 100, 80);
    }
    static void ExpectCoversTheScreen(HWND window) {
        RECT client;
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_EQ(GetMenu(window), 0u) << "no menu bar";
    }

private:
    std::vector<HWND> made_;
};

TEST_F(DisplayTest, ModesAreSdlsListByIndexTheFirstBeingTheDesktopsHere) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
    // Xvfb offers one mode, the screen's own.
    EXPECT_EQ(mode.dmPelsWidth, (DWORD)GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(mode.dmPelsHeight, (DWORD)GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(mode.dmBitsPerPel, (DWORD)GetDeviceCaps(0, BITSPIXEL));
    EXPECT_EQ(mode.dmBitsPerPel, 24u);
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 1, &mode));
    EXPECT_FALSE(EnumDisplaySettingsA("another display", 0, &mode)) << "no other device";
}

TEST_F(DisplayTest, ChangeIsValidatedAgainstTheList) {
    struct Case {
        const char* name;
        void (*edit)(DEVMODEA*);
        LONG result;
    } cases[] = {
        {"the desktop's mode", [](DEVMODEA*) {}, DISP_CHANGE_SUCCESSFUL},
        {"width only", [](DEVMODEA* m) { m->dmFields = DM_PELSWIDTH; }, DISP_CHANGE_SUCCESSFUL},
        {"a width not offered", [](DEVMODEA* m) { m->dmPelsWidth += 1; }, DISP_CHANGE_BADMODE},
        {"a depth not offered", [](DEVMODEA* m) { m->dmBitsPerPel = 16; }, DISP_CHANGE_BADMODE},
        {"a refresh rate not offered",
         [](DEVMODEA* m) {
             m->dmFields |= DM_DISPLAYFREQUENCY;
             m->dmDisplayFrequency = 1;
         },
         DISP_CHANGE_BADMODE},
        {"a record not prepared", [](DEVMODEA* m) { m->dmSize = 0; }, DISP_CHANGE_BADMODE},
    };
    for (const Case& c : cases) {
        DEVMODEA mode = DesktopRequest();
        c.edit(&mode);
        EXPECT_EQ(ChangeDisplaySettingsA(&mode, 0), c.result) << c.name;
        EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL) << c.name;
    }
}

TEST_F(DisplayTest, PopupAfterAChangeIsFullScreenInTheModeUntilTheRestore) {
    DEVMODEA mode = DesktopRequest();
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, 0), DISP_CHANGE_SUCCESSFUL);
    HWND popup = Popup();
    ASSERT_NE(popup, 0u);
    ShowWindow(popup, SW_SHOWNORMAL);
    EXPECT_TRUE(platform_testing::IsFullScreenWindow(popup));
    ExpectCoversTheScreen(popup);

    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(platform_testing::IsFullScreenWindow(popup));
    ExpectCoversTheScreen(popup);
    EXPECT_TRUE(DestroyWindow(popup));  // TearDown's attempt then does nothing

    HWND after = Popup();  // after the restore: over the desktop, in its own mode
    ASSERT_NE(after, 0u);
    EXPECT_FALSE(platform_testing::IsFullScreenWindow(after));
    ExpectCoversTheScreen(after);
}

TEST_F(DisplayTest, OnlyAPopupThatIsMaximizedCoversTheScreen) {
    DEVMODEA mode = DesktopRequest();
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, 0), DISP_CHANGE_SUCCESSFUL);
    HWND windowed = Make(WS_OVERLAPPEDWINDOW, 50, 50, 600, 500);
    HWND popup = Make(WS_POPUP, 10, 20, 100, 80);
    ASSERT_NE(windowed, 0u);
    ASSERT_NE(popup, 0u);
    for (HWND window : {windowed, popup}) {
        ShowWindow(window, SW_SHOWNORMAL);
        EXPECT_FALSE(platform_testing::IsFullScreenWindow(window));
        EXPECT_NE(GetMenu(window), 0u) << "the class's menu";
    }
    RECT client;
    ASSERT_TRUE(GetClientRect(popup, &client));
    EXPECT_EQ(client.right, 100);
}

}  // namespace
