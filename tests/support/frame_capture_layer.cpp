// frame_capture_layer.cpp -- frame_capture on Linux: our layer started through
// its test hooks, the clock stopped (so neither the light nor the eye moves),
// and a window whose size is its client area's, as the layer has no frame.
#include "platform/testing.h"
#include "tests/support/frame_capture_port.h"

namespace frame_capture::port {
namespace {

uint64_t StoppedClock() { return 100000; }

}  // namespace

bool Start(HINSTANCE* instance) {
    if (!platform_testing::StartLayer()) return false;
    platform_testing::SetClockHook(StoppedClock);
    *instance = platform_testing::ModuleInstance();
    return true;
}

void Stop() { platform_testing::SetClockHook(nullptr); }

void SizeClientArea(HWND window, int width, int height) {
    SetWindowPos(window, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace frame_capture::port
