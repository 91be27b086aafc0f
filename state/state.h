// state.h -- the program-wide variables (AppState), grouped by what they serve, and the types
// and ranges of those that are the program's own. All start at zero but those APP_STATE_START
// (at the end) gives a start of their own. Everything above math/, log/, view/ and the layer's
// header may read them; none of those includes this file.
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

// The notes the program shows over its window (SetWindowNote's ids), one of each at a time.
enum WindowNoteId : UINT {
    NOTE_PICTURES = 1,   // the start-up pictures that could not be used, while that lasts
    NOTE_LOG,            // the log cannot be written
    NOTE_PICTURE_SAVED,  // F12's picture saved, or why not
    NOTE_FULLSCREEN,     // how to leave full screen
    NOTE_HELP,           // F1's table of the controls
    NOTE_WORKBENCH,      // the workbench's variables are not the demo's: how to put it back
    NOTE_DROP_REFUSED,   // a dropped file that could not be used, and why
};

// leftButton's two values.
constexpr int LEFT_BUTTON_UP = 1;
constexpr int LEFT_BUTTON_HELD = 2;

// The emboss effect's live parameters: the shift toward the light, the light's orbit and the
// plane's grid. The frame, the light and both renderers read them every frame. They start at
// the demo's own values and change only when the workbench panel changes them, so a run that
// never opens the panel draws with exactly these.
struct EmbossParameters {
    float shiftScale;   // the shift toward the light per unit of its horizontal part
    float lightRadius;  // the orbit's radius around the plane's normal, scene units
    float lightHeight;  // the orbit's height above the plane, scene units
    float lightSpeed;   // degrees a second along the orbit
    int lightPaused;    // non-zero: the light stands where it is
    int gridCells;      // cells per side of the grid every pass draws
};

// 0.004; an orbit of radius 4 at 2 units above the plane, at 60 degrees a second (one turn
// in 6 seconds); 10 x 10 cells.
constexpr EmbossParameters EMBOSS_DEFAULTS = {0.004f, 4.0f, 2.0f, 60.0f, 0, 10};

// A parameter's range, from minimum to maximum, both included.
struct FloatRange {
    float minimum, maximum;
};
struct IntRange {
    int minimum, maximum;
};

// The ranges the panel offers; the grid is drawn within its range whatever the variable holds.
// The height stays above 0, so the light never lies in the plane and the direction from a
// vertex toward it is never zero.
constexpr FloatRange SHIFT_SCALE_RANGE = {0.0f, 0.02f};
constexpr FloatRange LIGHT_RADIUS_RANGE = {0.0f, 8.0f};
constexpr FloatRange LIGHT_HEIGHT_RANGE = {0.25f, 8.0f};
constexpr FloatRange LIGHT_SPEED_RANGE = {-180.0f, 180.0f};
constexpr IntRange GRID_CELLS_RANGE = {1, 64};

// The stage of the effect the renderers show. By default the Bump menu's mode decides (the
// relief, the lit base or their product); the two other views take the relief apart.
enum PassView : int {
    PASS_VIEW_BUMP_MODE = 0,  // as bumpMode: the relief, the lit base or the product
    PASS_VIEW_FIRST = 1,      // the first pass alone (two units: unit 0 alone): H / 2
    PASS_VIEW_SECOND = 2,     // the second pass alone (two units: unit 1 alone): (1 - H) / 2
                              // read at the coordinates shifted toward the light
};

// What the frame draws with: the emboss renderer that useMultitexture chooses (the default), the
// per-pixel renderer, or the difference between the two. The last two need GLSL; without it
// the frame draws with emboss whatever is chosen here.
enum FrameRenderer : int {
    RENDERER_EMBOSS = 0,
    RENDERER_PER_PIXEL = 1,
    RENDERER_DIFFERENCE = 2,
};

// The difference view's amplification: emboss less per-pixel lighting, times this.
constexpr float DIFFERENCE_GAIN_DEFAULT = 8.0f;
constexpr FloatRange DIFFERENCE_GAIN_RANGE = {1.0f, 32.0f};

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
extern int isActive;  // frames are drawn while it is set
extern int isFullscreen;
extern int closeRequested;  // set by the close request; the destruction then quits

// The mouse look: the left-button drag gathers angles between frames, the
// frame applies them.
extern int leftButton;  // LEFT_BUTTON_UP or LEFT_BUTTON_HELD
extern int lastMouseX;
extern int lastMouseY;
extern float pendingPitch;  // degrees, within [0, 360]
extern float pendingYaw;

// What is drawn: the bump mode and the renderer (menu Bump).
extern BumpMode bumpMode;
extern int multitextureAvailable;
extern int useMultitexture;

// What the workbench changes: the live parameters, which passes show, what the frame draws
// with and the difference view's gain.
extern EmbossParameters embossParameters;
extern PassView passView;
extern FrameRenderer frameRenderer;
extern float differenceGain;

// Whether each buffer swap waits for the display's next refresh (--vsync, the workbench's
// "Sync to the display"); 0, frames as fast as the loop turns, unless the user asks.
extern int syncToDisplay;

// The start-up pictures, read at start and at each window's creation: basetex.bmp and bump.bmp
// in the working folder, or the files --base and --height name (a relative one as given, or
// from the folder the program was started in when it runs in another).
extern const char* baseTextureFile;
extern const char* heightMapFile;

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

// The start of each variable that does not start at zero, written once: state.cpp's
// definitions and the tests' reset (state/testing.cpp) both take it from here.
struct AppStateStart {
    int isActive = 1;  // frames are drawn from the first idle turn on
    int leftButton = LEFT_BUTTON_UP;
    BumpMode bumpMode = All;
    EmbossParameters embossParameters = EMBOSS_DEFAULTS;
    PassView passView = PASS_VIEW_BUMP_MODE;
    FrameRenderer frameRenderer = RENDERER_EMBOSS;
    float differenceGain = DIFFERENCE_GAIN_DEFAULT;
    const char* baseTextureFile = "basetex.bmp";
    const char* heightMapFile = "bump.bmp";
};
constexpr AppStateStart APP_STATE_START = {};

// Whether the workbench's four variables (embossParameters, passView, frameRenderer,
// differenceGain) hold their starts: the demo as it began, as far as the workbench goes.
bool WorkbenchStateAtStart();
// Puts the four back to their starts.
void ResetWorkbenchState();
