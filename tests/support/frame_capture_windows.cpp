// frame_capture_windows.cpp -- frame_capture on Windows: the system is the
// window system, the executable's resources give the strings and the icons,
// and with no clock to stop the light is paused through the program's own
// state (the workbench's "Pause the light"), so that each frame leaves it
// where the stage puts it. Nothing else moves: the eye moves only for keys
// held, and the test's display has no one at its keyboard.
#include "state/state.h"
#include "tests/support/frame_capture_port.h"

namespace frame_capture::port {
namespace {

int pausedBefore = 0;

}  // namespace

bool Start(HINSTANCE* instance) {
    *instance = GetModuleHandleA(nullptr);
    pausedBefore = embossParameters.lightPaused;
    embossParameters.lightPaused = 1;
    return true;
}

void Stop() { embossParameters.lightPaused = pausedBefore; }

void SizeClientArea(HWND window, int width, int height) {
    // The window's size includes its frame and caption: the client area's
    // made into the whole window's.
    RECT rect = {0, 0, width, height};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    SetWindowPos(window, 0, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace frame_capture::port
