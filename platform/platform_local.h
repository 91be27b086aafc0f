// platform_local.h -- internals shared by the platform/*.cpp files: the window
// record, handle issue, and the few calls one part of the layer makes into
// another. Nothing outside platform/ includes this file.
#pragma once

#include <string>

#include "platform/win32.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

// Every handle of every kind comes from one counter, so values never repeat
// within a run and 0 is never issued.
HANDLE NewHandle();

struct Window {
    HWND handle = 0;
    HDC dc = 0;  // the window's own device context (CS_OWNDC)
    std::string className;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    int x = 0, y = 0;           // outer position on the screen
    int width = 0, height = 0;  // outer size, menu bar included
    HMENU menu = 0;             // the menu bar, 0 when none
    HICON icon = 0;
    int pixelFormat = 0;        // set once by SetPixelFormat; 0 until then
    HPALETTE palette = 0;       // the palette selected into dc
    SDL_Window* sdl = nullptr;  // made by RealizeWindow
    bool visible = false;
    bool paintPending = false;
    bool destroying = false;
};

// window.cpp
Window* FindWindow(HWND handle);
Window* FindWindowByDC(HDC dc);
Window* FindWindowBySdlId(unsigned int sdlWindowId);
// Makes the on-screen SDL window for the record, if it has none yet, with the
// GL attributes and X visual already set by the caller (SetPixelFormat) or the
// defaults. Returns false when SDL cannot make it.
bool RealizeWindow(Window& window);
// Height of the menu bar drawn at the top of the window (0 without a menu).
int MenuBarHeight(const Window& window);

// pixel_format.cpp
// Sets SDL's GL attributes (colour, depth, stencil, accumulation, double buffering, stereo) to
// those of pixel format 1..n, for a window about to be realised or a context about to be made.
void ApplyPixelFormatAttributes(int format);
// The description of format 1..n; false when the index names none.
bool GetPixelFormatDescription(int format, PIXELFORMATDESCRIPTOR* descriptor);
// Installs the entries as the window's colormap when its format is on a colour-index X visual;
// the number of entries installed, 0 on any other visual.
UINT InstallColormap(const Window& window, const PALETTEENTRY* entries, UINT count);

// overlay.cpp -- the menu bar, open popup and modal dialog, drawn with ImGui.
// Gives the event to the UI first; true when the UI took it.
bool OverlayHandleEvent(Window& window, const SDL_Event& event);
// Called by SwapBuffers with the window's context current, before the swap.
// Leaves every piece of GL state it touches as it found it.
void OverlayDraw(Window& window);
// Called before a context is deleted, so its UI device objects go with it: with that context
// current, or with none current when its window is already gone.
void OverlayContextDeleted(HGLRC context);

}  // namespace platform
