// fullscreen.cpp -- ToggleFullscreen: full screen in the desktop's own mode and back,
// rebuilding the main window and everything on its context each way.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/notes.h"
#include "state/state.h"

namespace {

// Modes looked at, at most: indices 0..49 of the display's list.
constexpr DWORD DISPLAY_MODES_SEARCHED = 50;

// The refused changes that the user is told about; any other result is only logged.
struct ChangeFailure {
    LONG result;
    const char* text;
    UINT icon;
};
const ChangeFailure DISPLAY_CHANGE_FAILURES[] = {
    {DISP_CHANGE_RESTART, "You must manually set %ix%ix%ibpp and restart", MB_ICONWARNING},
    {DISP_CHANGE_BADMODE, "%ix%ix%ibpp not supported", MB_ICONERROR},
    {DISP_CHANGE_FAILED, "Hardware failed to change to %ix%ix%ibpp", MB_ICONERROR},
};

// A message box with no owner, caption "Changing.." and an OK button; the text is formatted
// with the requested width, height and bits per pixel, in that order.
void ChangeMessage(const char* format, int width, int height, int bitsPerPixel, UINT icon) {
    char text[256];
    snprintf(text, sizeof text, format, width, height, bitsPerPixel);
    MessageBoxA(0, text, "Changing..", MB_OK | icon);
}

// The first of the display's first 50 modes with this size and depth; false when none is.
bool FindMode(int width, int height, int bitsPerPixel, DEVMODEA* mode) {
    for (DWORD i = 0; i < DISPLAY_MODES_SEARCHED; ++i) {
        std::memset(mode, 0, sizeof *mode);
        mode->dmSize = sizeof *mode;
        if (EnumDisplaySettingsA(nullptr, i, mode) && mode->dmBitsPerPel == (DWORD)bitsPerPixel &&
            mode->dmPelsWidth == (DWORD)width && mode->dmPelsHeight == (DWORD)height)
            return true;
    }
    return false;
}

// Re-creating the window failed (its box and log line are out): with no window left the
// program ends the usual way, through the loop's end, ReleaseWindowAndContext and the last
// log line, with a non-zero exit status.
void EndWithoutWindow() { PostQuitMessage(1); }

int LeaveFullscreen() {
    appLog.LogPrintf("Switching back to windowed\n");
    ReleaseWindowAndContext();
    ChangeDisplaySettingsA(nullptr, 0);  // only now that the full-screen window is gone
    RegisterMainWindowClass(hInstance, MAIN_WINDOW_WINDOWED);
    if (!CreateMainWindow(hInstance, SW_SHOWNORMAL, MAIN_WINDOW_WINDOWED)) EndWithoutWindow();
    isFullscreen = 0;
    ShowCursor(TRUE);
    return 1;
}

int EnterFullscreen(int width, int height, int bitsPerPixel) {
    appLog.LogPrintf("Attempting Fullscreen %ix%ix%ibpp\n", width, height, bitsPerPixel);
    DEVMODEA mode;
    if (!FindMode(width, height, bitsPerPixel, &mode)) {
        ChangeMessage("Fullscreen %ix%ix%ibpp not supported", width, height, bitsPerPixel,
                      MB_ICONERROR);
        return 0;
    }

    // Size and depth only: the refresh rate is the driver's choice.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    LONG result = ChangeDisplaySettingsA(&mode, 0);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        appLog.LogPrintf("Error attempting to change display settings.\n");
        for (const ChangeFailure& failure : DISPLAY_CHANGE_FAILURES)
            if (failure.result == result)
                ChangeMessage(failure.text, width, height, bitsPerPixel, failure.icon);
        return 0;
    }

    appLog.LogPrintf("Display Change Successfull: %ix%ix%ibpp\n", (int)mode.dmPelsWidth,
                     (int)mode.dmPelsHeight, (int)mode.dmBitsPerPel);
    isFullscreen = 1;
    ReleaseWindowAndContext();
    RegisterMainWindowClass(hInstance, MAIN_WINDOW_FULLSCREEN);
    if (!CreateMainWindow(hInstance, SW_SHOWNORMAL, MAIN_WINDOW_FULLSCREEN)) EndWithoutWindow();
    else ShowFullscreenNote(hMainWnd);
    ShowCursor(FALSE);
    return 1;
}

}  // namespace

// The display mode changes while the windowed window still exists, and is restored only
// after the full-screen window is gone. Each switch rebuilds the window, its context and
// all that CreateMainWindow sets up on it; bumpMode, the light, the frame clock and the
// view frame (but for the eye's position) carry over.
int ToggleFullscreen(int width, int height, int bitsPerPixel) {
    appLog.LogPrintf("Changing Display Mode..\n");
    if (isFullscreen) return LeaveFullscreen();
    return EnterFullscreen(width, height, bitsPerPixel);
}
