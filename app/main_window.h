// main_window.h -- the pieces of the main window's procedure that act on the
// program state alone, named so that they can be exercised one by one.
#pragma once

#include "platform/win32.h"

// The aspect ratio of the projection for a client area; a height of 0 counts as 1.
double ProjectionAspect(int width, int height);

// The viewport and the projection for the part of the client area (screenWidth x screenHeight)
// that the window's panel leaves at its left, the whole of it while the panel is closed; with
// the context current, outside any frame.
void SetSceneProjection(HWND window);

// A mouse move to client (x, y): while the left button is held the move turns
// into pendingYaw and pendingPitch (0.3 degree a pixel, kept within [0, 360]);
// the position is remembered in any case.
void DragLook(int x, int y);

// The menu's marks for the program state: the multitexture item grayed when
// unavailable, else checked as useMultitexture; a check on the bump mode only.
void SetMenuMarks(HMENU menu);

// O, P, R and T in either case act on viewFrame and give 1; any other gives 0.
int ViewCharacter(char c);
