// clock.cpp -- the millisecond and performance clocks and the desktop's size and depth.
//
//  [x] timeGetTime: SDL's millisecond count truncated to 32 bits, so it wraps
//      after about 49.7 days as the host's clock does; callers subtract as unsigned
//  [x] QueryPerformanceCounter / QueryPerformanceFrequency: SDL's performance
//      counter (the monotonic nanosecond clock here) and its frequency
//  [x] GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN): the desktop mode of display 0
//  [x] GetDeviceCaps(HORZRES / VERTRES / BITSPIXEL): the desktop mode, whatever the
//      DC (24 bits per pixel on a 24-bit X screen)
//  [ ] the other metrics and capabilities are 0
#include <SDL.h>

#include "platform/platform_local.h"

uint64_t (*platform::clockHook)(void) = nullptr;

namespace {

// The desktop mode of display 0; false without a display.
bool DesktopMode(SDL_DisplayMode* mode) {
    if (platform::IsHeadless() || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_GetDesktopDisplayMode(0, mode) == 0;
}

}  // namespace

DWORD timeGetTime(void) {
    uint64_t ticks = platform::clockHook ? platform::clockHook() : SDL_GetTicks64();
    return (DWORD)(ticks & 0xFFFFFFFFu);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = (int64_t)SDL_GetPerformanceCounter();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = (int64_t)SDL_GetPerformanceFrequency();
    return TRUE;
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
    default: return 0;
    }
}
