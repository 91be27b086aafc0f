// pixel_format.h -- the main window's pixel format and rendering context, with
// their reports in the log (the palette a format may need: gl/palette.h).
#pragma once

#include <cstring>

#include "log/log_file.h"
#include "platform/win32.h"

// The format SetupPFD asks for: a double-buffered RGBA window format for
// OpenGL with at least 16 colour and 16 depth bits.
inline PIXELFORMATDESCRIPTOR RequestedPixelFormat() {
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

// Sets a double-buffered OpenGL pixel format on hDC, logs its description,
// creates hRC (and a palette when the format needs one), makes it current and
// logs the driver report. 1 on success, 0 on any failure.
int SetupPFD();

// The parts of the report, on given values (SetupPFD passes appLog and the
// driver's strings).
//
// The description of a format: the flag line, the pixel-type line, the twenty
// field lines and the section's closing frame.
void LogPixelFormatDescription(LogFile& log, const PIXELFORMATDESCRIPTOR& pfd);
// The driver section, from its opening frame to its end: vendor, renderer and
// version (each line left out when its string is null), then the extension
// list, one name a line indented by eight blanks ("-none-" for a null list).
void LogDriverReport(LogFile& log, const char* vendor, const char* renderer, const char* version,
                     const char* extensions);
