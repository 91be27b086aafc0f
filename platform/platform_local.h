// platform_local.h -- internals shared by the platform/*.cpp files: the window
// record, handle issue, and the few calls one part of the layer makes into
// another. Nothing outside platform/ includes this file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_modifiers.h"
#include "platform/panel.h"
#include "platform/resources.h"
#include "platform/win32.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

// Every handle of every kind comes from one counter, so values never repeat
// within a run and 0 is never issued.
HANDLE NewHandle();

// The menu bar's height in pixels: the menu font's line (Liberation Sans with a 12 px
// em, 13.4 px from ascent to descent) with about three rows above and below. The one
// place this number lives.
constexpr int MENU_BAR_HEIGHT = 19;

// layer.cpp -- what main() does around WinMain (and tests through testing.h).
// Starts SDL (video and timer, or only events and timer when headless) and
// issues the module instance handle; false when SDL cannot start.
bool StartLayer(bool headless);
// When StartLayer(false) failed (no X display can be opened): says so on standard error
// and starts SDL's events and timer alone; CreateWindowExA then fails, as a window cannot
// be made. False when even that fails.
bool StartLayerWithoutDisplay();
bool HasNoDisplay();
// Destroys what is left (windows, menus, queued messages) and stops SDL, so
// the layer can be started again.
void StopLayer();
// Headless: no display; windows get records and event ids but no SDL window.
bool IsHeadless();
HINSTANCE ModuleInstance();
// Termination signals. CatchTerminationSignals installs the handler of SIGTERM, SIGINT and
// SIGHUP, each one not ignored already (an ignored one stays so: nohup); the handler only
// records the request. main.cpp calls it from the process's first code, before the static
// objects; a test program that never calls it gets no requests.
void CatchTerminationSignals();
// The one way a recorded request leaves the intake: true once for the signals received since
// the last true (several count as one), which the caller then carries out as the close
// request of the main window. False while none came.
bool TakeTerminationRequest();
// Called by the event pump, and by its wait at least every TERMINATION_WAIT_MS: when a
// request is waiting, takes it and hands it on as the main window's close request
// (RequestClose, which keeps it until there is a main window, as it keeps a window manager's
// close that comes in a display switch); true then.
bool HandOffTerminationRequest();
// The handler cannot wake SDL's wait (it may run on any thread), so the wait looks this often.
constexpr int TERMINATION_WAIT_MS = 100;
// Each part's reset, called by StopLayer.
void ResetWindows();
void ResetMessages();
void ResetInput();
// input.cpp: the SDL window goes. Keys still down on the server stay down (their X repeats
// are dropped until they are let go); the others, whose release went with the window, or
// that only a synthetic event pressed, are released.
void ReleaseKeysOfWindow(SDL_Window* window);

// x11_state.cpp -- SDL's own X connection, asked directly.
// The server's keys by keycode, one bit each (XQueryKeymap's map).
struct KeyMap {
    unsigned char bits[32] = {};
    // Whether the key code is down in the map.
    bool Down(unsigned keycode) const {
        return keycode < 256 && (bits[keycode / 8] >> (keycode % 8) & 1);
    }
};
// The keys down on the server now, through the window's connection (null: the connection
// of the last window asked about); false away from X11.
bool QueryKeysDown(SDL_Window* window, KeyMap* keys);
// The window's colormap now, 0 when it is the screen's (SDL makes one for the window's
// visual and leaves it when the window goes); FreeColormap frees it once the window is gone.
unsigned long WindowColormap(SDL_Window* window);
void FreeColormap(unsigned long colormap);
// Installs the layer's X error handler, before SDL starts (SDL puts back at its end the one it
// found): an event sent to a window that went (BadWindow from SendEvent, as SDL's own can be)
// is ignored, any other error goes to Xlib's handler as before.
void CatchXErrors();
// The X window of an SDL window on X11, 0 elsewhere.
unsigned long XWindowOf(SDL_Window* window);
// What the X event behind an SDL event says and SDL's own events do not: to which X window it
// went (SDL gives a key the window it has as its keyboard focus, none in the 200 ms it waits
// after a display change), whether a client sent it (XSendEvent) rather than the server making
// it, and which key it was. Read from SDL's system event, the X event as SDL took it, which SDL
// passes on (the layer asks for it) before it handles the event.
struct XEventFacts {
    enum Kind { OTHER, KEY, CLOSE_REQUEST } kind = OTHER;  // CLOSE_REQUEST: WM_DELETE_WINDOW
    unsigned long window = 0;                              // the X window it was sent to
    bool synthetic = false;                                // sent by a client, not the server's
    bool press = false;                                    // KEY: KeyPress, else KeyRelease
    unsigned keycode = 0;                                  // KEY: the server's key code
};
// False for an event that is not SDL's system event of an X event.
bool ReadXEvent(const SDL_Event& event, XEventFacts* facts);
// The layer stops: the connection goes with SDL.
void ForgetX11State();
void ResetMenus();
void ResetResources();
// Contexts (deleted), palettes, and the format list (read again at the next use).
void ResetContexts();
void ResetPalettes();
void ResetPixelFormats();
void ResetDisplay();  // forgets the chosen display mode

struct Window {
    HWND handle = 0;
    HDC dc = 0;  // the window's own device context (CS_OWNDC)
    std::string className;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    int x = 0, y = 0;           // outer position on the screen
    int width = 0, height = 0;  // outer size, menu bar included
    HMENU menu = 0;             // the menu bar, 0 when none
    HICON icon = 0;             // the class's large icon, the SDL window icon
    HACCEL accelerators = 0;    // the table last given to TranslateAcceleratorA for it
    int pixelFormat = 0;        // set once by SetPixelFormat; 0 until then
    HPALETTE palette = 0;       // the palette selected into dc
    SDL_Window* sdl = nullptr;  // made by RealizeWindow
    unsigned int sdlId = 0;     // SDL's window id (a made-up one when headless)
    unsigned long xWindow = 0;  // its X window, 0 when headless
    bool realized = false;      // RealizeWindow has run
    bool visible = false;
    bool minimized = false;
    bool paintPending = false;
    bool destroying = false;
    bool acceptsFiles = false;     // DragAcceptFiles
    const PANEL* panel = nullptr;  // SetWindowPanel: shown while set
    // A full-screen popup (IsFullScreenPopup) covers the screen without a menu bar and
    // is realised in the display mode chosen by ChangeDisplaySettingsA.
};

// WS_POPUP with WS_MAXIMIZE: the window that covers the whole screen.
inline bool IsFullScreenPopup(DWORD style) { return (style & WS_POPUP) && (style & WS_MAXIMIZE); }

// window.cpp
Window* FindWindow(HWND handle);
Window* FindWindowByDC(HDC dc);
Window* FindWindowBySdlId(unsigned int sdlWindowId);
// The window whose SDL window is that X window; null when none is (a window that went).
Window* FindWindowByXWindow(unsigned long xWindow);
// Makes the on-screen SDL window for the record, if it has none yet, with the
// GL attributes and X visual already set by the caller (SetPixelFormat) or the
// defaults. Returns false when SDL cannot make it.
bool RealizeWindow(Window& window);
// Height of the menu bar drawn at the top of the window (0 without a menu).
int MenuBarHeight(const Window& window);
// The client area's size: the outer size less the menu bar.
int ClientWidth(const Window& window);
int ClientHeight(const Window& window);
// WM_SIZE's lParam for the kind of change: the client size, 0 when minimised.
LPARAM SizeParam(const Window& window, WPARAM kind);
// Destroys the SDL windows kept for a context that was current on them when
// their window was destroyed, once it no longer is (all of them when all).
void ReapParkedWindows(bool all);
// The oldest window still alive, which receives WM_CLOSE on SDL_QUIT; null when none.
Window* MainWindow();
// Every window alive, oldest first.
std::vector<Window*> AllWindows();

// message.cpp -- the thread's queue. Input messages (from SDL events) wait in
// their own queue behind posted ones, as Windows takes posted messages first.
// modifiers and character travel with key messages for TranslateMessage and
// TranslateAcceleratorA (character: the layout's character from SDL, 0 if none).
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                      unsigned modifiers = 0, uint32_t character = 0);
// A request to close the program's main window that is not for a window the layer can post
// to now: a termination signal (HandOffTerminationRequest) or SDL's quit event, a window
// manager's close of a window that is gone or on its way out, a WM_CLOSE still queued for a
// window being destroyed (a display switch rebuilds the main window). It is kept, and
// PeekMessageA posts it as WM_CLOSE to the main window as soon as there is one. Every such
// request comes here, whatever its source; several before the next main window make one
// WM_CLOSE.
void RequestClose();
// The window goes, and its queued messages with it (as DestroyWindow flushes them on the
// host); a WM_CLOSE among them becomes a kept close request.
void DropMessagesOf(HWND window);
// Modifiers of the key message most recently removed from the queue: the key
// state "as of the message", which the translation calls read.
unsigned MessageModifiers(const MSG& msg);
uint32_t MessageCharacter(const MSG& msg);

// input.cpp -- turns every pending SDL event into messages.
void PumpEvents();
// Blocks until an SDL event is pending (does not take it), or a termination signal was handed
// on as the main window's close request.
void WaitForEvent();
// The character a key gives with the modifiers: the layout's character when
// SDL gave one, control characters for Ctrl+letter, else a US-layout table. 0
// when the key gives none.
uint32_t KeyCharacter(WPARAM virtualKey, unsigned modifiers, uint32_t layoutCharacter);
// Modifiers currently held, from the key table.
unsigned HeldModifiers();

// menu.cpp -- the menu model. The overlay reads it to draw the bar.
struct MenuItem {
    UINT flags = 0;     // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED
    UINT id = 0;        // command; 0 for popups and separators
    std::string text;   // "&" marks the mnemonic
    HMENU submenu = 0;  // MF_POPUP: the popup's menu
};
struct Menu {
    HMENU handle = 0;
    std::vector<MenuItem> items;
};
const Menu* FindMenu(HMENU menu);
// Destroys the menu and its popups (a window's menu goes with the window).
void DestroyMenuTree(HMENU menu);

// resources.cpp -- the resources behind handles.
const IconResource* FindIcon(HICON icon);
// The icon's image closest to size x size pixels; null when none.
const IconImage* FindIconImage(HICON icon, int size);
// Null for a handle that names no accelerator table.
const AcceleratorResource* FindAcceleratorTable(HACCEL table);
const DialogTemplate* FindDialogTemplate(LPCSTR name);

// pixel_format.cpp
// A pixel format: its description and, for a window-capable GLX configuration, its X visual
// (0 for none).
struct PixelFormat {
    PIXELFORMATDESCRIPTOR pfd;
    unsigned long visual = 0;
    // The display's configuration (a GLXFBConfig) while its description waits: what listing
    // read is in pfd, the rest is read at first use. Null once described, and in a given list.
    void* undescribed = nullptr;
};
// The format among formats 1..count that ChoosePixelFormat picks for the request; 0 when none fits.
int ChooseFormatFrom(const PIXELFORMATDESCRIPTOR* formats, int count,
                     const PIXELFORMATDESCRIPTOR& request);
// Sets SDL's GL attributes (colour, depth, stencil, accumulation, double buffering, stereo) to
// those of pixel format 1..n, for a window about to be realised or a context about to be made.
void ApplyPixelFormatAttributes(int format);
// The description of format 1..n; false when the index names none.
bool GetPixelFormatDescription(int format, PIXELFORMATDESCRIPTOR* descriptor);
// Installs the entries as the window's colormap when its format is on a colour-index X visual;
// the number of entries installed, 0 on any other visual.
UINT InstallColormap(const Window& window, const PALETTEENTRY* entries, UINT count);

// display.cpp
// Fills the record's width, height, bits per pixel and refresh rate, with dmFields naming them,
// as EnumDisplaySettingsA reports a mode.
void FillDisplayMode(int width, int height, int bitsPerPixel, int refresh, DEVMODEA* mode);
// Whether ChangeDisplaySettingsA has chosen a mode for full-screen popups (not before the
// first change, nor after a restore).
bool HasChosenDisplayMode();
// Gives a just-made full-screen SDL window the chosen mode; false when SDL refuses it.
bool ApplyChosenDisplayMode(SDL_Window* sdl);
// The size a full-screen popup covers: the chosen mode's, else the desktop's.
void FullScreenSize(int* width, int* height);

// drop.cpp -- files dropped on a window (SDL's drop events) into WM_DROPFILES.
// True when the event was one of a drop's, taken here.
bool TranslateDropEvent(const SDL_Event& event);
// One entry of a drop: as the drag source offered it, and the path it names here or why it
// names none.
struct DropEntry {
    std::string offered;
    std::string path;               // when problem is null
    const char* problem = nullptr;  // "empty", "not an absolute path", "not a file URI", ...
};
// An entry of a text/uri-list: a file URI of this machine ("file:///p", "file:/p",
// "file://localhost/p", "file://<host name>/p") names its path, percent escapes decoded.
DropEntry EntryFromUri(const std::string& uri);
// A file as SDL reports it, a path: refused when empty or relative.
DropEntry EntryFromPath(const std::string& path);
// The entries of a text/uri-list: its lines, each ended by CR LF or LF (the last one may have
// no ending), but the comments (lines that start with '#'). An empty list is one empty entry.
std::vector<std::string> UriListEntries(const std::string& list);
// x11_drop.cpp -- the text/uri-list of a drop as the drag source handed it over: true when the
// event is SDL's X event (SDL_SYSWMEVENT) that brings it to one of the layer's windows, with
// the window's SDL id and the list taken from the property the selection was put in, which is
// left empty: SDL, reading it next, completes the drop with no file of its own.
bool TakeDroppedUriList(const SDL_Event& event, unsigned int* sdlWindowId, std::string* list);
// Forgets the drops under way and those not finished, and makes no window a drop target.
void ResetDrops();
// Makes SDL's windows drop targets while any window accepts files (SDL has one switch for all).
void UpdateDropTargets();

// overlay.cpp -- the menu bar, its popups (overlay_menu.cpp) and the modal dialog,
// drawn with ImGui.
// Gives the event to the UI first; true when the UI took it.
bool OverlayHandleEvent(Window& window, const SDL_Event& event);
// Called by SwapBuffers with the window's context current, before the swap.
// Leaves every piece of GL state it touches as it found it.
void OverlayDraw(Window& window);
// Called before a context is deleted, so its UI device objects go with it: with that context
// current, or with none current when its window is already gone.
void OverlayContextDeleted(HGLRC context);

// ---------------------------------------------------------------------------
// Test seams. Each is null (or as noted) in the program, and the layer then
// does what it always does; only platform/testing.cpp, the test hooks' own
// library, which tests, tools and benchmarks link and the program does not,
// sets them (platform/testing.h tells how).
// ---------------------------------------------------------------------------

// clock.cpp: the millisecond count that timeGetTime truncates, in place of SDL's.
extern uint64_t (*clockHook)(void);
// message_box.cpp: takes the message box's place and gives MessageBoxA's result.
extern int (*messageBoxHook)(HWND owner, const char* text, const char* caption, UINT type);
// system_info.cpp: fill the record in place of the system's query.
extern void (*localTimeHook)(SYSTEMTIME* time);
extern BOOL (*versionHook)(OSVERSIONINFOA* info);
extern void (*memoryStatusHook)(MEMORYSTATUS* status);
// pixel_format.cpp: formats 1..n in place of the display's list; and SetPixelFormat fails
// while setPixelFormatFails is set (false in the program).
extern const std::vector<PixelFormat>* pixelFormatList;
extern bool setPixelFormatFails;
// wgl.cpp, palette.cpp: wglCreateContext gives no context, wglMakeCurrent refuses one and
// CreatePalette gives no palette while these are set (false in the program).
extern bool createContextFails;
extern bool makeCurrentFails;
extern bool createPaletteFails;
// display.cpp: EnumDisplaySettingsA(NULL, index, mode) and ChangeDisplaySettingsA answered
// by these in place of SDL's display (both set, or neither).
extern BOOL (*enumDisplayHook)(DWORD index, DEVMODEA* mode);
extern LONG (*changeDisplayHook)(DEVMODEA* mode, DWORD flags);

}  // namespace platform
