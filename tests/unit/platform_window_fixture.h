// platform_window_fixture.h -- one window for the layer's unit tests, on a layer that Start
// starts: a 600 x 500 window of a class with menu 109, whose procedure records every message.
// Start has Begin() (false: the layer did not start), End() and Instance().
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "res/resource.h"

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Seen> seen;    // every message the test window's procedure got
inline LRESULT createResult = 0;  // what WM_CREATE answers

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({message, wParam, lParam});
    if (message == WM_CREATE) return createResult;
    return DefWindowProcA(window, message, wParam, lParam);
}

template <typename Start>
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start::Begin());
        seen.clear();
        createResult = 0;
        instance = Start::Instance();
        WNDCLASSEXA c = {};
        c.cbSize = sizeof c;
        c.style = CS_OWNDC;
        c.lpfnWndProc = RecordingProc;
        c.hInstance = instance;
        c.lpszMenuName = MAKEINTRESOURCEA(IDC_BUMP);
        c.lpszClassName = "TestClass";
        ASSERT_NE(RegisterClassExA(&c), 0);
        window = CreateWindowExA(0, "TestClass", "Test", WS_OVERLAPPEDWINDOW, 50, 50, 600, 500, 0,
                                 0, instance, nullptr);
        ASSERT_NE(window, 0u);
    }
    void TearDown() override { Start::End(); }

    // Every message the queue holds now, each translated and dispatched as the
    // program's loop does (accelerator table first when given).
    std::vector<MSG> Drain(HACCEL accelerators = 0) {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            taken.push_back(msg);
            if (msg.message == WM_QUIT) continue;
            if (accelerators && TranslateAcceleratorA(window, accelerators, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return taken;
    }

    static std::vector<UINT> Messages(const std::vector<MSG>& msgs) {
        std::vector<UINT> out;
        for (const MSG& m : msgs) out.push_back(m.message);
        return out;
    }

    HINSTANCE instance = 0;
    HWND window = 0;
};
