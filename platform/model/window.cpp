// window.cpp -- window classes, window records and their device contexts; their on-screen
// windows are the backend's (through Backend: sdl/window.cpp).
//
//  [x] RegisterClassExA / UnregisterClassA: a class table by name (case-insensitive);
//      cbSize must be sizeof(WNDCLASSEXA); unregistering fails while a window uses it
//  [x] CreateWindowExA: the record, WM_CREATE sent synchronously (-1 fails the call:
//      WM_DESTROY follows and 0 is returned), the on-screen window (unless SetPixelFormat
//      made it during WM_CREATE), then WM_SIZE with the client size; 0 at once, with
//      no message, when the layer started without a display
//  [x] the menu bar: a window whose class names a menu gets its own copy; the bar
//      takes the top BarHeight() pixels and the client area is what lies below
//  [x] outer size and position are the on-screen window's (no frame is added: under Xvfb
//      no window manager draws one)
//  [x] hidden until ShowWindow unless WS_VISIBLE; the class's icon for the on-screen window
//  [x] ShowWindow (hide, show, minimise, maximise, restore), SetWindowPos (move,
//      size, topmost (raised above the others), show/hide; WM_SIZE sent when the size
//      changed)
//  [x] DestroyWindow: WM_DESTROY sent before the on-screen window and the menu go
//  [x] DefWindowProcA: WM_CLOSE destroys, WM_PAINT validates, Alt+F4 closes
//  [x] DestroyWindow flushes the window's queued messages; a WM_CLOSE among them is kept
//      for the next main window (message.cpp), as a close request that reaches a window on
//      its way out is
//  [x] InvalidateRect / ValidateRect: one pending WM_PAINT per window, whole window
//  [x] GetDC / ReleaseDC: the window's own DC (CS_OWNDC for every class)
//  [ ] CREATESTRUCT: WM_CREATE's lParam is 0
//  [ ] child windows, WM_MOVE, WM_NCCREATE and the other non-client messages
//  [x] full-screen popups (WS_POPUP | WS_MAXIMIZE): no menu bar, at 0, 0 with the size of
//      the screen (the display mode ChangeDisplaySettingsA chose, else the desktop's)
#include <strings.h>

#include <algorithm>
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

// Class atoms live above the predefined ones.
constexpr ATOM CLASS_ATOM_BASE = 0xC000;

struct WindowTable {
    std::vector<WindowClass> classes;
    ATOM lastAtom = CLASS_ATOM_BASE;
    std::map<HWND, std::unique_ptr<Window>> windows;  // handles grow, so oldest first
};
WindowTable windowTable;

WindowClass* FindClass(LPCSTR name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        ATOM atom = (ATOM)(uintptr_t)name;
        for (auto& c : windowTable.classes)
            if (c.atom == atom) return &c;
        return nullptr;
    }
    for (auto& c : windowTable.classes)
        if (strcasecmp(c.name.c_str(), name) == 0) return &c;
    return nullptr;
}

void SendSize(Window& window, WPARAM kind) {
    SendMessageA(window.handle, WM_SIZE, kind, SizeParam(window, kind));
}

// Removes the record and what hangs on it, without messages.
void DiscardWindow(HWND handle) {
    auto it = windowTable.windows.find(handle);
    if (it == windowTable.windows.end()) return;
    Window& window = *it->second;
    DropMessagesOf(handle);  // a close request among them is the next main window's
    CurrentBackend().destroyWindow(window);
    if (window.menu) DestroyMenuTree(window.menu);
    const bool accepted = window.acceptsFiles;
    windowTable.windows.erase(it);
    // The next window is no drop target unless it asks.
    if (accepted) CurrentBackend().dropTargetsChanged();
}

}  // namespace

Window* FindWindow(HWND handle) {
    auto it = windowTable.windows.find(handle);
    return it == windowTable.windows.end() ? nullptr : it->second.get();
}

Window* FindWindowByDC(HDC dc) {
    if (!dc) return nullptr;
    for (auto& [handle, window] : windowTable.windows)
        if (window->dc == dc) return window.get();
    return nullptr;
}

Window* MainWindow() {
    for (auto& [handle, window] : windowTable.windows)
        if (!window->destroying) return window.get();
    return nullptr;
}

std::vector<Window*> AllWindows() {
    std::vector<Window*> all;
    for (auto& [handle, window] : windowTable.windows) all.push_back(window.get());
    return all;
}

int MenuBarHeight(const Window& window) { return window.menu ? BarHeight() : 0; }

int ClientWidth(const Window& window) { return std::max(0, window.width); }

int ClientHeight(const Window& window) {
    return std::max(0, window.height - MenuBarHeight(window));
}

LPARAM SizeParam(const Window& window, WPARAM kind) {
    return kind == SIZE_MINIMIZED ? 0 : MAKELPARAM(ClientWidth(window), ClientHeight(window));
}

void ResetWindows() {
    while (!windowTable.windows.empty()) DiscardWindow(windowTable.windows.begin()->first);
    windowTable.classes.clear();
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
    c.atom = ++windowTable.lastAtom;
    c.proc = windowClass->lpfnWndProc;
    c.instance = windowClass->hInstance;
    c.icon = windowClass->hIcon;
    if (windowClass->lpszMenuName && IS_INTRESOURCE(windowClass->lpszMenuName))
        c.menuId = (UINT)(uintptr_t)windowClass->lpszMenuName;
    windowTable.classes.push_back(c);
    return c.atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    WindowClass* c = FindClass(className);
    if (!c) return FALSE;
    for (auto& [handle, window] : windowTable.windows)
        if (strcasecmp(window->className.c_str(), c->name.c_str()) == 0) return FALSE;
    windowTable.classes.erase(windowTable.classes.begin() + (c - windowTable.classes.data()));
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU menu, HINSTANCE, LPVOID) {
    CurrentBackend().reapParkedWindows();
    WindowClass* c = FindClass(className);
    if (!c || CurrentLayerMode() == LayerMode::NoDisplay) return 0;  // no window without a display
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
        CurrentBackend().fullScreenSize(&screenWidth, &screenHeight);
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
    windowTable.windows[handle] = std::move(record);

    if (window.proc(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    Window* created = FindWindow(handle);
    if (!created) return 0;  // destroyed during WM_CREATE
    if (!created->realized && !CurrentBackend().realizeWindow(*created)) {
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
    window->visible = command != SW_HIDE;
    CurrentBackend().showWindow(*window, command);
    return wasVisible;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    const Backend& backend = CurrentBackend();
    bool raise = false;
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        bool topmost = insertAfter == HWND_TOPMOST;
        window->exStyle =
            topmost ? (window->exStyle | WS_EX_TOPMOST) : (window->exStyle & ~WS_EX_TOPMOST);
        backend.windowChanged(*window, WindowChange::Topmost);
        // Without a window manager to keep it above the others, a topmost window is
        // raised here, once it is shown.
        raise = topmost;
    }
    if (!(flags & SWP_NOMOVE)) {
        window->x = x;
        window->y = y;
        backend.windowChanged(*window, WindowChange::Position);
    }
    bool resized = false;
    if (!(flags & SWP_NOSIZE) && (cx != window->width || cy != window->height)) {
        window->width = cx;
        window->height = cy;
        resized = true;
        backend.windowChanged(*window, WindowChange::Size);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(handle, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
    if (raise && window->visible) backend.windowChanged(*window, WindowChange::Raise);
    if (resized && IsWindow(handle)) SendSize(*FindWindow(handle), SIZE_RESTORED);
    return TRUE;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    window->title = text ? text : "";
    CurrentBackend().windowChanged(*window, WindowChange::Title);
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
        if (wParam == VK_F4) PostMessageA(handle, WM_CLOSE, 0, 0);  // Alt+F4
        return 0;
    default: return 0;
    }
}

BOOL InvalidateRect(HWND handle, const RECT*, BOOL) {
    if (!handle) {
        for (auto& [h, window] : windowTable.windows) window->paintPending = true;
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
