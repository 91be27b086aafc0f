// palette.cpp -- the logical palette for a pixel format that needs one: its colours from the
// format's channel bits and shifts, created, selected into hDC and realised.
#include "gl/palette.h"

#include <cmath>
#include <cstring>

#include "state/state.h"

namespace {

// The common 8-bit layout (red 3 bits at 0, green 3 at 3, blue 2 at 6) gets twelve of the
// static colours in place of the computed entries nearest to them.
const struct {
    int index;
    BYTE red, green, blue;
} PALETTE_STATIC_OVERRIDES[] = {
    {3, 128, 0, 0},       {24, 0, 128, 0},      {27, 128, 128, 0},    {64, 0, 0, 128},
    {67, 128, 0, 128},    {88, 0, 128, 128},    {173, 192, 192, 192}, {181, 192, 220, 192},
    {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164}, {91, 128, 128, 128},
};

bool IsThreeThreeTwo(const PIXELFORMATDESCRIPTOR& pfd) {
    return pfd.cColorBits == 8 && pfd.cRedBits == 3 && pfd.cRedShift == 0 && pfd.cGreenBits == 3 &&
           pfd.cGreenShift == 3 && pfd.cBlueBits == 2 && pfd.cBlueShift == 6;
}

// One channel of entry i: its bits scaled to 0..255 and rounded. A channel of no bits is 0.
BYTE ChannelLevel(unsigned i, int bits, int shift) {
    if (bits == 0 || shift >= 8) return 0;  // entries are below 256: no bit at 8 or above
    unsigned mask = bits >= 16 ? 0xFFFFu : (1u << bits) - 1u;
    double scale = 255.0 / mask;
    return static_cast<BYTE>(std::lround(((i >> shift) & mask) * scale));
}

// A LOGPALETTE with room for all its entries.
struct LogicalPalette {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
};

}  // namespace

void BuildPaletteEntries(const PIXELFORMATDESCRIPTOR& pfd, PALETTEENTRY entries[256]) {
    std::memset(entries, 0, 256 * sizeof(PALETTEENTRY));
    unsigned count = pfd.cColorBits >= 8 ? 256u : 1u << pfd.cColorBits;
    for (unsigned i = 0; i < count; ++i) {
        entries[i].peRed = ChannelLevel(i, pfd.cRedBits, pfd.cRedShift);
        entries[i].peGreen = ChannelLevel(i, pfd.cGreenBits, pfd.cGreenShift);
        entries[i].peBlue = ChannelLevel(i, pfd.cBlueBits, pfd.cBlueShift);
        entries[i].peFlags = 0;
    }
    if (IsThreeThreeTwo(pfd)) {
        for (const auto& colour : PALETTE_STATIC_OVERRIDES) {
            entries[colour.index].peRed = colour.red;
            entries[colour.index].peGreen = colour.green;
            entries[colour.index].peBlue = colour.blue;
            entries[colour.index].peFlags = 0;
        }
    }
}

int SetupPalette(PIXELFORMATDESCRIPTOR pfd) {
    appLog.LogPrintf("Attempting to create a palette...\n");

    LogicalPalette* palette = new LogicalPalette;
    palette->palVersion = 0x300;
    palette->palNumEntries = 256;
    BuildPaletteEntries(pfd, palette->palPalEntry);

    hPalette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(palette));
    // Selected and realised whatever came of it: with no palette nothing is selected and
    // hOldPalette stays 0, so the release step leaves the device context alone.
    hOldPalette = SelectPalette(hDC, hPalette, FALSE);
    RealizePalette(hDC);
    delete palette;

    if (hPalette) {
        appLog.LogPrintf("Palette created succesfully.\n");
        return 1;
    }
    appLog.LogPrintf("Could not create Palette.\n");
    return 0;
}
