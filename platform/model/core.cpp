// core.cpp -- the model's own state: the handle counter, the start mode, the module instance,
// and the backend the model calls (none until a backend starts: NO_BACKEND).
//
//  [x] handles: one 32-bit counter for every kind, never 0, never reused in a run (a stop
//      and a new start go on counting)
//  [x] the module instance: a handle issued at the start, the same for the whole run
//  [x] the screen's scale (ScreenScale), from the resolution the backend reads at its first
//      window; 1 until then and after the stop
//  [x] with no backend: windows are records, realised at once with no on-screen window; no
//      events, no keys held, message time 0, no colormap, a full-screen popup as asked
#include <algorithm>
#include <cmath>

#include "platform/platform_local.h"

namespace platform {

namespace {

bool RealizeRecord(Window& window) {
    window.realized = true;
    return true;
}
void NoWindowCall(Window&) {}
void NoShowCall(Window&, int) {}
void NoChangeCall(Window&, WindowChange) {}
void NoScreen(int* width, int* height) { *width = *height = 0; }
void NoCall() {}
unsigned NoModifiers() { return 0; }
DWORD NoTime() { return 0; }
UINT NoColormap(const Window&, const PALETTEENTRY*, UINT) { return 0; }

const Backend NO_BACKEND = {
    RealizeRecord,  // realizeWindow
    NoWindowCall,   // destroyWindow
    NoShowCall,     // showWindow
    NoChangeCall,   // windowChanged
    NoScreen,       // fullScreenSize
    NoCall,         // reapParkedWindows
    NoCall,         // pumpEvents
    NoCall,         // waitForEvent
    NoModifiers,    // heldModifiers
    NoTime,         // messageTime
    NoCall,         // dropTargetsChanged
    NoColormap,     // installColormap
};

struct Core {
    HANDLE lastHandle = 0;  // never reset: handles do not repeat within a run
    HINSTANCE moduleInstance = 0;
    LayerMode mode = LayerMode::Stopped;
    const Backend* backend = &NO_BACKEND;
    float screenScale = 1.0f;  // ScreenScale, known once the backend has read the screen's
    bool screenScaleKnown = false;
};
Core core;

}  // namespace

HANDLE NewHandle() {
    ++core.lastHandle;
    if (core.lastHandle == 0) ++core.lastHandle;  // after 4 billion handles: skip 0
    return core.lastHandle;
}

HINSTANCE ModuleInstance() { return core.moduleInstance; }

float ScreenScale() { return core.screenScale; }

float ScaledPixels(float pixels) { return std::round(pixels * core.screenScale); }

int BarHeight() { return (int)ScaledPixels((float)MENU_BAR_HEIGHT); }

bool ScreenScaleKnown() { return core.screenScaleKnown; }

void SetScreenDpi(double dpi) {
    core.screenScale = ScaleForDpi(dpi);
    core.screenScaleKnown = true;
}

float ScaleForDpi(double dpi) {
    if (!(dpi > 0.0)) return 1.0f;
    const double quarters = std::round(dpi / 96.0 * 4.0);
    return (float)(std::clamp(quarters, 4.0, 16.0) / 4.0);
}

LayerMode CurrentLayerMode() { return core.mode; }

const Backend& CurrentBackend() { return *core.backend; }

void StartModel(LayerMode mode, const Backend* backend) {
    core.mode = mode;
    core.backend = backend ? backend : &NO_BACKEND;
    core.moduleInstance = NewHandle();
}

void StopModel() {
    core.mode = LayerMode::Stopped;
    core.screenScale = 1.0f;
    core.screenScaleKnown = false;
    core.backend = &NO_BACKEND;
    core.moduleInstance = 0;
}

void ResetModelState() {
    ResetPalettes();
    ResetWindows();  // before the menus: each window's menu goes with it
    ResetMenus();
    ResetMessages();
    ResetResources();
    ResetDropRecords();
}

}  // namespace platform
