// testing.cpp -- the reset of the program-wide state for tests. Each value is
// the initialiser in state.cpp; tests/unit/state_test.cpp holds the two equal.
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
    isActive = 1;
    isFullscreen = 0;
    closeRequested = 0;

    leftButton = 1;
    lastMouseX = 0;
    lastMouseY = 0;
    pendingPitch = 0.0f;
    pendingYaw = 0.0f;

    bumpMode = All;
    multitextureAvailable = 0;
    useMultitexture = 0;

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
