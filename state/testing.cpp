// testing.cpp -- the reset of the program-wide state for tests. A start that is
// not zero is APP_STATE_START's, as in state.cpp; tests/unit/state_test.cpp
// holds the reset and the start equal.
#include "state/testing.h"

#include <cstring>

#include "state/state.h"

namespace state_testing {

void ResetAppState() {
    viewFrame = ViewFrame();

    hInstance = 0;
    hMainWnd = 0;
    hDC = 0;
    hRC = 0;
    hPalette = 0;
    hOldPalette = 0;
    pixelFormat = 0;

    std::memset(windowTitle, 0, sizeof windowTitle);
    std::memset(windowClassName, 0, sizeof windowClassName);

    screenWidth = 0;
    screenHeight = 0;
    isActive = APP_STATE_START.isActive;
    isFullscreen = 0;
    closeRequested = 0;

    leftButton = APP_STATE_START.leftButton;
    lastMouseX = 0;
    lastMouseY = 0;
    pendingPitch = 0.0f;
    pendingYaw = 0.0f;

    bumpMode = APP_STATE_START.bumpMode;
    multitextureAvailable = 0;
    useMultitexture = 0;

    ResetWorkbenchState();
    syncToDisplay = 0;
    baseTextureFile = APP_STATE_START.baseTextureFile;
    heightMapFile = APP_STATE_START.heightMapFile;

    frameTime = 0.0f;
    lastTick = 0;
    clockStarted = false;
    fpsFrames = 0;
    fpsTime = 0.0f;
    framesPerSecond = 0.0f;

    lightAngle = 0.0f;
    lightPosition = Vector3(0.0f, 0.0f, 0.0f);
}

}  // namespace state_testing
