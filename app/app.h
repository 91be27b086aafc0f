// app.h -- the application shell: main window class and creation, the window
// procedure and About box, full-screen switching, and release.
#pragma once

#include "platform/win32.h"

// The caption (string 103) and the class name (string 109) into windowTitle and
// windowClassName, before the class is registered.
void LoadWindowStrings(HINSTANCE instance);

// The last argument of the two below: the windowed class (with the main menu) and window (an
// overlapped 600 x 500 at 50, 50), or the full-screen ones (no menu; a popup over the screen).
constexpr int MAIN_WINDOW_WINDOWED = 0;
constexpr int MAIN_WINDOW_FULLSCREEN = 1;

void RegisterMainWindowClass(HINSTANCE instance, int fullscreen);
// 1 when the window exists and everything hanging on its context is set up.
int CreateMainWindow(HINSTANCE instance, int showCommand, int fullscreen);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// 1 when the switch was made in either direction; 0 when entering full screen failed.
int ToggleFullscreen(int width, int height, int bitsPerPixel);

// Gives back the context, palette, device context, window and class, each
// step only when its handle is set.
void ReleaseWindowAndContext();
