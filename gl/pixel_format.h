// pixel_format.h -- the main window's pixel format, rendering context and
// palette, with their reports in the log.
#pragma once

#include "platform/win32.h"

// Sets a double-buffered OpenGL pixel format on hDC, logs its description,
// creates hRC (and a palette when the format needs one), makes it current and
// logs the driver report. 1 on success, 0 on any failure.
int SetupPFD();

// Builds, selects and realises the logical palette for a format that needs
// one (hPalette, hOldPalette). 1 when a palette was created.
int SetupPalette(PIXELFORMATDESCRIPTOR pfd);
