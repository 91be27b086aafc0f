// layout.h -- what the tests must know of the program's layout on the screen, each fact once,
// with where it comes from. The values are written here as numbers, not taken from the
// program's headers: a test that reads the screen with the program's own constant passes
// whatever that constant says.
#pragma once

#include <cstdint>

namespace e2e::layout {

// The main window as WinMain makes it: at (50, 50), 600 x 500 pixels, menu bar included.
constexpr int kWindowX = 50;
constexpr int kWindowY = 50;
constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 500;

// The layer's menu bar across the top of a window with a menu: the menu font's 13-pixel line
// with 3 rows above and below it (platform/platform_local.h, MENU_BAR_HEIGHT). The client
// area, and every client coordinate and size the program sees, is the part below it.
constexpr int kMenuBar = 19;

// The windowed client area: the window less the bar. F12's picture and the log's
// "Picture saved: ... (600x481)" have its size.
constexpr int kClientWidth = kWindowWidth;
constexpr int kClientHeight = kWindowHeight - kMenuBar;

// The workbench's panel, along the right of the client area from just below the bar down: its
// width in the program's table (app/workbench.cpp, the PANEL), as the layer draws it.
constexpr int kPanelWidth = 270;
// Its face: the UI's light style's window colour, a light grey, as the panel draws it.
constexpr uint32_t kPanelFace = 0xF0F0F0;

// A note's face in the window (SetWindowNote), as the overlay paints it: a dark slate.
constexpr uint32_t kNoteFace = 0x262B33;

}  // namespace e2e::layout
