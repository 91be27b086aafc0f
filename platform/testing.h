// testing.h -- the layer's test hooks. Tests use these to make the platform
// answer otherwise than this machine does; the program never calls them.
#pragma once

#include "platform/win32.h"

namespace platform_testing {

// Message boxes: a recorder in place of the on-screen box. nullptr restores it.
typedef int (*MessageBoxHook)(HWND owner, const char* text, const char* caption, UINT type);
void SetMessageBoxHook(MessageBoxHook hook);

// The millisecond clock: a scripted clock in place of the real one. nullptr restores it.
typedef DWORD (*ClockHook)(void);
void SetClockHook(ClockHook hook);

// The system queries of the log's reports: given values in place of this
// machine's. Each hook fills the record as the query would; nullptr restores
// the real query.
typedef void (*LocalTimeHook)(SYSTEMTIME* time);
void SetLocalTimeHook(LocalTimeHook hook);
typedef BOOL (*VersionHook)(OSVERSIONINFOA* info);
void SetVersionHook(VersionHook hook);
typedef void (*MemoryStatusHook)(MEMORYSTATUS* status);
void SetMemoryStatusHook(MemoryStatusHook hook);

// Pixel formats: formats 1..count become copies of the given descriptors, in place of the
// display's framebuffer configurations (Xvfb offers no colour-index ones). A window set to one
// of them gets SDL's nearest surface. nullptr restores the display's own list.
void SetPixelFormatList(const PIXELFORMATDESCRIPTOR* formats, int count);
// While set, SetPixelFormat fails, as for a format the driver refuses.
void SetPixelFormatFails(bool fail);
// The format ChoosePixelFormat would pick from the given list (1..count, 0 when none fits);
// needs no display.
int ChoosePixelFormatFrom(const PIXELFORMATDESCRIPTOR* formats, int count,
                          const PIXELFORMATDESCRIPTOR* request);

}  // namespace platform_testing
