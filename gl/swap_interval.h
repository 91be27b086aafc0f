// swap_interval.h -- whether the frames wait for the display: the current context's swap
// interval, through WGL_EXT_swap_control's wglSwapIntervalEXT, or, where the driver offers no
// swap control (Mesa's software driver on a server without the Present extension, as Xvfb),
// frames paced by the clock at the display's refresh rate.
#pragma once

// Frames paced by the clock at this many a second where the display does not give its rate
// (Xvfb's modes have none).
constexpr int UNKNOWN_REFRESH_RATE = 60;

// Gives the current context the swap interval syncToDisplay asks for: 1, each swap waits for
// the display's next refresh, or 0, none waits (as a context starts). Where the driver has no
// swap control and syncToDisplay is set, WaitForDisplayRefresh paces the frames instead. Logs
// what it did: "Sync to the display: on." or "off.", or the pacing by the clock. Needs a
// current context; 0 when the driver's interval could not be set.
int ApplySwapInterval();

// After each swap: while the frames are paced by the clock, waits until the display's next
// refresh would come (its rate from GetDeviceCaps, else UNKNOWN_REFRESH_RATE), on a steady
// beat of deadlines, so that a late frame is followed by a shorter wait; nothing otherwise.
void WaitForDisplayRefresh();
