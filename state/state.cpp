// state.cpp -- the program-wide variables. The order of the first two
// definitions is their order of construction: the log, then the view frame.
// Where a start is not zero, it is APP_STATE_START's (state.h).
#include "state/state.h"

// Holds the storage of the program-wide variables and two functions for the part of them the
// workbench changes. Starts copied from the constexpr APP_STATE_START are constant-initialised, so
// they hold before any constructor here runs. Both functions read that same constant, so what one
// restores the other recognises.
LogFile appLog("Bump.wri");
ViewFrame viewFrame;

HINSTANCE hInstance = 0;
HWND hMainWnd = 0;
HDC hDC = 0;
HGLRC hRC = 0;
HPALETTE hPalette = 0;
HPALETTE hOldPalette = 0;
int pixelFormat = 0;

char windowTitle[100] = {};
char windowClassName[100] = {};

int screenWidth = 0;
int screenHeight = 0;
int isActive = APP_STATE_START.isActive;
int isFullscreen = 0;
int closeRequested = 0;

int leftButton = APP_STATE_START.leftButton;
int lastMouseX = 0;
int lastMouseY = 0;
float pendingPitch = 0.0f;
float pendingYaw = 0.0f;

BumpMode bumpMode = APP_STATE_START.bumpMode;
int multitextureAvailable = 0;
int useMultitexture = 0;

EmbossParameters embossParameters = APP_STATE_START.embossParameters;
PassView passView = APP_STATE_START.passView;
FrameRenderer frameRenderer = APP_STATE_START.frameRenderer;
float differenceGain = APP_STATE_START.differenceGain;
int syncToDisplay = 0;
// Both names are bare pointers that own nothing: text put in place of the literals must outlive
// every read.
const char* baseTextureFile = APP_STATE_START.baseTextureFile;
const char* heightMapFile = APP_STATE_START.heightMapFile;

float frameTime = 0.0f;
DWORD lastTick = 0;
bool clockStarted = false;
unsigned int fpsFrames = 0;
float fpsTime = 0.0f;
float framesPerSecond = 0.0f;

float lightAngle = 0.0f;
Vector3 lightPosition(0.0f, 0.0f, 0.0f);

// Compares field by field and exactly: a differenceGain of 8.5 against 8 gives false. A field
// added to EmbossParameters needs its own comparison here, while the reset copies the struct
// whole.
bool WorkbenchStateAtStart() {
    const EmbossParameters& p = embossParameters;
    const EmbossParameters& start = APP_STATE_START.embossParameters;
    return p.shiftScale == start.shiftScale && p.lightRadius == start.lightRadius &&
           p.lightHeight == start.lightHeight && p.lightSpeed == start.lightSpeed &&
           p.lightPaused == start.lightPaused && p.gridCells == start.gridCells &&
           passView == APP_STATE_START.passView && frameRenderer == APP_STATE_START.frameRenderer &&
           differenceGain == APP_STATE_START.differenceGain;
}

// Leaves bumpMode, syncToDisplay and lightAngle alone, so the light keeps its place on the orbit.
void ResetWorkbenchState() {
    embossParameters = APP_STATE_START.embossParameters;
    passView = APP_STATE_START.passView;
    frameRenderer = APP_STATE_START.frameRenderer;
    differenceGain = APP_STATE_START.differenceGain;
}
