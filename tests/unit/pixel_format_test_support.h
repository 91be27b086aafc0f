// pixel_format_test_support.h -- pixel-format descriptors built from the few fields a test
// gives, for the tests of the format choice, the palette and the format's report.
#pragma once

#include <cstring>

#include "platform/win32.h"

namespace pfd_test {

// A version-1 descriptor with the given fields and every other field zero.
inline PIXELFORMATDESCRIPTOR Format(DWORD flags, BYTE type = PFD_TYPE_RGBA, BYTE colour = 0,
                                    BYTE depth = 0, BYTE alpha = 0, BYTE stencil = 0) {
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = flags;
    pfd.iPixelType = type;
    pfd.cColorBits = colour;
    pfd.cDepthBits = depth;
    pfd.cAlphaBits = alpha;
    pfd.cStencilBits = stencil;
    return pfd;
}

// A double-buffered 8-bit RGBA window format with 16 depth bits that needs a palette, its
// channels at the given bits and shifts.
inline PIXELFORMATDESCRIPTOR PaletteFormat(BYTE red, BYTE redShift, BYTE green, BYTE greenShift,
                                           BYTE blue, BYTE blueShift) {
    PIXELFORMATDESCRIPTOR pfd =
        Format(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_NEED_PALETTE,
               PFD_TYPE_RGBA, 8, 16);
    pfd.cRedBits = red;
    pfd.cRedShift = redShift;
    pfd.cGreenBits = green;
    pfd.cGreenShift = greenShift;
    pfd.cBlueBits = blue;
    pfd.cBlueShift = blueShift;
    return pfd;
}

}  // namespace pfd_test
