// window.cpp -- window classes, windows and their device contexts, over SDL windows.
//
//  [x] RegisterClassExA / UnregisterClassA: a class table by name (case-insensitive);
//      cbSize must be sizeof(WNDCLASSEXA); unregistering fails while a window uses it
//  [x] CreateWindowExA: the record, WM_CREATE sent synchronously (-1 fails the call:
//      WM_DESTROY follows and 0 is returned), the SDL window (unless SetPixelFormat
//      made it during WM_CREATE), then WM_SIZE with the client size; 0 at once, with
//      no message, when the layer started without a display
//  [x] the menu bar: a window whose class names a menu gets its own copy; the bar
//      takes the top MENU_BAR_HEIGHT pixels and the client area is what lies below
//  [x] outer size and position are the SDL window's (no frame is added: under Xvfb
//      no window manager draws one)
//  [x] hidden until ShowWindow unless WS_VISIBLE; icon 107 of the class as the
//      SDL window icon; WS_THICKFRAME makes it resizable
//  [x] ShowWindow (hide, show, minimise, maximise, restore), SetWindowPos (move,
//      size, topmost (raised above the others), show/hide; WM_SIZE sent when the size
//      changed)
//  [x] DestroyWindow: WM_DESTROY sent before the SDL window and the menu go; a GL
//      context current on it stays current (its SDL window waits, hidden, until
//      the context is let go)
//  [x] DefWindowProcA: WM_CLOSE destroys, WM_PAINT validates, Alt+F4 closes
//  [x] DestroyWindow flushes the window's queued messages; a WM_CLOSE among them is kept
//      for the next main window (message.cpp), as a close request that reaches a window on
//      its way out is
//  [x] InvalidateRect / ValidateRect: one pending WM_PAINT per window, whole window
//  [x] GetDC / ReleaseDC: the window's own DC (CS_OWNDC for every class)
//  [ ] CREATESTRUCT: WM_CREATE's lParam is 0
//  [ ] child windows, WM_MOVE, WM_NCCREATE and the other non-client messages
//  [x] full-screen popups (WS_POPUP | WS_MAXIMIZE): no menu bar, at 0, 0 with the size of
//      the screen (the display mode ChangeDisplaySettingsA chose, else the desktop's); with
//      a chosen mode, an SDL full-screen window in that mode; without, a borderless window
//      over the desktop
#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/platform_local.h"

namespace platform {

namespace {

// What a window of the class takes from it; the class style (every DC is a window's own),
// the small icon, the cursor and the background brush change nothing here.
struct WindowClass {
    std::string name;
    ATOM atom = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;  // the module its menu is loaded from
    HICON icon = 0;
    UINT menuId = 0;  // 0: no menu
};

std::vector<WindowClass> classes;
ATOM lastAtom = 0xC000;                           // class atoms live above the predefined ones
std::map<HWND, std::unique_ptr<Window>> windows;  // handles grow, so oldest first
unsigned int lastHeadlessId = 0;

WindowClass* FindClass(LPCSTR name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        ATOM atom = (ATOM)(uintptr_t)name;
        for (auto& c : classes)
            if (c.atom == atom) return &c;
        return nullptr;
    }
    for (auto& c : classes)
        if (strcasecmp(c.name.c_str(), name) == 0) return &c;
    return nullptr;
}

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
        auto* row = (uint32_t*)((uint8_t*)surface->pixels + y * surface->pitch);
        for (int x = 0; x < image->width; ++x) {
            int i = y * image->width + x;
            uint32_t rgb = image->palette[image->pixels[i] & 15] & 0xFFFFFF;
            row[x] = image->mask[i] ? 0 : (0xFF000000u | rgb);
        }
    }
    SDL_SetWindowIcon(window.sdl, surface);
    SDL_FreeSurface(surface);
}

void SendSize(Window& window, WPARAM kind) {
    SendMessageA(window.handle, WM_SIZE, kind, SizeParam(window, kind));
}

// SDL windows of destroyed windows whose GL context was still current. SDL
// would release the context with its window; the program expects it to stay
// current (wglGetCurrentContext) until it lets go, so the SDL window waits,
// hidden, and goes at the next reap once no context is current on it.
std::vector<SDL_Window*> parked;

// The colormap SDL made for each window's visual, read as the window is made (before a
// palette can replace it): SDL does not free it with the window.
std::map<SDL_Window*, unsigned long> sdlColormaps;

void DestroyWithColormap(SDL_Window* sdl) {
    auto it = sdlColormaps.find(sdl);
    const unsigned long colormap = it == sdlColormaps.end() ? 0 : it->second;
    if (it != sdlColormaps.end()) sdlColormaps.erase(it);
    SDL_DestroyWindow(sdl);
    FreeColormap(colormap);
}

void DestroySdlWindow(SDL_Window* sdl) {
    if (!sdl) return;
    ReleaseKeysOfWindow(sdl);
    if (SDL_GL_GetCurrentContext() && SDL_GL_GetCurrentWindow() == sdl) {
        SDL_HideWindow(sdl);
        parked.push_back(sdl);
        return;
    }
    DestroyWithColormap(sdl);
}

// Removes the record and what hangs on it, without messages.
void DiscardWindow(HWND handle) {
    auto it = windows.find(handle);
    if (it == windows.end()) return;
    Window& window = *it->second;
    DropMessagesOf(handle);  // a close request among them is the next main window's
    DestroySdlWindow(window.sdl);
    if (window.menu) DestroyMenuTree(window.menu);
    const bool accepted = window.acceptsFiles;
    windows.erase(it);
    if (accepted) UpdateDropTargets();  // the next window is no drop target unless it asks
}

}  // namespace

Window* FindWindow(HWND handle) {
    auto it = windows.find(handle);
    return it == windows.end() ? nullptr : it->second.get();
}

Window* FindWindowByDC(HDC dc) {
    if (!dc) return nullptr;
    for (auto& [handle, window] : windows)
        if (window->dc == dc) return window.get();
    return nullptr;
}

Window* FindWindowBySdlId(unsigned int sdlWindowId) {
    if (!sdlWindowId) return nullptr;
    for (auto& [handle, window] : windows)
        if (window->sdlId == sdlWindowId) return window.get();
    return nullptr;
}

Window* FindWindowByXWindow(unsigned long xWindow) {
    if (!xWindow) return nullptr;
    for (auto& [handle, window] : windows)
        if (window->xWindow == xWindow) return window.get();
    return nullptr;
}

Window* MainWindow() {
    for (auto& [handle, window] : windows)
        if (!window->destroying) return window.get();
    return nullptr;
}

std::vector<Window*> AllWindows() {
    std::vector<Window*> all;
    for (auto& [handle, window] : windows) all.push_back(window.get());
    return all;
}

int MenuBarHeight(const Window& window) { return window.menu ? MENU_BAR_HEIGHT : 0; }

int ClientWidth(const Window& window) { return std::max(0, window.width); }

int ClientHeight(const Window& window) {
    return std::max(0, window.height - MenuBarHeight(window));
}

LPARAM SizeParam(const Window& window, WPARAM kind) {
    return kind == SIZE_MINIMIZED ? 0 : MAKELPARAM(ClientWidth(window), ClientHeight(window));
}

bool RealizeWindow(Window& window) {
    if (window.realized) return true;
    if (IsHeadless()) {
        window.sdlId = 0x40000000u + ++lastHeadlessId;
        window.realized = true;
        return true;
    }
    int x = window.x == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_UNDEFINED : window.x;
    int y = window.y == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_UNDEFINED : window.y;
    window.sdl = SDL_CreateWindow(window.title.c_str(), x, y, window.width, window.height,
                                  SdlWindowFlags(window));
    if (!window.sdl) return false;
    sdlColormaps[window.sdl] = WindowColormap(window.sdl);
    window.sdlId = SDL_GetWindowID(window.sdl);
    window.xWindow = XWindowOf(window.sdl);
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

void ReapParkedWindows(bool all) {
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

void ResetWindows() {
    while (!windows.empty()) DiscardWindow(windows.begin()->first);
    ReapParkedWindows(true);
    classes.clear();
    lastHeadlessId = 0;
}

}  // namespace platform

using namespace platform;

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA)) return 0;
    if (!windowClass->lpfnWndProc || !windowClass->lpszClassName) return 0;
    if (IS_INTRESOURCE(windowClass->lpszClassName)) return 0;
    if (FindClass(windowClass->lpszClassName)) return 0;  // already registered
    WindowClass c;
    c.name = windowClass->lpszClassName;
    c.atom = ++lastAtom;
    c.proc = windowClass->lpfnWndProc;
    c.instance = windowClass->hInstance;
    c.icon = windowClass->hIcon;
    if (windowClass->lpszMenuName && IS_INTRESOURCE(windowClass->lpszMenuName))
        c.menuId = (UINT)(uintptr_t)windowClass->lpszMenuName;
    classes.push_back(c);
    return c.atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    WindowClass* c = FindClass(className);
    if (!c) return FALSE;
    for (auto& [handle, window] : windows)
        if (strcasecmp(window->className.c_str(), c->name.c_str()) == 0) return FALSE;
    classes.erase(classes.begin() + (c - classes.data()));
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU menu, HINSTANCE, LPVOID) {
    ReapParkedWindows(false);
    WindowClass* c = FindClass(className);
    if (!c || HasNoDisplay()) return 0;  // no window without a display
    auto record = std::make_unique<Window>();
    Window& window = *record;
    window.handle = NewHandle();
    window.dc = NewHandle();
    window.className = c->name;
    window.proc = c->proc;
    window.style = style;
    window.exStyle = exStyle;
    window.title = windowName ? windowName : "";
    window.x = x;
    window.y = y;
    window.width = width == CW_USEDEFAULT ? 640 : width;
    window.height = height == CW_USEDEFAULT ? 480 : height;
    window.icon = c->icon;
    window.visible = (style & WS_VISIBLE) != 0;
    if (IsFullScreenPopup(style)) {
        // Covers the whole screen, whatever was asked, and shows no menu bar.
        int screenWidth = 0, screenHeight = 0;
        FullScreenSize(&screenWidth, &screenHeight);
        window.x = 0;
        window.y = 0;
        if (screenWidth > 0 && screenHeight > 0) {
            window.width = screenWidth;
            window.height = screenHeight;
        }
    } else {
        window.menu =
            menu ? menu : (c->menuId ? LoadMenuA(c->instance, MAKEINTRESOURCEA(c->menuId)) : 0);
    }
    HWND handle = window.handle;
    windows[handle] = std::move(record);

    if (window.proc(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    Window* created = FindWindow(handle);
    if (!created) return 0;  // destroyed during WM_CREATE
    if (!RealizeWindow(*created)) {
        DestroyWindow(handle);
        return 0;
    }
    SendSize(*created, SIZE_RESTORED);
    return IsWindow(handle) ? handle : 0;
}

BOOL ShowWindow(HWND handle, int command) {
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    BOOL wasVisible = window->visible;
    switch (command) {
    case SW_HIDE:
        window->visible = false;
        if (window->sdl) SDL_HideWindow(window->sdl);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        window->visible = true;
        if (window->sdl) {
            SDL_ShowWindow(window->sdl);
            SDL_MinimizeWindow(window->sdl);
        }
        break;
    case SW_SHOWMAXIMIZED:
        window->visible = true;
        if (window->sdl) {
            SDL_ShowWindow(window->sdl);
            SDL_MaximizeWindow(window->sdl);
        }
        break;
    case SW_RESTORE:
        window->visible = true;
        if (window->sdl) {
            SDL_ShowWindow(window->sdl);
            SDL_RestoreWindow(window->sdl);
        }
        break;
    default:  // SW_SHOWNORMAL, SW_SHOW, SW_SHOWDEFAULT
        window->visible = true;
        if (window->sdl) SDL_ShowWindow(window->sdl);
        break;
    }
    return wasVisible;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    bool raise = false;
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        bool topmost = insertAfter == HWND_TOPMOST;
        window->exStyle =
            topmost ? (window->exStyle | WS_EX_TOPMOST) : (window->exStyle & ~WS_EX_TOPMOST);
        if (window->sdl) SDL_SetWindowAlwaysOnTop(window->sdl, topmost ? SDL_TRUE : SDL_FALSE);
        // Without a window manager to keep it above the others, a topmost window is
        // raised here, once it is shown.
        raise = topmost;
    }
    if (!(flags & SWP_NOMOVE)) {
        window->x = x;
        window->y = y;
        if (window->sdl) SDL_SetWindowPosition(window->sdl, x, y);
    }
    bool resized = false;
    if (!(flags & SWP_NOSIZE) && (cx != window->width || cy != window->height)) {
        window->width = cx;
        window->height = cy;
        resized = true;
        if (window->sdl) SDL_SetWindowSize(window->sdl, cx, cy);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(handle, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
    if (raise && window->sdl && window->visible) SDL_RaiseWindow(window->sdl);
    if (resized && IsWindow(handle)) SendSize(*FindWindow(handle), SIZE_RESTORED);
    return TRUE;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    window->title = text ? text : "";
    if (window->sdl) SDL_SetWindowTitle(window->sdl, window->title.c_str());
    return TRUE;
}

int GetWindowTextA(HWND handle, LPSTR buffer, int size) {
    Window* window = FindWindow(handle);
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (!window) return 0;
    int n = std::min((int)window->title.size(), size - 1);
    window->title.copy(buffer, n);
    buffer[n] = 0;
    return n;
}

BOOL DestroyWindow(HWND handle) {
    Window* window = FindWindow(handle);
    if (!window || window->destroying) return FALSE;
    window->destroying = true;
    window->proc(handle, WM_DESTROY, 0, 0);
    DiscardWindow(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) { return FindWindow(handle) != nullptr; }

BOOL GetClientRect(HWND handle, RECT* rect) {
    Window* window = FindWindow(handle);
    if (!window || !rect) return FALSE;
    rect->left = 0;
    rect->top = 0;
    rect->right = window->minimized ? 0 : ClientWidth(*window);
    rect->bottom = window->minimized ? 0 : ClientHeight(*window);
    return TRUE;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_PAINT: ValidateRect(handle, nullptr); return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F1 + 3) PostMessageA(handle, WM_CLOSE, 0, 0);  // Alt+F4
        return 0;
    default: return 0;
    }
}

BOOL InvalidateRect(HWND handle, const RECT*, BOOL) {
    if (!handle) {
        for (auto& [h, window] : windows) window->paintPending = true;
        return TRUE;
    }
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    window->paintPending = true;
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT*) {
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    window->paintPending = false;
    return TRUE;
}

HDC GetDC(HWND handle) {
    Window* window = FindWindow(handle);
    return window ? window->dc : 0;
}

int ReleaseDC(HWND handle, HDC dc) {
    // An own DC stays with its window until the window goes; releasing it is
    // a no-op that succeeds for a live DC.
    (void)handle;
    return FindWindowByDC(dc) ? 1 : 0;
}
