// frame_capture_port.h -- what frame_capture.cpp asks of the port it runs on:
// frame_capture_layer.cpp on Linux (our layer, whose test hooks stop the
// clock), frame_capture_windows.cpp on Windows (the system, which has no such
// hook: the program's own state holds the light still there).
#pragma once

#include "platform/win32.h"

namespace frame_capture::port {

// Starts the window system where the program would, and holds the light
// still from now on; the module's instance for the window class. False (with
// the reason on standard error) when the window system does not start.
bool Start(HINSTANCE* instance);
// The light moves again as the program moves it.
void Stop();
// Sizes the window so that its client area is width x height pixels.
void SizeClientArea(HWND window, int width, int height);

}  // namespace frame_capture::port
