// display.cpp -- display modes: the list, the change to a full-screen mode and the restore;
// the desktop's size and depth.
//
//  [x] EnumDisplaySettingsA(NULL, i): SDL's display mode i of display 0 (width, height,
//      bits per pixel of its pixel format, refresh rate); FALSE past the last mode
//  [x] ChangeDisplaySettingsA(mode, 0): the fields named in dmFields must match a mode of
//      SDL's list (else DISP_CHANGE_BADMODE; the fields left out count as the desktop's),
//      and SDL must offer it as the closest mode to itself (else DISP_CHANGE_FAILED); it
//      becomes the mode of the next full-screen popup (WS_POPUP | WS_MAXIMIZE), which is a
//      real SDL full-screen window in it
//  [x] ChangeDisplaySettingsA(NULL, 0): the desktop mode again; a full-screen window still
//      shown leaves full screen (SDL puts the desktop mode back)
//  [x] GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN): the desktop mode of display 0
//  [x] GetDeviceCaps(HORZRES / VERTRES / BITSPIXEL / VREFRESH): the desktop mode, whatever the
//      DC (24 bits per pixel on a 24-bit X screen)
//  [ ] the other metrics and capabilities are 0
//  [x] a scripted display for tests (testing.h, through the two seams): a list of modes
//      and the changes' result
//  [ ] other display devices, ENUM_CURRENT_SETTINGS, CDS_TEST and CDS_UPDATEREGISTRY: a
//      device name gives FALSE; the flags are not looked at
#include <SDL.h>

#include "platform/platform_local.h"

BOOL (*platform::enumDisplayHook)(DWORD, DEVMODEA*) = nullptr;
LONG (*platform::changeDisplayHook)(DEVMODEA*, DWORD) = nullptr;

namespace {

// The mode ChangeDisplaySettingsA chose, until the restore.
struct ChosenDisplay {
    bool modeChosen = false;
    SDL_DisplayMode chosenMode = {};
};
ChosenDisplay display;

bool HaveVideo() {
    return platform::CurrentLayerMode() != platform::LayerMode::Headless &&
           SDL_WasInit(SDL_INIT_VIDEO);
}

// The desktop mode of display 0; false without a display.
bool DesktopMode(SDL_DisplayMode* mode) {
    return HaveVideo() && SDL_GetDesktopDisplayMode(0, mode) == 0;
}

// The record's fields that dmFields names against one of SDL's modes; a field left out
// must be the desktop's.
bool Matches(const DEVMODEA& wanted, const SDL_DisplayMode& mode, const SDL_DisplayMode& desktop) {
    auto field = [&](DWORD flag, DWORD value, int own) {
        return (wanted.dmFields & flag) ? value == (DWORD)own : true;
    };
    int desktopBits = (int)SDL_BITSPERPIXEL(desktop.format);
    int bits = (int)SDL_BITSPERPIXEL(mode.format);
    return field(DM_PELSWIDTH, wanted.dmPelsWidth, mode.w) &&
           field(DM_PELSHEIGHT, wanted.dmPelsHeight, mode.h) &&
           field(DM_BITSPERPEL, wanted.dmBitsPerPel, bits) &&
           field(DM_DISPLAYFREQUENCY, wanted.dmDisplayFrequency, mode.refresh_rate) &&
           ((wanted.dmFields & DM_PELSWIDTH) || mode.w == desktop.w) &&
           ((wanted.dmFields & DM_PELSHEIGHT) || mode.h == desktop.h) &&
           ((wanted.dmFields & DM_BITSPERPEL) || bits == desktopBits);
}

LONG ChangeToMode(const DEVMODEA& wanted) {
    if (!HaveVideo()) return DISP_CHANGE_FAILED;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return DISP_CHANGE_FAILED;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || !Matches(wanted, mode, desktop)) continue;
        // SDL switches a full-screen window to the closest mode it offers: that must be
        // this one, or the window would come up in another.
        SDL_DisplayMode closest;
        if (!SDL_GetClosestDisplayMode(0, &mode, &closest) || closest.w != mode.w ||
            closest.h != mode.h ||
            SDL_BITSPERPIXEL(closest.format) != SDL_BITSPERPIXEL(mode.format))
            return DISP_CHANGE_FAILED;
        display.chosenMode = closest;
        display.modeChosen = true;
        // A full-screen popup already up takes the new mode at once.
        for (platform::Window* window : platform::AllWindows())
            if (window->sdl && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) &&
                SDL_SetWindowDisplayMode(window->sdl, &display.chosenMode) != 0)
                return DISP_CHANGE_FAILED;
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_BADMODE;
}

LONG RestoreDesktop() {
    display.modeChosen = false;
    if (!HaveVideo()) return DISP_CHANGE_SUCCESSFUL;
    for (platform::Window* window : platform::AllWindows())
        if (window->sdl && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN))
            SDL_SetWindowFullscreen(window->sdl, 0);  // SDL puts the desktop mode back
    return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

namespace platform {

void FillDisplayMode(int width, int height, int bitsPerPixel, int refresh, DEVMODEA* mode) {
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode->dmBitsPerPel = (DWORD)bitsPerPixel;
    mode->dmPelsWidth = (DWORD)width;
    mode->dmPelsHeight = (DWORD)height;
    mode->dmDisplayFrequency = (DWORD)refresh;
}

bool HasChosenDisplayMode() { return display.modeChosen; }

bool ApplyChosenDisplayMode(SDL_Window* sdl) {
    return display.modeChosen && SDL_SetWindowDisplayMode(sdl, &display.chosenMode) == 0;
}

void FullScreenSize(int* width, int* height) {
    if (display.modeChosen) {
        *width = display.chosenMode.w;
        *height = display.chosenMode.h;
        return;
    }
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}

void ResetDisplay() { display = ChosenDisplay(); }

}  // namespace platform

BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeIndex, DEVMODEA* mode) {
    if (deviceName || !mode) return FALSE;
    if (platform::enumDisplayHook) return platform::enumDisplayHook(modeIndex, mode);
    if (!HaveVideo() || modeIndex >= (DWORD)SDL_GetNumDisplayModes(0)) return FALSE;
    SDL_DisplayMode sdl;
    if (SDL_GetDisplayMode(0, (int)modeIndex, &sdl) != 0) return FALSE;
    platform::FillDisplayMode(sdl.w, sdl.h, (int)SDL_BITSPERPIXEL(sdl.format), sdl.refresh_rate,
                              mode);
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    if (platform::changeDisplayHook) return platform::changeDisplayHook(mode, flags);
    if (!mode) return RestoreDesktop();
    if (mode->dmSize != sizeof(DEVMODEA)) return DISP_CHANGE_BADMODE;
    return ChangeToMode(*mode);
}

int GetSystemMetrics(int index) {
    SDL_DisplayMode mode;
    if (!DesktopMode(&mode)) return 0;
    switch (index) {
    case SM_CXSCREEN: return mode.w;
    case SM_CYSCREEN: return mode.h;
    default: return 0;
    }
}

int GetDeviceCaps(HDC, int index) {
    SDL_DisplayMode mode;
    if (!DesktopMode(&mode)) return 0;
    switch (index) {
    case HORZRES: return mode.w;
    case VERTRES: return mode.h;
    case BITSPIXEL: return (int)SDL_BITSPERPIXEL(mode.format);
    case VREFRESH: return mode.refresh_rate;
    default: return 0;
    }
}
