// palette.h -- the logical palette for a pixel format that needs one.
#pragma once

#include "platform/win32.h"

// Builds, selects and realises the logical palette for a format that needs
// one (hPalette, hOldPalette). 1 when a palette was created.
int SetupPalette(PIXELFORMATDESCRIPTOR pfd);

// The 256 entries of the logical palette for a format's channel bits and
// shifts; the 3-3-2 layout gets twelve fixed colours in place of computed ones.
// Entries past 2^cColorBits are black.
void BuildPaletteEntries(const PIXELFORMATDESCRIPTOR& pfd, PALETTEENTRY entries[256]);
