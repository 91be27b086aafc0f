// testing.h -- the layer's test hooks. Tests use these to make the platform
// answer otherwise than this machine does; the program never calls them.
//
// They are a library of their own, relievo_platform_testing (platform/testing.cpp),
// that tests, tools and benchmarks link and the relievo program does not: the
// program holds none of this (layering_unit_test looks for platform_testing in
// its symbols). To add a hook:
//  - declare it here, and define it in platform/testing.cpp, never in the file
//    of the service it changes;
//  - where it must change what the layer does, give that file a seam: a plain
//    pointer or flag in namespace platform, null or off in the program, declared
//    at the end of platform_local.h (or ui/ui_local.h), which testing.cpp sets;
//  - what the hook only reads or builds (events, queries of the layer's records)
//    stays in testing.cpp, through the layer's internal calls.
// Link relievo_platform_testing where a test or tool includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_modifiers.h"
#include "platform/win32.h"

namespace platform_testing {

// Message boxes: a recorder in place of the on-screen box. nullptr restores it.
typedef int (*MessageBoxHook)(HWND owner, const char* text, const char* caption, UINT type);
void SetMessageBoxHook(MessageBoxHook hook);

// The millisecond clock: a scripted count of milliseconds in place of SDL's 64-bit one.
// timeGetTime truncates it to 32 bits as it truncates SDL's, so a count past 2^32 - 1
// shows the wrap. nullptr restores SDL's.
typedef uint64_t (*ClockHook)(void);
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
// While set, wglCreateContext gives no context, wglMakeCurrent refuses a context, and
// CreatePalette gives no palette, as a driver or server out of resources does.
void SetCreateContextFails(bool fail);
void SetMakeCurrentFails(bool fail);
void SetCreatePaletteFails(bool fail);
// The display's own pixel formats are listed anew at their next use, as after a start of the
// layer: none of them described yet.
void ReadPixelFormatsAgain();
// The format ChoosePixelFormat would pick from the given list (1..count, 0 when none fits);
// needs no display.
int ChoosePixelFormatFrom(const PIXELFORMATDESCRIPTOR* formats, int count,
                          const PIXELFORMATDESCRIPTOR* request);

// Display modes: a scripted display in place of SDL's. EnumDisplaySettingsA lists the given
// records' width, height, bits per pixel and refresh rate, index by index; ChangeDisplaySettingsA
// records each call and answers a change to a mode with changeResult (a restore succeeds). The
// windows are not touched. nullptr restores SDL's display and forgets the calls.
void SetScriptedDisplay(const DEVMODEA* modes, int count, LONG changeResult);
struct DisplayChange {
    bool restore;   // called with no mode
    DEVMODEA mode;  // the record given, when there was one
    DWORD flags;
};
// The calls to ChangeDisplaySettingsA since the display was scripted, oldest first.
int DisplayChangeCount();
bool GetDisplayChange(int index, DisplayChange* change);
// True while the window's on-screen window is a full-screen window in a display mode of its
// own (the popup made after a successful ChangeDisplaySettingsA).
bool IsFullScreenWindow(HWND window);

// What the program's main() does around WinMain: SDL's video and timer, the
// module instance. For gl tests that use the layer without the program's main.
// False when SDL cannot start (SDL's error on standard error).
bool StartLayer();
// Unit tests without a display: SDL's events and timer only. Windows get
// records and event ids but no on-screen window; nothing can be drawn.
bool StartHeadlessLayer();
// Destroys every window (without messages), empties the queue and the key
// table, and stops SDL; the layer can then be started again.
void StopLayer();
// The module instance issued by StartLayer (0 while stopped).
HINSTANCE ModuleInstance();

// Input that takes the same road as the display's: an SDL event is built and
// pushed onto SDL's queue, for the window's SDL window.
// Modifiers held, as SDL reports them with a key: the layer's own.
using platform::MOD_ALT;
using platform::MOD_CAPSLOCK;
using platform::MOD_CONTROL;
using platform::MOD_SHIFT;
// keyName is SDL's key name ("O", "Escape", "/", "Left Shift"); text, when
// given, follows as the layout's character (SDL_TEXTINPUT). False for an
// unknown name.
bool PushKeyEvent(HWND window, const char* keyName, bool down, unsigned modifiers,
                  const char* text = nullptr, bool repeat = false);
enum class MouseAction { Move, Press, Release };
// x, y in window coordinates (the menu bar included); button 1 left, 2 middle, 3 right.
bool PushMouseEvent(HWND window, MouseAction action, int x, int y, int button = 1);
enum class WindowAction { Close, FocusGained, FocusLost, Minimize, Restore, Exposed, Quit };
bool PushWindowEvent(HWND window, WindowAction action);
// A drop of the files on the window, as SDL reports one: its begin, a file event each, its
// end. (SDL passes on none of them while no window accepts files.)
bool PushDropEvents(HWND window, const std::vector<std::string>& files);

// The overlay (menu bar, popups, modal dialog).
// Opens the window's top-level popup number index (0 is the first) at once, as a
// click on its title does (WM_INITMENU included).
void OpenMenuPopup(HWND window, int index);
// True while a popup of the window's menu bar is open.
BOOL IsMenuPopupOpen(HWND window);
// Draws the overlay into the dc's back buffer without swapping, as SwapBuffers
// does before its swap. FALSE when the dc's window has no context current.
BOOL DrawOverlay(HDC dc);
// FALSE: SwapBuffers swaps without drawing the overlay (the frame benchmark's
// frame without it); TRUE, the default, puts it back.
void ShowOverlay(BOOL shown);
// Overlay frames, since the program started, whose unchanged menu bar was put back
// from the copy of its pixels instead of being drawn by ImGui.
int OverlayBarCopies();
// The texts the last frame of a panel could not show whole on one line at its width (wrapped
// or cut): texts, labels with their controls, the plot's caption; empty when all fit.
std::vector<std::string> PanelTextsCut();
// The modal dialog open over the window (0 when none), and its own redraw: the
// owner's last frame, the bar and the dialog, then the swap.
HWND ActiveDialogOf(HWND owner);
BOOL RedrawDialog(HWND owner);

}  // namespace platform_testing
