// swap_interval.cpp -- the swap interval of the current context from syncToDisplay, and the
// frames paced by the clock where the driver has no swap control.
#include "gl/swap_interval.h"

#include "gl/extensions.h"
#include "state/state.h"

namespace {

// WGL_EXT_swap_control's setter: TRUE once the interval is the context's.
using SwapIntervalFunction = BOOL(WINAPI*)(int interval);

struct Pacing {
    bool byClock = false;  // the frames wait on the clock (synced, but no swap control)
    int64_t next = 0;      // the performance counter's count of the next refresh; 0: none yet
};
Pacing pacing;

int RefreshRate() {
    const int rate = GetDeviceCaps(hDC, VREFRESH);
    return rate > 1 ? rate : UNKNOWN_REFRESH_RATE;  // 0 and 1 say nothing of the display
}

}  // namespace

int ApplySwapInterval() {
    // Fetched for the context that is current now: an entry point belongs to its context.
    const auto setInterval = GlEntryPoint<SwapIntervalFunction>("wglSwapIntervalEXT");
    const bool set = setInterval && setInterval(syncToDisplay ? 1 : 0);
    pacing = Pacing();
    pacing.byClock = syncToDisplay && !set;
    if (pacing.byClock) {
        appLog.LogPrintf(
            "Sync to the display: on, by the clock at %d frames a second (the driver offers no "
            "swap control).\n",
            RefreshRate());
    } else {
        appLog.LogPrintf("Sync to the display: %s.\n", syncToDisplay ? "on" : "off");
    }
    return set ? 1 : 0;
}

void WaitForDisplayRefresh() {
    if (!pacing.byClock) return;
    LARGE_INTEGER now, frequency;
    if (!QueryPerformanceCounter(&now) || !QueryPerformanceFrequency(&frequency) ||
        frequency.QuadPart <= 0)
        return;
    const int64_t period = frequency.QuadPart / RefreshRate();
    // The first frame, or one more than a refresh late (a stall, a display switch): the beat
    // starts again from now rather than letting the next frames run to catch up.
    if (pacing.next == 0 || now.QuadPart - pacing.next > period) {
        pacing.next = now.QuadPart + period;
        return;
    }
    const int64_t wait = pacing.next - now.QuadPart;
    // Whole milliseconds, rounded down: a frame that wakes a little early leaves the rest of
    // its wait to the next one, whose deadline stays on the beat.
    if (wait > 0) Sleep(DWORD(wait * 1000 / frequency.QuadPart));
    pacing.next += period;
}
