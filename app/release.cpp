// release.cpp -- ReleaseWindowAndContext: gives back what window creation obtained.
#include "app/app.h"
#include "state/state.h"

// Each step runs only while its handle is set and clears it, so a second run in
// a row logs only "Restoring..". At the end of the program the close handshake
// has already destroyed the window (hMainWnd is 0); at a display-mode switch
// the window still exists and goes here.
void ReleaseWindowAndContext() {
    appLog.LogPrintf("Restoring..\n");

    if (wglGetCurrentContext()) {
        wglMakeCurrent(0, 0);
        appLog.LogPrintf("Releasing HGLRC.\n");
    }

    if (hRC) {
        wglDeleteContext(hRC);
        appLog.LogPrintf("HGLRC Deleted: %llu\n", HandleValue(hRC));
        hRC = 0;
    }

    if (hDC) {
        if (hOldPalette) {
            SelectPalette(hDC, hOldPalette, FALSE);
            DeleteObject(hPalette);
            hPalette = 0;
            hOldPalette = 0;
            appLog.LogPrintf("Palette unselected and deleted.\n");
        }
        ReleaseDC(hMainWnd, hDC);
        appLog.LogPrintf("HDC Released: %llu\n", HandleValue(hDC));
        hDC = 0;
    }

    if (hMainWnd) {
        DestroyWindow(hMainWnd);
        appLog.LogPrintf("Destroying Window: %llu\n", HandleValue(hMainWnd));
        hMainWnd = 0;
    }

    UnregisterClassA(windowClassName, hInstance);
}
