// release.cpp -- ReleaseWindowAndContext: gives back what window creation obtained.
#include "app/app.h"
#include "app/state.h"

// Each step runs only while its handle is set and clears it, so a second run in
// a row logs only "Restoring..".
void ReleaseWindowAndContext() {
    appLog.LogPrintf("Restoring..\n");

    // The current context and hRC (gl/wgl) come here.

    if (hDC) {
        // The palette step (hOldPalette back into hDC, hPalette deleted) comes here.
        ReleaseDC(hMainWnd, hDC);
        appLog.LogPrintf("HDC Released: %u\n", hDC);
        hDC = 0;
    }

    if (hMainWnd) {
        DestroyWindow(hMainWnd);
        appLog.LogPrintf("Destroying Window: %u\n", hMainWnd);
        hMainWnd = 0;
    }

    UnregisterClassA(windowClassName, hInstance);
}
