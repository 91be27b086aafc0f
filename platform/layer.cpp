// layer.cpp -- starting and stopping the layer, and the handle counter.
//
//  [x] handles: one 32-bit counter for every kind, never 0, never reused in a run
//  [x] the module instance: a handle issued at start, the same for the whole run
//  [x] start: SDL video and timer; headless (tests): SDL events and timer only
//  [x] stop: windows destroyed without messages, queues and tables emptied
#include <SDL.h>

#include <cstdio>

#include "platform/platform_local.h"

namespace platform {

namespace {
HANDLE lastHandle = 0;
HINSTANCE moduleInstance = 0;
bool headless = false;
bool started = false;
}  // namespace

HANDLE NewHandle() {
    ++lastHandle;
    if (lastHandle == 0) ++lastHandle;  // after 4 billion handles: skip 0
    return lastHandle;
}

bool StartLayer(bool headlessLayer) {
    if (started) return true;
    // A closed window is a WM_CLOSE for the program to answer; SDL must not
    // also turn the last one into SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that focuses a window reaches it, as on the host the program
    // was written for.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Uint32 subsystems = headlessLayer ? (SDL_INIT_EVENTS | SDL_INIT_TIMER)
                                      : (SDL_INIT_VIDEO | SDL_INIT_TIMER);
    if (SDL_Init(subsystems) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    headless = headlessLayer;
    started = true;
    moduleInstance = NewHandle();
    return true;
}

void StopLayer() {
    if (!started) return;
    ResetContexts();  // while their windows are still there
    ResetPalettes();
    ResetPixelFormats();
    ResetDisplay();
    ResetWindows();
    ResetMenus();
    ResetMessages();
    ResetInput();
    ResetResources();
    SDL_Quit();
    started = false;
    headless = false;
    moduleInstance = 0;
}

bool IsHeadless() { return headless; }

HINSTANCE ModuleInstance() { return moduleInstance; }

}  // namespace platform
