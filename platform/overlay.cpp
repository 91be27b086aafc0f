// overlay.cpp -- the menu bar, open popup and modal dialog over the GL frame.
//
//  [ ] not drawn yet: the bar's place (kMenuBarHeight) is kept and its input is
//      dropped before it reaches the window, but nothing is shown there
#include "platform/platform_local.h"

namespace platform {

bool OverlayHandleEvent(Window&, const SDL_Event&) { return false; }

void OverlayDraw(Window&) {}

void OverlayContextDeleted(HGLRC) {}

}  // namespace platform
