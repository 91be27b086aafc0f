// x11_state.cpp -- what the layer asks of SDL's own X connection, under SDL: which keys are
// down on the server.
//
//  [x] the keys down now (XQueryKeymap), on the connection of an SDL window or the last one
//      seen; nothing away from X11
#include "platform/platform_local.h"

// X11 last: its macros (None, Success, ...) would clash with the layer's own names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

Display* sdlDisplay = nullptr;  // SDL's connection, as its windows report it

Display* DisplayOf(SDL_Window* window) {
    if (!window) return sdlDisplay;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        sdlDisplay = info.info.x11.display;
    return sdlDisplay;
}

}  // namespace

bool QueryKeysDown(SDL_Window* window, KeyMap* keys) {
    Display* display = DisplayOf(window);
    if (!display) return false;
    char map[32];
    XQueryKeymap(display, map);
    for (int i = 0; i < 32; ++i) keys->bits[i] = static_cast<unsigned char>(map[i]);
    return true;
}

void ForgetX11State() { sdlDisplay = nullptr; }

}  // namespace platform
