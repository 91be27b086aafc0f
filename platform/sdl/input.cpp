// input.cpp -- SDL events into messages, the key table, characters, the cursor counter.
//
//  [x] keys: WM_KEYDOWN / WM_KEYUP with Windows virtual keys from the table below;
//      WM_SYSKEYDOWN / WM_SYSKEYUP while Alt is held (without Ctrl) and for Alt itself;
//      lParam holds the repeat count 1, the Alt bit 29, the previous-state bit 30 and
//      the transition bit 31
//  [x] characters: the layout's character (SDL_TEXTINPUT right after its key) travels with
//      the key message; TranslateMessage makes the character (model/key_characters.cpp)
//  [x] mouse: WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN / UP with client coordinates in lParam
//      (MAKELPARAM(x, y)) and the MK_ flags in wParam; nothing outside the client
//      area reaches the window (no capture: a release outside is not seen)
//  [x] the wheel: WM_MOUSEWHEEL to the window under the pointer, WHEEL_DELTA a notch (SDL's
//      precise turn: a part of a notch gives its share of it), the pointer's screen position
//      in lParam
//  [x] the overlay (menu bar, dialogs) sees each event first and keeps what it takes
//  [x] dropped files: sdl/drop.cpp's
//  [x] window events: WM_SIZE (SIZE_MINIMIZED on minimise), WM_ACTIVATEAPP on focus,
//      WM_CLOSE on the close request, WM_PAINT on expose
//  [x] close requests that no window can take now (SDL_QUIT, a termination signal handed on
//      (layer.cpp) before each pump, a close of a window that went, including one SDL
//      dropped with its window) are kept for the main window (RequestClose)
//  [x] GetAsyncKeyState: bit 15 while down, bit 0 when pressed since the last query
//      of that key; keys and mouse buttons; focus loss releases every key
//  [x] a key goes to the window its X event went to when SDL names none (SDL gives keys to
//      its keyboard focus, which it takes 200 ms late after a display change)
//  [x] a key still down on the server when its window goes stays down, and X's repeats of
//      it are dropped until it is let go; a key whose release went with the window, or that
//      a synthetic event pressed, is released then; every new press, synthetic or real, is
//      one
//  [x] ShowCursor: the display counter, the cursor shown while it is 0 or more
//  [ ] scan codes and the extended-key bit of lParam are 0; MSG.pt is 0, 0
//  [ ] keys whose layout keycode is outside ASCII and not in the table have no
//      virtual key and send nothing; the wheel's horizontal turn sends nothing
#include <algorithm>
#include <cmath>
#include <iterator>

#include <SDL.h>

#include "platform/platform_local.h"

namespace platform {

namespace {

// SDL keycode to Windows virtual key. Letters and digits map to their upper-case
// character (KeyToVirtualKey); everything else is here. sideKey is the left- or
// right-hand code that GetAsyncKeyState also reports for modifiers.
struct KeyEntry {
    SDL_Keycode key;
    int virtualKey;
    int sideKey;
};

const KeyEntry keyTable[] = {
    {SDLK_BACKSPACE, VK_BACK, 0},
    {SDLK_TAB, VK_TAB, 0},
    {SDLK_RETURN, VK_RETURN, 0},
    {SDLK_KP_ENTER, VK_RETURN, 0},
    {SDLK_ESCAPE, VK_ESCAPE, 0},
    {SDLK_SPACE, VK_SPACE, 0},
    {SDLK_PAUSE, VK_PAUSE, 0},
    {SDLK_CAPSLOCK, VK_CAPITAL, 0},
    {SDLK_PAGEUP, VK_PRIOR, 0},
    {SDLK_PAGEDOWN, VK_NEXT, 0},
    {SDLK_END, VK_END, 0},
    {SDLK_HOME, VK_HOME, 0},
    {SDLK_LEFT, VK_LEFT, 0},
    {SDLK_UP, VK_UP, 0},
    {SDLK_RIGHT, VK_RIGHT, 0},
    {SDLK_DOWN, VK_DOWN, 0},
    {SDLK_INSERT, VK_INSERT, 0},
    {SDLK_DELETE, VK_DELETE, 0},
    {SDLK_LSHIFT, VK_SHIFT, VK_LSHIFT},
    {SDLK_RSHIFT, VK_SHIFT, VK_RSHIFT},
    {SDLK_LCTRL, VK_CONTROL, VK_LCONTROL},
    {SDLK_RCTRL, VK_CONTROL, VK_RCONTROL},
    {SDLK_LALT, VK_MENU, VK_LMENU},
    {SDLK_RALT, VK_MENU, VK_RMENU},
    {SDLK_KP_0, VK_NUMPAD0 + 0, 0},
    {SDLK_KP_1, VK_NUMPAD0 + 1, 0},
    {SDLK_KP_2, VK_NUMPAD0 + 2, 0},
    {SDLK_KP_3, VK_NUMPAD0 + 3, 0},
    {SDLK_KP_4, VK_NUMPAD0 + 4, 0},
    {SDLK_KP_5, VK_NUMPAD0 + 5, 0},
    {SDLK_KP_6, VK_NUMPAD0 + 6, 0},
    {SDLK_KP_7, VK_NUMPAD0 + 7, 0},
    {SDLK_KP_8, VK_NUMPAD0 + 8, 0},
    {SDLK_KP_9, VK_NUMPAD0 + 9, 0},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY, 0},
    {SDLK_KP_PLUS, VK_ADD, 0},
    {SDLK_KP_MINUS, VK_SUBTRACT, 0},
    {SDLK_KP_PERIOD, VK_DECIMAL, 0},
    {SDLK_KP_DIVIDE, VK_DIVIDE, 0},
    {SDLK_F1, VK_F1 + 0, 0},
    {SDLK_F2, VK_F1 + 1, 0},
    {SDLK_F3, VK_F1 + 2, 0},
    {SDLK_F4, VK_F1 + 3, 0},
    {SDLK_F5, VK_F1 + 4, 0},
    {SDLK_F6, VK_F1 + 5, 0},
    {SDLK_F7, VK_F1 + 6, 0},
    {SDLK_F8, VK_F1 + 7, 0},
    {SDLK_F9, VK_F1 + 8, 0},
    {SDLK_F10, VK_F1 + 9, 0},
    {SDLK_F11, VK_F1 + 10, 0},
    {SDLK_F12, VK_F1 + 11, 0},
    {SDLK_SEMICOLON, VK_OEM_1, 0},
    {SDLK_EQUALS, VK_OEM_PLUS, 0},
    {SDLK_COMMA, VK_OEM_COMMA, 0},
    {SDLK_MINUS, VK_OEM_MINUS, 0},
    {SDLK_PERIOD, VK_OEM_PERIOD, 0},
    {SDLK_SLASH, VK_OEM_2, 0},
    {SDLK_BACKQUOTE, VK_OEM_3, 0},
    {SDLK_LEFTBRACKET, VK_OEM_4, 0},
    {SDLK_BACKSLASH, VK_OEM_5, 0},
    {SDLK_RIGHTBRACKET, VK_OEM_6, 0},
    {SDLK_QUOTE, VK_OEM_7, 0},
};

// SDL mouse button to key and messages.
struct ButtonEntry {
    Uint8 button;
    int virtualKey;
    UINT down;
    UINT up;
};

const ButtonEntry buttonTable[] = {
    {SDL_BUTTON_LEFT, VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
    {SDL_BUTTON_RIGHT, VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
    {SDL_BUTTON_MIDDLE, VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
};

struct KeyState {
    bool down;
    bool pressed;  // since the previous GetAsyncKeyState of the key
    // The press that put it down, when an X event made it: the server's key code (0: not
    // known), and whether a client sent the event (XSendEvent) rather than the server.
    unsigned keycode;
    bool synthetic;
    // Down on the server when the window that had it went. While the key stays down X
    // repeats its press to whatever window comes next (for ever, when a tool pressed it
    // through XTest and died before letting go), and SDL, which forgot the key with its
    // window, reports the first repeat as a new press: none of them is one. The key stays
    // down until the server has it up (its release, seen by the layer, or the server asked
    // at each pump while a key is held so).
    bool heldThrough;
};

struct Keyboard {
    KeyState keys[256] = {};
    int cursorCounter = 0;
    // The X event behind the SDL key event about to be translated: SDL pushes an X event's
    // own events right behind its system event, so the facts are taken for the next one only.
    XEventFacts keyFacts;
    bool haveKeyFacts = false;
};
Keyboard keyboard;

const KeyEntry* FindKey(SDL_Keycode key) {
    for (const KeyEntry& entry : keyTable)
        if (entry.key == key) return &entry;
    return nullptr;
}

// The virtual key (and side key) of an SDL keycode; false for keys without one.
bool KeyToVirtualKey(SDL_Keycode key, int* virtualKey, int* sideKey) {
    *sideKey = 0;
    if (key >= 'a' && key <= 'z') {
        *virtualKey = key - 'a' + 'A';
        return true;
    }
    if (key >= '0' && key <= '9') {
        *virtualKey = key;
        return true;
    }
    const KeyEntry* entry = FindKey(key);
    if (!entry) return false;
    *virtualKey = entry->virtualKey;
    *sideKey = entry->sideKey;
    return true;
}

void SetKey(int virtualKey, bool down, const XEventFacts* x = nullptr) {
    if (virtualKey <= 0 || virtualKey > 255) return;
    KeyState& key = keyboard.keys[virtualKey];
    if (down && !key.down) {
        key.keycode = x ? x->keycode : 0;
        key.synthetic = x && x->synthetic;
    }
    if (down) {
        key.pressed = true;
    } else {
        key.keycode = 0;
        key.synthetic = false;
        key.heldThrough = false;
    }
    key.down = down;
}

// For a modifier's generic code (VK_SHIFT, VK_CONTROL, VK_MENU), the code of its left-hand
// key (its right-hand key's code follows); 0 for any other key.
int LeftSideOf(int virtualKey) {
    return virtualKey == VK_SHIFT     ? VK_LSHIFT
           : virtualKey == VK_CONTROL ? VK_LCONTROL
           : virtualKey == VK_MENU    ? VK_LMENU
                                      : 0;
}

// A modifier's generic code is down while either side is.
void RecordKey(int virtualKey, int sideKey, bool down, const XEventFacts* x = nullptr) {
    if (!sideKey) {
        SetKey(virtualKey, down, x);
        return;
    }
    SetKey(sideKey, down, x);
    const int left = LeftSideOf(virtualKey);
    if (down) keyboard.keys[virtualKey].pressed = true;
    keyboard.keys[virtualKey].down = keyboard.keys[left].down || keyboard.keys[left + 1].down;
}

void ReleaseAllKeys() {
    for (KeyState& key : keyboard.keys) key = {};
}

bool IsMouseButton(int virtualKey) {
    return virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON;
}

// The entry of the key table that a key's press and release set: its side's for a
// modifier, else its own.
int TableKey(int virtualKey, int sideKey) { return sideKey ? sideKey : virtualKey; }

// The generic code whose side the entry is (VK_SHIFT for VK_RSHIFT), else the entry itself.
int GenericOf(int tableKey) {
    for (int generic : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (tableKey == LeftSideOf(generic) || tableKey == LeftSideOf(generic) + 1) return generic;
    return tableKey;
}

bool AnyHeldThrough() {
    for (const KeyState& key : keyboard.keys)
        if (key.heldThrough) return true;
    return false;
}

unsigned ModifiersOf(Uint16 mod) {
    unsigned modifiers = 0;
    if (mod & KMOD_SHIFT) modifiers |= MOD_SHIFT;
    if (mod & KMOD_CTRL) modifiers |= MOD_CONTROL;
    if (mod & KMOD_ALT) modifiers |= MOD_ALT;
    if (mod & KMOD_CAPS) modifiers |= MOD_CAPSLOCK;
    return modifiers;
}

// One code point from UTF-8 text that holds exactly one; 0 otherwise.
uint32_t SingleCodePoint(const char* text) {
    const auto* s = (const unsigned char*)text;
    uint32_t c = s[0];
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0;
    if (extra > 0) c &= 0x3F >> extra;
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    return s[extra + 1] == 0 ? c : 0;
}

// A key message's lParam: the repeat count in the low word (always 1 here), and these bits.
constexpr DWORD KEY_ALT_DOWN = 1u << 29;    // Alt is held (the context code)
constexpr DWORD KEY_WAS_DOWN = 1u << 30;    // the key was down before the message
constexpr DWORD KEY_TRANSITION = 1u << 31;  // the key is being released

// GetAsyncKeyState's bits.
constexpr unsigned ASYNC_KEY_DOWN = 0x8000u;  // the key is down now
constexpr unsigned ASYNC_KEY_PRESSED = 1u;    // pressed since the previous query of the key

// The key's message to the window: WM_[SYS]KEYDOWN or UP, with lParam's repeat count, Alt,
// previous-state and transition bits.
void PostKeyTo(Window& window, int virtualKey, bool down, bool wasDown, unsigned modifiers,
               uint32_t character) {
    bool alt = (modifiers & MOD_ALT) != 0;
    bool system = (alt && !(modifiers & MOD_CONTROL)) || virtualKey == VK_MENU;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    DWORD lParam = 1;
    if (alt) lParam |= KEY_ALT_DOWN;
    if (!down || wasDown) lParam |= KEY_WAS_DOWN;
    if (!down) lParam |= KEY_TRANSITION;
    PostInputMessage(window.handle, message, (WPARAM)virtualKey, (LPARAM)lParam, modifiers,
                     character);
}

// x: the X event behind the SDL event, when known.
void PostKeyMessage(Window* window, const SDL_KeyboardEvent& key, uint32_t character,
                    const XEventFacts* x) {
    int virtualKey, sideKey;
    if (!KeyToVirtualKey(key.keysym.sym, &virtualKey, &sideKey)) return;
    bool down = key.state == SDL_PRESSED;
    // SDL's repeat says only that SDL had the key down; a synthetic press is a press of its
    // own, whatever SDL kept of an earlier one whose release never came.
    bool wasDown = (virtualKey < 256 && keyboard.keys[virtualKey].down) ||
                   (key.repeat && !(x && x->synthetic));
    RecordKey(virtualKey, sideKey, down, x);
    if (window)
        PostKeyTo(*window, virtualKey, down, wasDown, ModifiersOf(key.keysym.mod), character);
}

// The held key of the table entry is up on the server: up for the program too, with its
// WM_KEYUP when its release reached a window (SDL, which had forgotten the key, made no event
// of it).
void LetGo(int tableKey, Window* window) {
    const int virtualKey = GenericOf(tableKey);
    RecordKey(virtualKey, virtualKey == tableKey ? 0 : tableKey, false);
    if (window) PostKeyTo(*window, virtualKey, false, true, HeldModifiers(), 0);
}

// True when the SDL key event belongs to a key held through a window's going and is to be
// dropped: X's repeat of its press (from the server, the same key code), or a release that is
// not the server's (SDL's own, made as it forgot the window's keys, or a synthetic one). Its
// real release goes on as a release; a synthetic press is a new press.
bool DropHeldThroughKey(const SDL_Event& event, const XEventFacts* x) {
    int virtualKey, sideKey;
    if (!KeyToVirtualKey(event.key.keysym.sym, &virtualKey, &sideKey)) return false;
    const int entry = TableKey(virtualKey, sideKey);
    if (entry <= 0 || entry > 255 || !keyboard.keys[entry].heldThrough) return false;
    const bool fromServer = x && !x->synthetic && x->keycode == keyboard.keys[entry].keycode;
    if (event.type == SDL_KEYUP) return !fromServer;
    if (!fromServer) return false;
    // The layout's character of the repeated press goes with it.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT && next.text.windowID == event.key.windowID)
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return true;
}

// What SDL's system event of an X event tells: a close request SDL will not pass on (for a
// window it destroyed), the facts of the key event SDL makes next, or a release SDL makes
// nothing of (of a key it forgot) that lets go of a key held through a window's going.
void TranslateXEvent(const SDL_Event& event) {
    XEventFacts facts;
    if (!ReadXEvent(XEventOf(event), &facts)) return;
    if (facts.kind == XEventFacts::CLOSE_REQUEST) {
        // One for a window of the layer comes as SDL_WINDOWEVENT_CLOSE.
        if (!FindWindowByXWindow(facts.window)) RequestClose();
        return;
    }
    if (facts.kind != XEventFacts::KEY) return;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == (facts.press ? SDL_KEYDOWN : SDL_KEYUP)) {
        keyboard.keyFacts = facts;
        keyboard.haveKeyFacts = true;
        return;
    }
    if (facts.press || facts.synthetic) return;
    for (int entry = 1; entry < 256; ++entry)
        if (keyboard.keys[entry].heldThrough && keyboard.keys[entry].keycode == facts.keycode)
            LetGo(entry, FindWindowByXWindow(facts.window));
}

// Text that follows no key (an input method, a compose sequence): one WM_CHAR a
// character, for the characters an 8-bit program can take.
void PostTextMessage(Window* window, const char* text) {
    if (!window) return;
    const auto* s = (const unsigned char*)text;
    while (*s) {
        int length = *s < 0x80 ? 1 : (*s >> 5) == 6 ? 2 : (*s >> 4) == 14 ? 3 : 4;
        char one[5] = {};
        for (int i = 0; i < length && s[i]; ++i) one[i] = (char)s[i];
        uint32_t c = SingleCodePoint(one);
        if (c >= 0x20 && c <= 0xFF) PostInputMessage(window->handle, WM_CHAR, c, 1, 0, c);
        s += strnlen(one, 4);
    }
}

WPARAM MouseKeyFlags() {
    WPARAM flags = 0;
    if (keyboard.keys[VK_LBUTTON].down) flags |= MK_LBUTTON;
    if (keyboard.keys[VK_RBUTTON].down) flags |= MK_RBUTTON;
    if (keyboard.keys[VK_MBUTTON].down) flags |= MK_MBUTTON;
    if (keyboard.keys[VK_SHIFT].down) flags |= MK_SHIFT;
    if (keyboard.keys[VK_CONTROL].down) flags |= MK_CONTROL;
    return flags;
}

// x, y in window coordinates; only the client area (below the menu bar) counts.
void PostMouseMessage(Window& window, UINT message, int x, int y) {
    int clientY = y - MenuBarHeight(window);
    if (x < 0 || clientY < 0 || x >= ClientWidth(window) || clientY >= ClientHeight(window)) return;
    PostInputMessage(window.handle, message, MouseKeyFlags(), MAKELPARAM(x, clientY));
}

// The wheel's vertical turn, in WHEEL_DELTA a notch, positive away from the user.
void PostWheelMessage(Window& window, const SDL_MouseWheelEvent& wheel) {
    float notches = wheel.preciseY;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    const long delta = std::lround(notches * WHEEL_DELTA);
    if (delta == 0) return;
    const short turn = (short)std::clamp(delta, -32768L, 32767L);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    PostInputMessage(window.handle, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(), (WORD)turn),
                     MAKELPARAM(window.x + x, window.y + y));
}

void PostSizeMessage(Window& window, WPARAM kind) {
    PostInputMessage(window.handle, WM_SIZE, kind, SizeParam(window, kind));
}

void PostActivateMessage(Window& window, bool active) {
    if (!active) ReleaseAllKeys();
    PostInputMessage(window.handle, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void PostCloseMessage(Window& window) { PostInputMessage(window.handle, WM_CLOSE, 0, 0); }

void TranslateWindowEvent(Window& window, const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN: window.visible = true; break;
    case SDL_WINDOWEVENT_HIDDEN: window.visible = false; break;
    case SDL_WINDOWEVENT_EXPOSED: window.paintPending = true; break;
    case SDL_WINDOWEVENT_MOVED:
        window.x = event.data1;
        window.y = event.data2;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (event.data1 == window.width && event.data2 == window.height) break;
        window.width = event.data1;
        window.height = event.data2;
        if (!window.minimized) PostSizeMessage(window, SIZE_RESTORED);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window.minimized = true;
        PostSizeMessage(window, SIZE_MINIMIZED);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        window.minimized = false;
        PostSizeMessage(window, SIZE_MAXIMIZED);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (!window.minimized) break;
        window.minimized = false;
        PostSizeMessage(window, SIZE_RESTORED);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: PostActivateMessage(window, true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: PostActivateMessage(window, false); break;
    case SDL_WINDOWEVENT_CLOSE: PostCloseMessage(window); break;
    default: break;
    }
}

unsigned int EventWindowId(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return 0;
    }
}

void TranslateEvent(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT) {
        TranslateXEvent(event);
        return;
    }
    XEventFacts facts;
    const XEventFacts* x = nullptr;
    if (keyboard.haveKeyFacts && (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)) {
        facts = keyboard.keyFacts;
        x = &facts;
    }
    keyboard.haveKeyFacts = false;
    if (event.type == SDL_QUIT) {
        RequestClose();  // for the main window, now or once there is one
        return;
    }
    if (TranslateDropEvent(event)) return;
    Window* window = FindWindowBySdlId(EventWindowId(event));
    // SDL names no window for a key while it has no keyboard focus: the key goes to the
    // window its X event went to.
    if (!window && x) window = FindWindowByXWindow(x->window);
    // The key table follows the physical buttons, whoever takes the event.
    const ButtonEntry* button = nullptr;
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        for (const ButtonEntry& entry : buttonTable)
            if (entry.button == event.button.button) button = &entry;
        if (button) SetKey(button->virtualKey, event.type == SDL_MOUSEBUTTONDOWN);
    }
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && DropHeldThroughKey(event, x))
        return;
    if (window && OverlayHandleEvent(*window, event)) {
        // A key the UI takes is its own: the program's polling does not see it held
        // (the arrow keys that move through a menu do not also walk). Its release still
        // counts, for a key pressed before the UI took the keyboard.
        if (event.type == SDL_KEYUP) {
            int virtualKey, sideKey;
            if (KeyToVirtualKey(event.key.keysym.sym, &virtualKey, &sideKey))
                RecordKey(virtualKey, sideKey, false);
        }
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN: {
        // The layout's character arrives as SDL_TEXTINPUT right behind its key;
        // a key without one (Ctrl+O) must not take the next key's text.
        uint32_t character = 0;
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT && next.text.windowID == event.key.windowID) {
            uint32_t c = SingleCodePoint(next.text.text);
            if (c) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
                character = c;
            }
        }
        PostKeyMessage(window, event.key, character, x);
        break;
    }
    case SDL_KEYUP: PostKeyMessage(window, event.key, 0, x); break;
    case SDL_TEXTINPUT: PostTextMessage(window, event.text.text); break;
    case SDL_MOUSEMOTION:
        if (window) PostMouseMessage(*window, WM_MOUSEMOVE, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (window && button)
            PostMouseMessage(*window, event.type == SDL_MOUSEBUTTONDOWN ? button->down : button->up,
                             event.button.x, event.button.y);
        break;
    case SDL_MOUSEWHEEL:
        if (window) PostWheelMessage(*window, event.wheel);
        break;
    case SDL_WINDOWEVENT:
        if (window) TranslateWindowEvent(*window, event.window);
        // A close request for an SDL window whose window went (one kept hidden while its
        // context was current) is the main window's.
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestClose();
        break;
    default: break;
    }
}

}  // namespace

void PumpEvents() {
    HandOffTerminationRequest();
    SDL_Event event;
    while (SDL_PollEvent(&event)) TranslateEvent(event);
    if (!AnyHeldThrough()) return;
    // A key held through a window's going whose release reached no window of the layer: the
    // server has it up.
    KeyMap server;
    const bool known = QueryKeysDown(nullptr, &server);
    auto letGo = [&](const KeyState& key) {
        return key.heldThrough && (!known || !server.Down(key.keycode));
    };
    if (std::none_of(std::begin(keyboard.keys), std::end(keyboard.keys), letGo)) return;
    // What the server sent before it answered (repeats of the held key, its release) is
    // queued by now and still belongs to the held key; what follows is pressed anew.
    while (SDL_PollEvent(&event)) TranslateEvent(event);
    for (int entry = 1; entry < 256; ++entry)
        if (letGo(keyboard.keys[entry])) LetGo(entry, nullptr);
}

void WaitForEvent() {
    while (!HandOffTerminationRequest())
        if (SDL_WaitEventTimeout(nullptr, TERMINATION_WAIT_MS)) return;
}

unsigned HeldModifiers() {
    unsigned modifiers = 0;
    if (keyboard.keys[VK_SHIFT].down) modifiers |= MOD_SHIFT;
    if (keyboard.keys[VK_CONTROL].down) modifiers |= MOD_CONTROL;
    if (keyboard.keys[VK_MENU].down) modifiers |= MOD_ALT;
    return modifiers;
}

void ReleaseKeysOfWindow(SDL_Window* window) {
    KeyMap server;
    const XHandles x11 = XHandlesOf(window);
    const bool known = QueryKeysDown(&x11, &server);
    for (int entry = 1; entry < 256; ++entry) {
        KeyState& key = keyboard.keys[entry];
        if (!key.down || IsMouseButton(entry) || LeftSideOf(entry)) continue;
        // A key the server has up was let go before the window went, its release still on its
        // way to it; the release of a synthetic press, if it comes, goes there too.
        if (known && key.keycode && !key.synthetic && server.Down(key.keycode))
            key.heldThrough = true;
        else key = {};
    }
    for (int generic : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        const int left = LeftSideOf(generic);
        if (!keyboard.keys[left].down && !keyboard.keys[left + 1].down) keyboard.keys[generic] = {};
    }
}

void ResetInput() {
    keyboard = Keyboard();  // every key up, no X event's facts, the cursor counter at 0
    ForgetX11State();
}

}  // namespace platform

using namespace platform;

SHORT GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    KeyState& key = keyboard.keys[virtualKey];
    unsigned result = (key.down ? ASYNC_KEY_DOWN : 0u) | (key.pressed ? ASYNC_KEY_PRESSED : 0u);
    key.pressed = false;
    return (SHORT)result;
}

int ShowCursor(BOOL show) {
    keyboard.cursorCounter += show ? 1 : -1;
    if (CurrentLayerMode() != LayerMode::Headless)
        SDL_ShowCursor(keyboard.cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return keyboard.cursorCounter;
}
