// testing.cpp -- the layer's test hooks (testing.h), in a library of their own that
// tests, tools and benchmarks link and the program does not. Hooks that change what
// the layer does set its seams (the end of platform_local.h); the rest read the
// layer's records or build SDL events that take the display's road.
#include "platform/testing.h"

#include <cstring>
#include <vector>

#include <SDL.h>

#include "platform/platform_local.h"
#include "platform/ui/ui_local.h"

namespace platform_testing {

// ---------------------------------------------------------------------------
// Answers in place of this machine's
// ---------------------------------------------------------------------------

void SetMessageBoxHook(MessageBoxHook hook) { platform::messageBoxHook = hook; }

// The hook is a plain pointer kept in namespace platform, so it stays in force until another call
// replaces it or passes nullptr.
void SetClockHook(ClockHook hook) { platform::clockHook = hook; }

void SetLocalTimeHook(LocalTimeHook hook) { platform::localTimeHook = hook; }
void SetVersionHook(VersionHook hook) { platform::versionHook = hook; }
void SetMemoryStatusHook(MemoryStatusHook hook) { platform::memoryStatusHook = hook; }

namespace {
// Backing store for platform::pixelFormatList, which points at this vector itself, so it has to
// live as long as the layer may read the list.
std::vector<platform::PixelFormat> givenFormats;
}  // namespace

// The old list is withdrawn before anything is checked, so null formats or a count of 0 or less
// leaves the pointer null and the display's own list in use. The pointer is set again only once
// the vector is filled.
void SetPixelFormatList(const PIXELFORMATDESCRIPTOR* formats, int count) {
    givenFormats.clear();
    platform::pixelFormatList = nullptr;
    if (!formats || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        platform::PixelFormat format;
        // Only the descriptor is given; the other fields keep what a newly made PixelFormat holds.
        format.pfd = formats[i];
        givenFormats.push_back(format);
    }
    platform::pixelFormatList = &givenFormats;
}

void SetPixelFormatFails(bool fail) { platform::setPixelFormatFails = fail; }
// Read by wglCreateContext before it touches SDL: it returns 0 and the caller's context stays
// current.
void SetCreateContextFails(bool fail) { platform::createContextFails = fail; }
// wglMakeCurrent tests this after its null-handle case, so releasing still succeeds. A call with a
// context returns FALSE and also drops the one that was current.
void SetMakeCurrentFails(bool fail) { platform::makeCurrentFails = fail; }
void SetCreatePaletteFails(bool fail) { platform::createPaletteFails = fail; }

void ReadPixelFormatsAgain() { platform::ResetPixelFormats(); }

int ChoosePixelFormatFrom(const PIXELFORMATDESCRIPTOR* formats, int count,
                          const PIXELFORMATDESCRIPTOR* request) {
    // Unusable arguments give 0, the same answer as a list in which nothing fits. The request must
    // be tested here because it is dereferenced for the call below.
    if (!formats || !request || count <= 0) return 0;
    return platform::ChooseFormatFrom(formats, count, *request);
}

// The scripted display: its modes, the result of a change to one, the calls made.
namespace {

// State shared by the two display hooks and the queries below: modes and changeResult are the
// answers to give, changes is the log of calls received.
struct ScriptedDisplay {
    std::vector<DEVMODEA> modes;
    LONG changeResult = DISP_CHANGE_SUCCESSFUL;
    std::vector<DisplayChange> changes;
};
ScriptedDisplay scripted;

// Stands in for the display's mode enumeration. With three modes, indexes 0 to 2 fill the record
// and 3 returns FALSE, which is how a caller stepping through the list finds its end.
BOOL EnumScriptedMode(DWORD index, DEVMODEA* mode) {
    if (index >= scripted.modes.size()) return FALSE;
    const DEVMODEA& given = scripted.modes[index];
    // Just these four values are taken from the given record; its other fields are not passed on.
    platform::FillDisplayMode((int)given.dmPelsWidth, (int)given.dmPelsHeight,
                              (int)given.dmBitsPerPel, (int)given.dmDisplayFrequency, mode);
    return TRUE;
}

// Every call is logged before its result is chosen, so a refused change is counted too.
LONG ChangeScriptedMode(DEVMODEA* mode, DWORD flags) {
    // Zeroed first, so the log entry of a restore holds an empty mode rather than stray bytes.
    DisplayChange change = {};
    change.restore = mode == nullptr;
    if (mode) change.mode = *mode;
    change.flags = flags;
    scripted.changes.push_back(change);
    // changeResult applies to mode changes alone; a restore succeeds even while changes are
    // scripted to fail.
    return mode ? scripted.changeResult : DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

// Starts from a fresh ScriptedDisplay, so each call also empties the log of changes. modes must
// point to at least count records. Unlike SetPixelFormatList, a count of 0 with a non-null pointer
// still installs the hooks, giving a display that lists no modes.
void SetScriptedDisplay(const DEVMODEA* modes, int count, LONG changeResult) {
    scripted = ScriptedDisplay();
    platform::enumDisplayHook = nullptr;
    platform::changeDisplayHook = nullptr;
    if (!modes) return;
    scripted.modes.assign(modes, modes + count);
    scripted.changeResult = changeResult;
    platform::enumDisplayHook = EnumScriptedMode;
    platform::changeDisplayHook = ChangeScriptedMode;
}

int DisplayChangeCount() { return (int)scripted.changes.size(); }

bool GetDisplayChange(int index, DisplayChange* change) {
    // Out of range, the caller's record is left as it was.
    if (index < 0 || index >= (int)scripted.changes.size()) return false;
    *change = scripted.changes[(size_t)index];
    return true;
}

// Asks SDL for the live flags instead of judging by the window's style, so a popup that
// RealizeWindow had to turn back into a borderless window gives false. So does a headless window,
// which has no SDL window.
bool IsFullScreenWindow(HWND handle) {
    platform::Window* window = platform::FindWindow(handle);
    return window && window->sdl && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN);
}

// ---------------------------------------------------------------------------
// The layer without the program's main()
// ---------------------------------------------------------------------------

bool StartLayer() { return platform::StartLayer(platform::LayerMode::Display); }

bool StartHeadlessLayer() { return platform::StartLayer(platform::LayerMode::Headless); }

void StopLayer() { platform::StopLayer(); }

HINSTANCE ModuleInstance() { return platform::ModuleInstance(); }

// ---------------------------------------------------------------------------
// Input: SDL events built here and pushed onto SDL's queue, so that they take
// the same road as the display's
// ---------------------------------------------------------------------------

namespace {

// SDL has separate left and right modifier bits; the left one stands for either here. MOD_SHIFT
// with MOD_CONTROL gives KMOD_LSHIFT | KMOD_LCTRL.
Uint16 SdlModifiers(unsigned modifiers) {
    Uint16 mod = 0;
    if (modifiers & MOD_SHIFT) mod |= KMOD_LSHIFT;
    if (modifiers & MOD_CONTROL) mod |= KMOD_LCTRL;
    if (modifiers & MOD_ALT) mod |= KMOD_LALT;
    if (modifiers & MOD_CAPSLOCK) mod |= KMOD_CAPS;
    return mod;
}

}  // namespace

// Queues the key event and then, if text is given, a text event for the same window. False can
// therefore also mean that the key was queued and only its text was not.
bool PushKeyEvent(HWND window, const char* keyName, bool down, unsigned modifiers, const char* text,
                  bool repeat) {
    platform::Window* w = platform::FindWindow(window);
    SDL_Keycode key = SDL_GetKeyFromName(keyName);
    if (key == SDLK_UNKNOWN) return false;
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // An unknown window gives id 0, which FindWindowBySdlId matches to no window.
    event.key.windowID = w ? w->sdlId : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = SdlModifiers(modifiers);
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // value on error, so only 1 counts as success.
    if (SDL_PushEvent(&event) != 1) return false;
    if (!text || !*text) return true;
    SDL_Event textEvent = {};
    textEvent.type = SDL_TEXTINPUT;
    textEvent.text.windowID = event.key.windowID;
    // The event was zeroed and the last byte is never written, so the text stays terminated; SDL's
    // 32-byte field takes 31 bytes and longer text is cut.
    strncpy(textEvent.text.text, text, sizeof textEvent.text.text - 1);
    return SDL_PushEvent(&textEvent) == 1;
}

// Motion and button events are different members of SDL's event union, so each branch fills its
// own. button is ignored for a move.
bool PushMouseEvent(HWND window, MouseAction action, int x, int y, int button) {
    platform::Window* w = platform::FindWindow(window);
    SDL_Event event = {};
    if (action == MouseAction::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = w ? w->sdlId : 0;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.type = action == MouseAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = w ? w->sdlId : 0;
        event.button.button = (Uint8)button;
        event.button.state = action == MouseAction::Press ? SDL_PRESSED : SDL_RELEASED;
        // Each press counts as a single click, however quickly two of them follow each other.
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    return SDL_PushEvent(&event) == 1;
}

bool PushWindowEvent(HWND window, WindowAction action) {
    platform::Window* w = platform::FindWindow(window);
    SDL_Event event = {};
    // Quit concerns the whole program, so it goes out as SDL_QUIT with no window id. Its case in
    // the switch below is never reached.
    if (action == WindowAction::Quit) {
        event.type = SDL_QUIT;
        return SDL_PushEvent(&event) == 1;
    }
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = w ? w->sdlId : 0;
    switch (action) {
    case WindowAction::Close: event.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case WindowAction::FocusGained: event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowAction::FocusLost: event.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowAction::Minimize: event.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case WindowAction::Restore: event.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case WindowAction::Exposed: event.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case WindowAction::Quit: break;
    }
    return SDL_PushEvent(&event) == 1;
}

// Two files make four events: begin, file, file, complete. One SDL_Event is reused throughout,
// which works because SDL copies it into the queue; the window id set here carries through to the
// last.
bool PushDropEvents(HWND window, const std::vector<std::string>& files) {
    platform::Window* w = platform::FindWindow(window);
    SDL_Event event = {};
    event.type = SDL_DROPBEGIN;
    event.drop.windowID = w ? w->sdlId : 0;
    if (SDL_PushEvent(&event) != 1) return false;
    for (const std::string& file : files) {
        event.type = SDL_DROPFILE;
        event.drop.file = SDL_strdup(file.c_str());  // the layer frees it, as SDL's own
        if (SDL_PushEvent(&event) != 1) return false;
    }
    event.type = SDL_DROPCOMPLETE;
    // The last file's string now belongs to whoever handles that event, so the closing event must
    // not carry the same pointer.
    event.drop.file = nullptr;
    return SDL_PushEvent(&event) == 1;
}

// ---------------------------------------------------------------------------
// The overlay and the modal dialog
// ---------------------------------------------------------------------------

void OpenMenuPopup(HWND window, int index) {
    platform::Window* record = platform::FindWindow(window);
    if (!record) return;
    if (platform::MenuBar* bar = platform::OverlayMenuBar(*record))
        bar->OpenByMouse(*record, index);
}

BOOL IsMenuPopupOpen(HWND window) {
    const platform::MenuBar* bar = platform::ExistingOverlayMenuBar(window);
    return bar && bar->PopupOpen();
}

// Unlike SwapBuffers it borrows no context: the caller must first have made one current on this
// window.
BOOL DrawOverlay(HDC dc) {
    platform::Window* window = platform::FindWindowByDC(dc);
    if (!window || !window->sdl || !wglGetCurrentContext()) return FALSE;
    platform::OverlayDraw(*window);
    return TRUE;
}

void ShowOverlay(BOOL show) { platform::overlayShown = show != FALSE; }

int OverlayBarCopies() { return platform::barCopiesDrawn; }

std::vector<std::string> PanelTextsCut() { return platform::panelTextsCut; }

// Takes the owner's handle and returns the dialog's own.
HWND ActiveDialogOf(HWND owner) {
    platform::Dialog* dialog = platform::ActiveDialog(owner);
    return dialog ? dialog->handle : 0;
}

// FALSE means that no dialog is open over the owner; the outcome of the drawing itself is not
// reported.
BOOL RedrawDialog(HWND owner) {
    platform::Dialog* dialog = platform::ActiveDialog(owner);
    if (!dialog) return FALSE;
    platform::RedrawDialog(*dialog);
    return TRUE;
}

}  // namespace platform_testing
