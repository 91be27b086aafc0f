// state.h -- the program-wide variables. All start at zero except where noted.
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

// Constructed in this order before WinMain: the log first, then the view frame.
extern LogFile appLog;        // on "Bump.wri"
extern ViewFrame viewFrame;   // reset state

extern HINSTANCE hInstance;
extern HWND hMainWnd;
extern HDC hDC;
extern HGLRC hRC;
extern HPALETTE hPalette;
extern HPALETTE hOldPalette;
extern int pixelFormat;

extern char windowTitle[100];      // string 103, later the frame-rate text
extern char windowClassName[100];  // string 109

extern int screenWidth;
extern int screenHeight;
extern int isActive;        // 1 at start
extern int isFullscreen;
extern int closeRequested;
extern int leftButton;      // 1 up, 2 held; 1 at start
extern int lastMouseX;
extern int lastMouseY;
extern float pendingPitch;  // degrees, within [0, 360]
extern float pendingYaw;

extern BumpMode bumpMode;   // All at start
extern int multitextureAvailable;
extern int useMultitexture;

extern float frameTime;     // seconds, at most 0.1
extern DWORD lastTick;      // milliseconds
extern bool clockStarted;
extern unsigned int fpsFrames;
extern float fpsTime;
extern float framesPerSecond;
extern float lightAngle;    // degrees, within [0, 360]
extern Vector3 lightPosition;
