// main_window.cpp -- MainWindowProc: the main window's messages.
#include "app/app.h"
#include "app/state.h"
#include "gl/pixel_format.h"

namespace {

// The window's own DC, then its pixel format and context; -1 fails the creation.
LRESULT OnCreate(HWND window) {
    appLog.LogPrintf("WM_CREATE\n");
    hDC = GetDC(window);
    appLog.LogPrintf("HDC %u retrieved\n", hDC);
    return SetupPFD() ? 0 : -1;
}

// The close box (or the window manager's close request): the program ends.
LRESULT OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    appLog.LogPrintf("WM_CLOSE\n");
    closeRequested = 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Only a destruction after a close request ends the loop; the display-mode
// switch destroys the window without one.
LRESULT OnDestroy() {
    if (closeRequested) {
        appLog.LogPrintf("WM_DESTROY\n");
        hMainWnd = 0;
        PostQuitMessage(0);
    }
    return 0;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_CLOSE: return OnClose(window, message, wParam, lParam);
    case WM_DESTROY: return OnDestroy();
    case WM_ERASEBKGND: return 0;  // the background is never erased
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
