// state.h -- the program-wide variables (AppState), grouped by what they serve.
// All start at zero except where noted. Everything above math/, log/, view/ and
// the layer's header may read them; none of those includes this file.
#pragma once

#include "log/log_file.h"
#include "math/vector3.h"
#include "platform/win32.h"
#include "view/view_frame.h"

// Which stages the renderers draw; the values are the menu command numbers.
enum BumpMode : int {
    HeightMapOnly = 32773,    // the relief only
    BaseTextureOnly = 32774,  // the lit colour texture only
    All = 32775,              // everything (the initial mode)
};

// The log and the viewpoint, constructed in this order before WinMain.
extern LogFile appLog;       // on "Bump.wri"
extern ViewFrame viewFrame;  // reset state

// The window and its context: handles issued by the layer, set by start-up,
// the window's creation and SetupPFD/SetupPalette, cleared by the release.
extern HINSTANCE hInstance;
extern HWND hMainWnd;
extern HDC hDC;
extern HGLRC hRC;
extern HPALETTE hPalette;
extern HPALETTE hOldPalette;
extern int pixelFormat;

// The window's texts, loaded from the string table at start-up.
extern char windowTitle[100];      // string 103, later the frame-rate text
extern char windowClassName[100];  // string 109

// The window as the window procedure and the display-mode switch see it.
extern int screenWidth;
extern int screenHeight;
extern int isActive;  // 1 at start; frames are drawn while it is set
extern int isFullscreen;
extern int closeRequested;  // set by the close request; the destruction then quits

// The mouse look: the left-button drag gathers angles between frames, the
// frame applies them.
extern int leftButton;  // 1 up, 2 held; 1 at start
extern int lastMouseX;
extern int lastMouseY;
extern float pendingPitch;  // degrees, within [0, 360]
extern float pendingYaw;

// What is drawn: the bump mode and the renderer (menu Bump).
extern BumpMode bumpMode;  // All at start
extern int multitextureAvailable;
extern int useMultitexture;

// The frame clock and the frame-rate text.
extern float frameTime;  // seconds, at most 0.1
extern DWORD lastTick;   // milliseconds
extern bool clockStarted;
extern unsigned int fpsFrames;
extern float fpsTime;
extern float framesPerSecond;

// The light on its orbit.
extern float lightAngle;  // degrees, within [0, 360]
extern Vector3 lightPosition;
