// x11_state.cpp -- what the layer asks of SDL's own X connection, under SDL: which keys are
// down on the server, and the colormap SDL makes for each window and leaves behind.
//
//  [x] the keys down now (XQueryKeymap), on the connection of an SDL window or the last one
//      seen; nothing away from X11
//  [x] a window's own colormap (SDL creates one for its visual and does not free it with
//      the window), freed once the window is gone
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

unsigned long WindowColormap(SDL_Window* window) {
    Display* display = DisplayOf(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!display || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return 0;
    Screen* screen = attributes.screen;
    if (!attributes.colormap || (screen && attributes.colormap == DefaultColormapOfScreen(screen)))
        return 0;
    return attributes.colormap;
}

void FreeColormap(unsigned long colormap) {
    if (!colormap || !sdlDisplay) return;
    XFreeColormap(sdlDisplay, colormap);
    XFlush(sdlDisplay);
}

void ForgetX11State() { sdlDisplay = nullptr; }

}  // namespace platform
