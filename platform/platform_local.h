// platform_local.h -- the layer's private header: its map, the window record, the table of
// calls the model makes into the backend, the index of the layer's state, and the calls one
// part makes into another. Nothing outside platform/ includes it but the layer's own tests.
//
// The map. win32.h and panel.h are the contract the program is written against, files.h and
// memory.h its own calls to the system beside it; this layer is their Linux port, in four
// parts and the system's side, each a folder:
//   model/  the Win32 model, with no SDL, X11 or ImGui: window classes and records (window),
//           the message queue (message), the character a key gives (key_characters), menus
//           (menu), accelerators (accelerator), resources (resources), palettes (palette),
//           dropped files' records (drop), the system queries (system_info), and the handle
//           counter, start mode and backend (core). Its own library, relievo_platform_model.
//   sdl/    the SDL backend: start and stop (layer), the SDL windows behind the records
//           (window), SDL's events into messages and the key table (input), display modes
//           (display), pixel formats on SDL (pixel_format), GL contexts and the swap (wgl), the
//           clocks (clock), drops' events (drop), the message box (message_box).
//   x11/    Xlib and GLX on SDL's own connection, with the handles SDL gives (XHandles): the
//           GLX configurations as pixel formats and colormaps (glx_formats), the server's keys,
//           X errors and the facts of X events (state), a drop's text/uri-list (drop).
//   ui/     what ImGui draws over the frame (ui_local.h): the overlay and its fonts (overlay),
//           the menu bar (menu_bar), the menu texts (menu_text), the panel (panel), the modal
//           dialog (dialog), the bar's copy (bar_image), the GL state guard (gl_state).
//   posix/  files.h and memory.h on POSIX: the files the program opens, names and removes
//           itself (files) and the blocks its pictures are held in (memory). Its own library,
//           relievo_platform_system, with nothing of the rest of the layer: log/, image/ and
//           render/ link it, and the tools and the fuzz target through them.
//   main.cpp is the process entry; testing.cpp the test hooks (testing.h), a library apart.
//
// Model to backend: the calls in Backend below, a table the SDL backend fills in when the layer
// starts (sdl/layer.cpp); until then, and in unit tests that link the model alone, the model
// has none (records only, no on-screen window, no events). Backend to model: the SDL event pump
// (sdl/input.cpp) posts input through PostInputMessage and RequestClose, finds records with
// FindWindow and the sdl/ look-ups, and changes their fields (size, visibility, paint pending);
// SDL windows are made for records through RealizeWindow.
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

// ---------------------------------------------------------------------------
// Start modes, handles (model/core.cpp)
// ---------------------------------------------------------------------------

// How the layer was started; one at a time.
enum class LayerMode {
    Stopped,    // before StartLayer and after StopLayer
    Display,    // SDL's video on an X display: the program's mode, and the gl tests'
    Headless,   // unit tests: SDL's events and timer alone; windows get records and event
                // ids but no on-screen window, and nothing can be drawn
    NoDisplay,  // no X display could be opened: SDL's events and timer, the reason on
                // standard error; CreateWindowExA fails, as no window can be made
};
LayerMode CurrentLayerMode();

// The factor the UI's sizes in pixels at 96 dpi are drawn at (the menu bar's and its popups',
// the dialogs' fonts, the panel's): the screen's resolution over 96 dpi to the nearest quarter,
// from 1 to 4 (ScaleForDpi), so that the menu font's 12-pixel em stays whole and a screen of
// about 96 dpi (Xvfb's 100 among them) draws everything as it is at 96. Read from the screen of
// the first window the backend makes; 1 until then, and when the layer stops.
float ScreenScale();
// A size in pixels at 96 dpi at the screen's scale, on whole pixels.
float ScaledPixels(float pixels);
// The backend's, as it makes a window: whether the screen's resolution was read, and the
// resolution it read (dots per inch; 0 or less when unknown, which counts as 96).
bool ScreenScaleKnown();
void SetScreenDpi(double dpi);
// dpi / 96 to the nearest quarter, from 1 to 4; 1 for 0 or less.
float ScaleForDpi(double dpi);

// Every handle of every kind comes from one counter, so values never repeat
// within a run and 0 is never issued.
HANDLE NewHandle();
HINSTANCE ModuleInstance();

// The menu bar's height in pixels at 96 dpi: the menu font's line (Liberation Sans with a 12 px
// em, 13.4 px from ascent to descent) with about three rows above and below. The one
// place this number lives.
constexpr int MENU_BAR_HEIGHT = 19;
// The bar's height on this screen: MENU_BAR_HEIGHT at the screen's scale.
int BarHeight();

// ---------------------------------------------------------------------------
// The window record (model/window.cpp keeps them; sdl/window.cpp makes their SDL windows)
// ---------------------------------------------------------------------------

// A note over a window's frame (SetWindowNote; ui/overlay.cpp draws it).
struct WindowNote {
    UINT id = 0;
    std::string text;
    UINT flags = 0;          // WNF_...
    DWORD shownAt = 0;       // timeGetTime when it was set
    DWORD milliseconds = 0;  // how long it shows; 0 until it is taken away
};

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
    bool realized = false;      // its on-screen window is made (Backend::realizeWindow)
    bool visible = false;
    bool minimized = false;
    bool paintPending = false;
    bool destroying = false;
    bool acceptsFiles = false;      // DragAcceptFiles
    const PANEL* panel = nullptr;   // SetWindowPanel: shown while set
    std::vector<WindowNote> notes;  // SetWindowNote, oldest first
    // The backend's part, which the model never reads: the SDL window (made by RealizeWindow),
    // SDL's window id (a made-up one when headless), its X window (0 when headless).
    SDL_Window* sdl = nullptr;
    unsigned int sdlId = 0;
    unsigned long xWindow = 0;
    // A full-screen popup (IsFullScreenPopup) covers the screen without a menu bar and
    // is realised in the display mode chosen by ChangeDisplaySettingsA.
};

// WS_POPUP with WS_MAXIMIZE: the window that covers the whole screen.
inline bool IsFullScreenPopup(DWORD style) { return (style & WS_POPUP) && (style & WS_MAXIMIZE); }

// ---------------------------------------------------------------------------
// Backend: what the model asks of the backend
// ---------------------------------------------------------------------------

// What SetWindowPos and SetWindowTextA changed in a record, for its on-screen window.
enum class WindowChange {
    Title,
    Position,
    Size,
    Topmost,  // exStyle's WS_EX_TOPMOST
    Raise,    // raised above the others (a topmost window, without a window manager to)
};

// Filled in by the backend when the layer starts (sdl/layer.cpp). Before and after, the model
// has none (core.cpp's table that does nothing): no on-screen window, no events, windows are
// records.
struct Backend {
    // The on-screen window for the record, made as CreateWindowExA ends (unless SetPixelFormat
    // made it); false when it cannot be made. Sets window.realized.
    bool (*realizeWindow)(Window& window);
    // The record goes: its on-screen window with it.
    void (*destroyWindow)(Window& window);
    // ShowWindow's command, for the on-screen window (the record's visible is set).
    void (*showWindow)(Window& window, int command);
    void (*windowChanged)(Window& window, WindowChange change);
    // The size a full-screen popup covers: the chosen display mode's, else the desktop's.
    void (*fullScreenSize)(int* width, int* height);
    // On-screen windows kept for a context still current on them, let go once it is not.
    void (*reapParkedWindows)();
    // Turns every pending event into messages; blocks until one is pending (or a close
    // request was handed on).
    void (*pumpEvents)();
    void (*waitForEvent)();
    // The modifiers held now, from the key table.
    unsigned (*heldModifiers)();
    // A message's time: timeGetTime.
    DWORD (*messageTime)();
    // A window's DragAcceptFiles changed, or a window that accepted files went.
    void (*dropTargetsChanged)();
    // RealizePalette: the entries as the window's colormap on a colour-index visual; the number
    // installed, 0 on any other.
    UINT (*installColormap)(const Window& window, const PALETTEENTRY* entries, UINT count);
};
// The model's start: the mode, the backend (null: none), and the module instance.
void StartModel(LayerMode mode, const Backend* backend);
// The model's stop: no backend, no mode, no module instance (its state reset apart).
void StopModel();
const Backend& CurrentBackend();

// ---------------------------------------------------------------------------
// The layer's state
// ---------------------------------------------------------------------------
// Each part keeps its state in its own file, in one record of types private to the file; this
// is the index of them. StopLayer resets them all through ResetLayerState (sdl/layer.cpp), in
// its order; the model's parts reset through ResetModelState (model/core.cpp), which the
// model's unit tests call alone.
//   model/core.cpp        core: start mode, backend, module instance, handle counter (never
//                         reset)
//   model/window.cpp      windowTable: window classes, atoms, window records
//   model/message.cpp     queue: posted and input messages, the last key taken, a close kept
//   model/menu.cpp        menus: every menu bar and popup by handle
//   model/resources.cpp   loaded: icon, cursor and accelerator handles
//   model/palette.cpp     palettes: palettes by handle, the stock palette
//   model/drop.cpp        drops: the entries of each HDROP until DragFinish
//   sdl/layer.cpp         sdlLayer: the GL library loaded (a termination request: the process's)
//   sdl/window.cpp        sdlWindows: parked SDL windows, their colormaps, headless ids
//   sdl/input.cpp         keyboard: the key table, an X event's facts, the cursor counter
//   sdl/display.cpp       display: the mode chosen for full-screen popups
//   sdl/pixel_format.cpp  displayFormats: the display's list, read once a start
//   sdl/wgl.cpp           contexts: GL contexts, the current one and its dc
//   sdl/drop.cpp          dropEvents: SDL's paths and X lists of drops under way
//   x11/glx_formats.cpp   glx: the connection, visuals, installed colormaps
//   x11/state.cpp         x11: the connection last seen, a close request's atoms (the X error
//                         handler: the process's)
//   ui/overlay.cpp        ui: fonts, each context's font texture, each window's ImGui context
//   ui/dialog.cpp         dialogs: the modal dialogs open; ui/bar_image.cpp barImages: each
//                         context's copy of the bar
// The UI's state goes with its windows and contexts (wglDeleteContext), not at the stop. The
// test seams (the end of this file) are the test hooks', which set and clear them.
void ResetModelState();  // palettes, windows, menus, the queue, resources, drops
// The model's parts, in ResetModelState's order.
void ResetPalettes();
void ResetWindows();  // the records (their on-screen windows through the backend) and classes
void ResetMenus();
void ResetMessages();
void ResetResources();
void ResetDropRecords();
// The backend's parts, in ResetLayerState's order around the model's.
void ResetContexts();      // deleted, while their windows are still there
void ResetPixelFormats();  // the list read again at the next use; colormaps freed
void ResetDisplay();       // forgets the chosen display mode
void ResetSdlWindows();    // the parked SDL windows destroyed, headless ids from 1 again
void ResetInput();         // every key up, the cursor counter 0, the X connection forgotten
void ResetDropEvents();    // no drop under way, no window a drop target
void ResetGlxFormats();    // x11/glx_formats.cpp, for ResetPixelFormats
void ForgetX11State();     // x11/state.cpp, for ResetInput

// ---------------------------------------------------------------------------
// model/ -- the calls the rest of the layer makes into the model
// ---------------------------------------------------------------------------

// window.cpp
Window* FindWindow(HWND handle);
Window* FindWindowByDC(HDC dc);
// The oldest window still alive, which receives WM_CLOSE on SDL_QUIT; null when none.
Window* MainWindow();
// Every window alive, oldest first.
std::vector<Window*> AllWindows();
// Height of the menu bar drawn at the top of the window (0 without a menu).
int MenuBarHeight(const Window& window);
// The client area's size: the outer size less the menu bar.
int ClientWidth(const Window& window);
int ClientHeight(const Window& window);
// WM_SIZE's lParam for the kind of change: the client size, 0 when minimised.
LPARAM SizeParam(const Window& window, WPARAM kind);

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

// key_characters.cpp -- the character a key gives with the modifiers: the layout's character
// when SDL gave one, control characters for Ctrl+letter, else a US-layout table. 0 when the
// key gives none.
uint32_t KeyCharacter(WPARAM virtualKey, unsigned modifiers, uint32_t layoutCharacter);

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

// drop.cpp -- one entry of a drop: as the drag source offered it, and the path it names here
// or why it names none.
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
// A complete drop on the window: its WM_DROPFILES, with a new HDROP holding the entries, when
// the window accepts files and the drop holds any; nothing otherwise.
void PostDrop(const Window* window, std::vector<DropEntry> entries);

// ---------------------------------------------------------------------------
// sdl/ -- the SDL backend
// ---------------------------------------------------------------------------

// layer.cpp -- what main() does around WinMain (and tests through testing.h).
// Display or Headless: starts SDL (video and timer, or only events and timer when headless)
// and issues the module instance handle; false when SDL cannot start. NoDisplay, after
// Display failed (no X display can be opened): says so on standard error and starts SDL's
// events and timer alone; false when even that fails.
bool StartLayer(LayerMode mode);
// Destroys what is left (windows, menus, queued messages) and stops SDL, so
// the layer can be started again.
void StopLayer();
// Every part's state as at the start (the index above), in the order that needs.
void ResetLayerState();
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

// window.cpp -- the SDL windows behind the records.
Window* FindWindowBySdlId(unsigned int sdlWindowId);
// The window whose SDL window is that X window; null when none is (a window that went).
Window* FindWindowByXWindow(unsigned long xWindow);
// Makes the on-screen SDL window for the record, if it has none yet, with the
// GL attributes and X visual already set by the caller (SetPixelFormat) or the
// defaults. Returns false when SDL cannot make it.
bool RealizeWindow(Window& window);
// The backend's window calls: the record's SDL window destroyed (or parked while a context is
// current on it), shown by ShowWindow's command, following a change of the record.
void DestroySdlWindow(Window& window);
void ShowSdlWindow(Window& window, int command);
void SdlWindowChanged(Window& window, WindowChange change);
// Destroys the SDL windows kept for a context that was current on them when
// their window was destroyed, once it no longer is (all of them when all).
void ReapParkedWindows(bool all);
// SDL's X11 connection and a window on it, as SDL hands them out; null and 0 away from X11.
// The x11/ part takes them as they are, and never asks SDL itself.
struct XHandles {
    void* display = nullptr;   // the Display*
    unsigned long window = 0;  // the X Window
};
XHandles XHandlesOf(SDL_Window* window);
// The X event behind SDL's system event (an XEvent*); null for any other event.
const void* XEventOf(const SDL_Event& event);

// input.cpp -- turns every pending SDL event into messages.
void PumpEvents();
// Blocks until an SDL event is pending (does not take it), or a termination signal was handed
// on as the main window's close request.
void WaitForEvent();
// Modifiers currently held, from the key table.
unsigned HeldModifiers();
// The SDL window goes. Keys still down on the server stay down (their X repeats are dropped
// until they are let go); the others, whose release went with the window, or that only a
// synthetic event pressed, are released.
void ReleaseKeysOfWindow(SDL_Window* window);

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

// pixel_format.cpp -- a pixel format: its description and, for a window-capable GLX
// configuration, its X visual (0 for none).
struct PixelFormat {
    PIXELFORMATDESCRIPTOR pfd;
    unsigned long visual = 0;
    // The display's configuration (a GLXFBConfig) while its description waits: what listing
    // read is in pfd, the rest is read at first use. Null once described, and in a given list.
    void* undescribed = nullptr;
};
// A descriptor of the layer's version with nothing in it, on the main plane.
PIXELFORMATDESCRIPTOR BlankPixelFormat();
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

// drop.cpp -- files dropped on a window (SDL's drop events) into WM_DROPFILES.
// True when the event was one of a drop's, taken here.
bool TranslateDropEvent(const SDL_Event& event);
// Makes SDL's windows drop targets while any window accepts files (SDL has one switch for all).
void UpdateDropTargets();

// ---------------------------------------------------------------------------
// x11/ -- Xlib and GLX, with the handles SDL gives
// ---------------------------------------------------------------------------

// glx_formats.cpp -- the display's GLX framebuffer configurations as pixel formats: listed on
// SDL's connection (null: none, false), window-capable ones first; described at first use.
bool ReadGlxFormats(void* display, std::vector<PixelFormat>* formats);
void DescribeGlxFormat(PixelFormat& format);
// The entries as the X window's colormap when the visual is a colour-index one; the number
// installed, else 0. The window's previous one (by its handle) is freed.
UINT InstallGlxColormap(const XHandles& window, HWND handle, unsigned long visual,
                        const PALETTEENTRY* entries, UINT count);

// state.cpp -- SDL's own X connection, asked directly.
// The screen's resolution in dots per inch: the X resource Xft.dpi when the server's resources
// set it, else the default screen's width in pixels over its width in millimetres; 0 when
// neither is known (null display).
double ScreenDpi(void* display);
// Xft.dpi's value in a resource string as XResourceManagerString gives it ("Xft.dpi:\t192\n");
// 0 when it is not there or not a positive number (null included).
double XftDpiFrom(const char* resources);
// The server's keys by keycode, one bit each (XQueryKeymap's map).
struct KeyMap {
    unsigned char bits[32] = {};
    // Whether the key code is down in the map.
    bool Down(unsigned keycode) const {
        return keycode < 256 && (bits[keycode / 8] >> (keycode % 8) & 1);
    }
};
// The keys down on the server now, through the window's connection (null, or a window away
// from X11: the connection last seen); false when none was seen.
bool QueryKeysDown(const XHandles* window, KeyMap* keys);
// The window's colormap now, 0 when it is the screen's (SDL makes one for the window's
// visual and leaves it when the window goes); FreeColormap frees it once the window is gone.
unsigned long WindowColormap(const XHandles& window);
void FreeColormap(unsigned long colormap);
// Installs the layer's X error handler, before SDL starts (SDL puts back at its end the one it
// found): an event sent to a window that went (BadWindow from SendEvent, as SDL's own can be)
// is ignored, any other error goes to Xlib's handler as before.
void CatchXErrors();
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
// xEvent: XEventOf's; false for null.
bool ReadXEvent(const void* xEvent, XEventFacts* facts);

// drop.cpp -- the text/uri-list of a drop as the drag source handed it over: true when the
// X event (XEventOf's) brings it to one of the layer's windows, with the window's SDL id and
// the list taken from the property the selection was put in, which is left empty: SDL,
// reading it next, completes the drop with no file of its own.
bool TakeDroppedUriList(const void* xEvent, unsigned int* sdlWindowId, std::string* list);

// ---------------------------------------------------------------------------
// ui/ -- the overlay's entry points (the rest in ui/ui_local.h)
// ---------------------------------------------------------------------------

// overlay.cpp -- the menu bar, its popups (menu_bar.cpp), the panel and the modal dialog,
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

// sdl/clock.cpp: the millisecond count that timeGetTime truncates, in place of SDL's.
extern uint64_t (*clockHook)(void);
// sdl/message_box.cpp: takes the message box's place and gives MessageBoxA's result.
extern int (*messageBoxHook)(HWND owner, const char* text, const char* caption, UINT type);
// model/system_info.cpp: fill the record in place of the system's query.
extern void (*localTimeHook)(SYSTEMTIME* time);
extern BOOL (*versionHook)(OSVERSIONINFOA* info);
extern void (*memoryStatusHook)(MEMORYSTATUS* status);
// sdl/pixel_format.cpp: formats 1..n in place of the display's list; and SetPixelFormat fails
// while setPixelFormatFails is set (false in the program).
extern const std::vector<PixelFormat>* pixelFormatList;
extern bool setPixelFormatFails;
// sdl/wgl.cpp, model/palette.cpp: wglCreateContext gives no context, wglMakeCurrent refuses
// one and CreatePalette gives no palette while these are set (false in the program).
extern bool createContextFails;
extern bool makeCurrentFails;
extern bool createPaletteFails;
// sdl/display.cpp: EnumDisplaySettingsA(NULL, index, mode) and ChangeDisplaySettingsA answered
// by these in place of SDL's display (both set, or neither).
extern BOOL (*enumDisplayHook)(DWORD index, DEVMODEA* mode);
extern LONG (*changeDisplayHook)(DEVMODEA* mode, DWORD flags);

}  // namespace platform
