// layer.cpp -- starting and stopping the layer on SDL, in one of its modes (LayerMode), and
// the table of calls the model makes into it (Backend).
//
//  [x] start: SDL video (its X11 driver alone), timer and the GL library, kept loaded to
//      the end; headless (tests): SDL events and timer only; without an X display, events
//      and timer, the reason on standard error, and no window can be created; no window is
//      a drop target at start; the model's module instance issued (model/core.cpp)
//  [x] stop: windows destroyed without messages, queues and tables emptied: every part's
//      state as at the start (ResetLayerState)
//  [x] termination signals (SIGTERM, SIGINT, SIGHUP): caught from the process's first code
//      on (main.cpp), kept, and handed to the main window as its close request once there
//      is one; a signal the process was started with ignored (nohup) stays ignored; SDL
//      installs no handlers of its own
//  [x] SDL's system events on, so that the layer reads the X event behind each SDL event; an
//      X event sent to a window that went is not fatal (x11/state.cpp)
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "platform/platform_local.h"

namespace platform {

namespace {

struct SdlLayer {
    bool glLibraryLoaded = false;
};
SdlLayer sdlLayer;

// Set by the handler of a termination signal, cleared when the request is handed on. Kept
// across a stop and a start: the process's, not the layer's.
volatile sig_atomic_t terminationRequested = 0;

// All the handler does: the request waits for the event pump (HandOffTerminationRequest).
void OnTerminationSignal(int) { terminationRequested = 1; }

// The calls the model makes into the backend: the SDL windows (window.cpp), the event pump and key
// table (input.cpp), the display (display.cpp), the drops (drop.cpp) and the colormaps
// (pixel_format.cpp).
void ReapUnusedParkedWindows() { ReapParkedWindows(false); }

const Backend SDL_BACKEND = {
    RealizeWindow,            // realizeWindow: window.cpp
    DestroySdlWindow,         // destroyWindow
    ShowSdlWindow,            // showWindow
    SdlWindowChanged,         // windowChanged
    FullScreenSize,           // fullScreenSize: display.cpp
    ReapUnusedParkedWindows,  // reapParkedWindows: window.cpp
    PumpEvents,               // pumpEvents: input.cpp
    WaitForEvent,             // waitForEvent
    HeldModifiers,            // heldModifiers
    timeGetTime,              // messageTime: clock.cpp
    UpdateDropTargets,        // dropTargetsChanged: drop.cpp
    InstallColormap,          // installColormap: pixel_format.cpp
};

// Says which X display could not be opened, and SDL's words for it.
void ReportNoDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        fprintf(stderr, "%s: no X display to open: DISPLAY is not set (%s)\n",
                program_invocation_short_name, SDL_GetError());
    else
        fprintf(stderr, "%s: cannot open the X display \"%s\" (%s)\n",
                program_invocation_short_name, display, SDL_GetError());
}

// After the start on the display failed: says why, and starts SDL's events and timer alone.
bool StartWithoutDisplay() {
    ReportNoDisplay();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    StartModel(LayerMode::NoDisplay, &SDL_BACKEND);
    return true;
}

}  // namespace

bool StartLayer(LayerMode mode) {
    if (CurrentLayerMode() != LayerMode::Stopped) return true;
    if (mode == LayerMode::NoDisplay) return StartWithoutDisplay();
    const bool headless = mode == LayerMode::Headless;
    // A closed window is a WM_CLOSE for the program to answer; SDL must not
    // also turn the last one into SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that focuses a window reaches it, as on the host the program
    // was written for.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // X11 alone, whatever SDL_VIDEODRIVER says: SDL's other drivers would draw where
    // nobody sees it (its offscreen one, at full speed) when no X display can be opened.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    // The termination signals are the layer's own (CatchTerminationSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!headless) CatchXErrors();
    Uint32 subsystems =
        headless ? (SDL_INIT_EVENTS | SDL_INIT_TIMER) : (SDL_INIT_VIDEO | SDL_INIT_TIMER);
    if (SDL_Init(subsystems) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    // The GL library stays loaded from here to the end. SDL loads it with the first GL
    // window and unloads it with the last; each load probes GLX with a window and a
    // colormap of its own, and leaves the colormap behind: one more at every display switch.
    if (!headless) sdlLayer.glLibraryLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    // The X event behind each of SDL's, for what SDL does not pass on (x11/state.cpp).
    if (!headless) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    StartModel(mode, &SDL_BACKEND);
    ResetDropEvents();  // no window takes dropped files until it asks (DragAcceptFiles)
    return true;
}

void ResetLayerState() {
    ResetContexts();  // first: each is deleted on its window, which must still be there
    ResetPixelFormats();
    ResetDisplay();
    ResetModelState();  // the windows' SDL windows go through the backend, which is still SDL
    ResetSdlWindows();
    ResetInput();
    ResetDropEvents();
}

void StopLayer() {
    if (CurrentLayerMode() == LayerMode::Stopped) return;
    ResetLayerState();
    if (sdlLayer.glLibraryLoaded) SDL_GL_UnloadLibrary();
    sdlLayer = SdlLayer();
    SDL_Quit();
    StopModel();
}

void CatchTerminationSignals() {
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current;
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // a file's read or write goes on under the handler
        sigaction(signalNumber, &action, nullptr);
    }
}

bool TakeTerminationRequest() {
    if (!terminationRequested) return false;
    terminationRequested = 0;  // one that comes in between is this one again: one close
    return true;
}

bool HandOffTerminationRequest() {
    if (!TakeTerminationRequest()) return false;
    RequestClose();
    return true;
}

}  // namespace platform
