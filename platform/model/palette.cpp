// palette.cpp -- logical palettes: layer objects selected into a window's device context.
//
//  [x] CreatePalette, GetPaletteEntries, DeleteObject: palettes are layer objects; deleting one
//      that is still selected into a device context fails, as the stock palette is never deleted.
//  [x] SelectPalette: a device context starts with the stock default palette (the twenty static
//      colours), so the previous palette is never 0 for a valid dc and palette.
//  [x] RealizePalette: installs the palette as the window's colormap only on a colour-index
//      visual; on a true-colour visual there is nothing to map and it returns 0.
//  [~] background palettes, palette animation, WM_PALETTECHANGED: none.
#include <iterator>
#include <map>
#include <vector>

#include "platform/platform_local.h"

namespace {

struct Palette {
    std::vector<PALETTEENTRY> entries;
    HDC selectedInto = 0;  // the device context it was last selected into, 0 for none
};

struct Palettes {
    std::map<HPALETTE, Palette> byHandle;
    HPALETTE stock = 0;  // made at first use
};
Palettes palettes;

// The static colours every device context can show: the sixteen basic colours and four more.
const PALETTEENTRY PALETTE_STATIC_COLOURS[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

HPALETTE StockPalette() {
    if (!palettes.stock) {
        palettes.stock = platform::NewHandle();
        palettes.byHandle[palettes.stock].entries.assign(std::begin(PALETTE_STATIC_COLOURS),
                                                         std::end(PALETTE_STATIC_COLOURS));
    }
    return palettes.stock;
}

Palette* FindPalette(HPALETTE handle) {
    if (!handle) return nullptr;
    StockPalette();
    auto found = palettes.byHandle.find(handle);
    return found == palettes.byHandle.end() ? nullptr : &found->second;
}

HPALETTE SelectedPalette(const platform::Window& window) {
    return window.palette ? window.palette : StockPalette();
}

}  // namespace

namespace platform {

void ResetPalettes() { palettes = Palettes(); }

}  // namespace platform

bool platform::createPaletteFails = false;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0 || platform::createPaletteFails) return 0;
    HPALETTE handle = platform::NewHandle();
    palettes.byHandle[handle].entries.assign(palette->palPalEntry,
                                             palette->palPalEntry + palette->palNumEntries);
    return handle;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL /*forceBackground*/) {
    platform::Window* window = platform::FindWindowByDC(dc);
    Palette* selected = FindPalette(palette);
    if (!window || !selected) return 0;
    HPALETTE previous = SelectedPalette(*window);
    if (Palette* old = FindPalette(previous)) old->selectedInto = 0;
    selected->selectedInto = dc;
    window->palette = palette == StockPalette() ? 0 : palette;
    return previous;
}

UINT RealizePalette(HDC dc) {
    platform::Window* window = platform::FindWindowByDC(dc);
    if (!window) return 0;
    const Palette* palette = FindPalette(SelectedPalette(*window));
    if (!palette) return 0;
    return platform::CurrentBackend().installColormap(*window, palette->entries.data(),
                                                      static_cast<UINT>(palette->entries.size()));
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    const Palette* palette = FindPalette(handle);
    if (!palette) return 0;
    UINT size = static_cast<UINT>(palette->entries.size());
    if (!entries) return size;  // asking only for the number of entries
    if (start >= size) return 0;
    UINT copied = count < size - start ? count : size - start;
    for (UINT i = 0; i < copied; ++i) entries[i] = palette->entries[start + i];
    return copied;
}

BOOL DeleteObject(HGDIOBJ object) {
    Palette* palette = FindPalette(object);
    if (!palette) return FALSE;
    if (object == StockPalette()) return TRUE;  // stock objects are never deleted
    if (palette->selectedInto) {
        const platform::Window* window = platform::FindWindowByDC(palette->selectedInto);
        if (window && window->palette == object) return FALSE;  // still in use
    }
    palettes.byHandle.erase(object);
    return TRUE;
}
