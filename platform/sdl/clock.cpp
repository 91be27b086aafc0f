// clock.cpp -- the millisecond and performance clocks.
//
//  [x] timeGetTime: SDL's millisecond count truncated to 32 bits, so it wraps
//      after about 49.7 days as the host's clock does; callers subtract as unsigned
//  [x] QueryPerformanceCounter / QueryPerformanceFrequency: SDL's performance
//      counter (the monotonic nanosecond clock here) and its frequency
//  [x] Sleep: SDL_Delay
#include <SDL.h>

#include "platform/platform_local.h"

uint64_t (*platform::clockHook)(void) = nullptr;

DWORD timeGetTime(void) {
    uint64_t ticks = platform::clockHook ? platform::clockHook() : SDL_GetTicks64();
    return (DWORD)(ticks & 0xFFFFFFFFu);
}

void Sleep(DWORD milliseconds) { SDL_Delay(milliseconds); }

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
