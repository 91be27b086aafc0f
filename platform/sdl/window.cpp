// window.cpp -- the SDL windows behind the window records (model/window.cpp), and SDL's X11
// handles of them for the x11/ part.
//
//  [x] a record's SDL window made once (RealizeWindow), with the GL attributes and X visual
//      of its pixel format, or the defaults; hidden until shown unless WS_VISIBLE;
//      WS_THICKFRAME makes it resizable; the class's icon 107 as its icon
//  [x] the screen's resolution read at the first window made (ScreenScale); on a screen of more
//      than 96 dpi a window other than a full-screen popup is made that many times its size
//  [x] headless (unit tests): no SDL window, a made-up SDL id for the events pushed to it
//  [x] a full-screen popup: an SDL full-screen window in the display mode that
//      ChangeDisplaySettingsA chose; without one, a borderless window over the desktop
//  [x] ShowWindow's commands, SetWindowPos's place, size, topmost and raise, the title
//  [x] a window destroyed while a GL context is current on it: its SDL window waits, hidden,
//      until the context is let go (SDL would release the context with it)
//  [x] the colormap SDL made for the window's visual, freed after the window (SDL leaves it)
#include <cstdio>
#include <map>

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/platform_local.h"

namespace platform {

namespace {

struct SdlWindows {
    // SDL windows of destroyed windows whose GL context was still current. SDL would release
    // the context with its window; the program expects it to stay current
    // (wglGetCurrentContext) until it lets go, so the SDL window waits, hidden, and goes at the
    // next reap once no context is current on it.
    std::vector<SDL_Window*> parked;
    // The colormap SDL made for each window's visual, read as the window is made (before a
    // palette can replace it): SDL does not free it with the window.
    std::map<SDL_Window*, unsigned long> colormaps;
    unsigned int lastHeadlessId = 0;
};
SdlWindows sdlWindows;

// Headless windows' made-up SDL ids start above any SDL gives (SDL counts from 1).
constexpr unsigned int HEADLESS_ID_BASE = 0x40000000u;

// The SDL window's flags for the record's style. A full-screen popup is a real
// full-screen window once ChangeDisplaySettingsA has chosen its mode.
Uint32 SdlWindowFlags(const Window& window) {
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= window.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (window.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if ((window.style & WS_POPUP) && !(window.style & WS_CAPTION)) flags |= SDL_WINDOW_BORDERLESS;
    if (window.exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (window.minimized) flags |= SDL_WINDOW_MINIMIZED;
    if (IsFullScreenPopup(window.style) && HasChosenDisplayMode()) flags |= SDL_WINDOW_FULLSCREEN;
    return flags;
}

// The class icon's largest image as the SDL window's icon.
void SetSdlIcon(const Window& window) {
    const IconImage* image = FindIconImage(window.icon, 256);
    if (!image || !window.sdl) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    for (int y = 0; y < image->height; ++y) {
        auto* row =
            (uint32_t*)((uint8_t*)surface->pixels + static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < image->width; ++x) {
            int i = y * image->width + x;
            uint32_t rgb = image->palette[image->pixels[i] & 15] & 0xFFFFFF;
            row[x] = image->mask[i] ? 0 : (0xFF000000u | rgb);
        }
    }
    SDL_SetWindowIcon(window.sdl, surface);
    SDL_FreeSurface(surface);
}

void DestroyWithColormap(SDL_Window* sdl) {
    auto it = sdlWindows.colormaps.find(sdl);
    const unsigned long colormap = it == sdlWindows.colormaps.end() ? 0 : it->second;
    if (it != sdlWindows.colormaps.end()) sdlWindows.colormaps.erase(it);
    SDL_DestroyWindow(sdl);
    FreeColormap(colormap);
}

}  // namespace

Window* FindWindowBySdlId(unsigned int sdlWindowId) {
    if (!sdlWindowId) return nullptr;
    for (Window* window : AllWindows())
        if (window->sdlId == sdlWindowId) return window;
    return nullptr;
}

Window* FindWindowByXWindow(unsigned long xWindow) {
    if (!xWindow) return nullptr;
    for (Window* window : AllWindows())
        if (window->xWindow == xWindow) return window;
    return nullptr;
}

bool RealizeWindow(Window& window) {
    if (window.realized) return true;
    if (CurrentLayerMode() == LayerMode::Headless) {
        window.sdlId = HEADLESS_ID_BASE + ++sdlWindows.lastHeadlessId;
        window.realized = true;
        return true;
    }
    int x = window.x == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_UNDEFINED : window.x;
    int y = window.y == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_UNDEFINED : window.y;
    window.sdl = SDL_CreateWindow(window.title.c_str(), x, y, window.width, window.height,
                                  SdlWindowFlags(window));
    if (!window.sdl) return false;
    const XHandles x11 = XHandlesOf(window.sdl);
    // The UI's scale, from the first window's screen, before anything is laid out on it.
    if (!ScreenScaleKnown()) SetScreenDpi(ScreenDpi(x11.display));
    // On a screen of more than 96 dpi a window is as large to the eye as at 96, so that what
    // the UI draws in it at that scale (a dialog, the panel beside the scene) fits as it does
    // there; one that covers the screen already does.
    if (ScreenScale() != 1.0f && !IsFullScreenPopup(window.style)) {
        window.width = (int)ScaledPixels((float)window.width);
        window.height = (int)ScaledPixels((float)window.height);
        SDL_SetWindowSize(window.sdl, window.width, window.height);
    }
    sdlWindows.colormaps[window.sdl] = WindowColormap(x11);
    window.sdlId = SDL_GetWindowID(window.sdl);
    window.xWindow = x11.window;
    window.realized = true;
    if ((SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN) &&
        !ApplyChosenDisplayMode(window.sdl)) {
        // The window still covers the screen, borderless, in the desktop's mode.
        fprintf(stderr, "SDL_SetWindowDisplayMode: %s\n", SDL_GetError());
        SDL_SetWindowFullscreen(window.sdl, 0);
    }
    SetSdlIcon(window);
    return true;
}

void DestroySdlWindow(Window& window) {
    SDL_Window* sdl = window.sdl;
    if (!sdl) return;
    ReleaseKeysOfWindow(sdl);
    if (SDL_GL_GetCurrentContext() && SDL_GL_GetCurrentWindow() == sdl) {
        SDL_HideWindow(sdl);
        sdlWindows.parked.push_back(sdl);
        return;
    }
    DestroyWithColormap(sdl);
}

void ShowSdlWindow(Window& window, int command) {
    SDL_Window* sdl = window.sdl;
    if (!sdl) return;
    switch (command) {
    case SW_HIDE: SDL_HideWindow(sdl); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        SDL_ShowWindow(sdl);
        SDL_MinimizeWindow(sdl);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(sdl);
        SDL_MaximizeWindow(sdl);
        break;
    case SW_RESTORE:
        SDL_ShowWindow(sdl);
        SDL_RestoreWindow(sdl);
        break;
    default: SDL_ShowWindow(sdl); break;  // SW_SHOWNORMAL, SW_SHOW, SW_SHOWDEFAULT
    }
}

void SdlWindowChanged(Window& window, WindowChange change) {
    SDL_Window* sdl = window.sdl;
    if (!sdl) return;
    switch (change) {
    case WindowChange::Title: SDL_SetWindowTitle(sdl, window.title.c_str()); break;
    case WindowChange::Position: SDL_SetWindowPosition(sdl, window.x, window.y); break;
    case WindowChange::Size: SDL_SetWindowSize(sdl, window.width, window.height); break;
    case WindowChange::Topmost:
        SDL_SetWindowAlwaysOnTop(sdl, (window.exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
        break;
    case WindowChange::Raise: SDL_RaiseWindow(sdl); break;
    }
}

void ReapParkedWindows(bool all) {
    auto& parked = sdlWindows.parked;
    for (auto it = parked.begin(); it != parked.end();) {
        bool current = SDL_GL_GetCurrentContext() && SDL_GL_GetCurrentWindow() == *it;
        if (current && !all) {
            ++it;
            continue;
        }
        if (current) SDL_GL_MakeCurrent(*it, nullptr);
        DestroyWithColormap(*it);
        it = parked.erase(it);
    }
}

void ResetSdlWindows() {
    ReapParkedWindows(true);
    sdlWindows.lastHeadlessId = 0;
}

XHandles XHandlesOf(SDL_Window* window) {
    XHandles handles;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        handles.display = info.info.x11.display;
        handles.window = info.info.x11.window;
    }
    return handles;
}

const void* XEventOf(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return nullptr;
    return &event.syswm.msg->msg.x11.event;
}

}  // namespace platform
