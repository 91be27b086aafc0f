// platform_close_test.cpp -- close requests that come when no window can take them: SDL's
// quit event with no window, a close request for a window that went, a WM_CLOSE queued for a
// window that a display switch destroys before it is dispatched. Each is kept and reaches the
// next main window as its WM_CLOSE; the destroyed window's other messages go with it
// (headless: SDL events pushed onto SDL's own queue).
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"
#include "res/resource.h"

namespace {

namespace pt = platform_testing;

struct Seen {
    HWND window;
    UINT message;
};
std::vector<Seen> seen;  // the WM_CLOSE and WM_DESTROY messages the windows got
// Escape rebuilds the window, as the program's display switch does: the window is destroyed
// and another made, in the message's dispatch (the key's, or the accelerator's command).
HWND rebuilt = 0;
int rebuilds = 0;

HWND MakeWindow();

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE || message == WM_DESTROY) seen.push_back({window, message});
    if ((message == WM_KEYDOWN && wParam == VK_ESCAPE) ||
        (message == WM_COMMAND && LOWORD(wParam) == ID_FILE_FULLSCREEN)) {
        DestroyWindow(window);
        rebuilt = MakeWindow();
        ++rebuilds;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);  // WM_CLOSE destroys
}

HWND MakeWindow() {
    return CreateWindowExA(0, "CloseTest", "Test", WS_OVERLAPPEDWINDOW, 50, 50, 600, 500, 0, 0,
                           pt::ModuleInstance(), nullptr);
}

class CloseRequests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pt::StartHeadlessLayer());
        seen.clear();
        rebuilt = 0;
        rebuilds = 0;
        WNDCLASSEXA c = {};
        c.cbSize = sizeof c;
        c.lpfnWndProc = Proc;
        c.hInstance = pt::ModuleInstance();
        c.lpszClassName = "CloseTest";
        ASSERT_NE(RegisterClassExA(&c), 0);
        window = MakeWindow();
        ASSERT_NE(window, 0u);
    }
    void TearDown() override { pt::StopLayer(); }

    // Every message the queue holds now, dispatched as the program's loop does.
    void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The windows that got WM_CLOSE, in order.
    static std::vector<HWND> Closed() {
        std::vector<HWND> closed;
        for (const Seen& s : seen)
            if (s.message == WM_CLOSE) closed.push_back(s.window);
        return closed;
    }

    HWND window = 0;
};

TEST_F(CloseRequests, AQuitWithNoWindowIsKeptAndClosesTheNextWindow) {
    ASSERT_TRUE(DestroyWindow(window));
    ASSERT_TRUE(pt::PushWindowEvent(0, pt::WindowAction::Quit));
    Drain();
    EXPECT_TRUE(Closed().empty()) << "no window to close yet";
    const HWND next = MakeWindow();
    ASSERT_NE(next, 0u);
    Drain();
    EXPECT_EQ(Closed(), std::vector<HWND>{next});
    EXPECT_FALSE(IsWindow(next)) << "its WM_CLOSE went to DefWindowProcA";
}

// The close request comes in the same pump as the key that rebuilds the window: its WM_CLOSE
// is queued for the window the key's dispatch destroys.
TEST_F(CloseRequests, ACloseQueuedBehindAKeyThatRebuildsTheWindowClosesTheNewOne) {
    ASSERT_TRUE(pt::PushKeyEvent(window, "Escape", true, 0));
    ASSERT_TRUE(pt::PushWindowEvent(window, pt::WindowAction::Close));
    Drain();
    ASSERT_NE(rebuilt, 0u);
    EXPECT_EQ(Closed(), std::vector<HWND>{rebuilt});
    EXPECT_FALSE(IsWindow(rebuilt));
}

TEST_F(CloseRequests, AQuitQueuedBehindAKeyThatRebuildsTheWindowClosesTheNewOne) {
    ASSERT_TRUE(pt::PushKeyEvent(window, "Escape", true, 0));
    ASSERT_TRUE(pt::PushWindowEvent(window, pt::WindowAction::Quit));
    Drain();
    ASSERT_NE(rebuilt, 0u);
    EXPECT_EQ(Closed(), std::vector<HWND>{rebuilt});
}

// A close request for an SDL window the layer no longer has a window for (SDL keeps one, hidden,
// whose context was current when its window was destroyed).
TEST_F(CloseRequests, ACloseForAWindowThatWentClosesTheMainWindow) {
    const HWND gone = window;
    window = MakeWindow();
    ASSERT_TRUE(DestroyWindow(gone));
    ASSERT_TRUE(pt::PushWindowEvent(gone, pt::WindowAction::Close));
    Drain();
    EXPECT_EQ(Closed(), std::vector<HWND>{window});
}

// Escape pressed twice before the program took the first: the first press's switch destroys
// the window the second was queued for, and the second goes with it, as DestroyWindow flushes
// a window's messages, instead of reaching the new window through the loop's accelerators.
TEST_F(CloseRequests, AKeyQueuedForTheWindowThatASwitchDestroysGoesWithIt) {
    const HACCEL accelerators = LoadAcceleratorsA(pt::ModuleInstance(), MAKEINTRESOURCEA(IDC_BUMP));
    ASSERT_NE(accelerators, 0u);
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(pt::PushKeyEvent(window, "Escape", true, 0));
        ASSERT_TRUE(pt::PushKeyEvent(window, "Escape", false, 0));
    }
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        const HWND current = rebuilt ? rebuilt : window;
        if (TranslateAcceleratorA(current, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(rebuilds, 1);
}

}  // namespace
