// message.cpp -- the thread's message queue: posting, peeking, translating, dispatching.
//
//  [x] one queue for the thread: posted messages (PostMessageA, PostQuitMessage,
//      the characters of TranslateMessage) are taken before input messages
//  [x] input messages come from the backend's events, translated when the queue is empty
//  [x] WM_PAINT last, while a window has a pending paint (until it is validated)
//  [x] PeekMessageA with PM_REMOVE / PM_NOREMOVE and the window and range filters
//  [x] TranslateMessage: WM_CHAR / WM_SYSCHAR after key-downs that give a character,
//      with the keyboard layout's character; Ctrl+letter gives the control character
//  [x] DispatchMessageA: the window's procedure; messages for dead windows are dropped
//  [x] WaitMessage: returns at once while a message is waiting, else blocks in the backend
//  [x] SendMessageA calls the procedure directly (one thread)
//  [x] a window destroyed takes its queued messages with it (a key pressed twice before a
//      display switch is one switch, not a second one on the new window through the
//      accelerators); a WM_CLOSE among them is kept as a close request
//  [x] close requests with no window to take them now (RequestClose) are kept and posted as
//      WM_CLOSE to the main window once there is one
//  [ ] GetMessage, timers, hooks, sent messages from other threads
#include <deque>

#include "platform/platform_local.h"

namespace platform {

namespace {

struct QueuedMessage {
    MSG msg;
    unsigned modifiers;
    uint32_t character;
};

struct Queue {
    std::deque<QueuedMessage> posted;
    std::deque<QueuedMessage> input;
    QueuedMessage lastKey = {};  // the key message most recently removed
    bool closeKept = false;      // a close request waits for a main window (RequestClose)
};
Queue queue;

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (msg.message == WM_QUIT) return true;  // whatever the filter
    if (window && msg.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool SameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = CurrentBackend().messageTime();
    return msg;
}

// Takes (or copies) the first matching message of the queue.
bool Take(std::deque<QueuedMessage>& from, MSG* msg, HWND window, UINT filterMin, UINT filterMax,
          bool remove) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (!Matches(it->msg, window, filterMin, filterMax)) continue;
        *msg = it->msg;
        if (remove) {
            if (IsKeyMessage(it->msg.message)) queue.lastKey = *it;
            from.erase(it);
        }
        return true;
    }
    return false;
}

bool TakePaint(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    for (Window* w : AllWindows()) {
        if (!w->paintPending) continue;
        MSG paint = MakeMessage(w->handle, WM_PAINT, 0, 0);
        if (!Matches(paint, window, filterMin, filterMax)) continue;
        *msg = paint;
        return true;
    }
    return false;
}

// A kept close request becomes the main window's WM_CLOSE, behind the input queued so far.
void PostKeptClose() {
    if (!queue.closeKept) return;
    Window* main = MainWindow();
    if (!main) return;
    queue.closeKept = false;
    PostInputMessage(main->handle, WM_CLOSE, 0, 0);
}

// Removes the queue's messages for the window; true when a WM_CLOSE was among them.
bool DropFrom(std::deque<QueuedMessage>& from, HWND window) {
    bool close = false;
    for (auto it = from.begin(); it != from.end();) {
        if (it->msg.hwnd != window) {
            ++it;
            continue;
        }
        close = close || it->msg.message == WM_CLOSE;
        it = from.erase(it);
    }
    return close;
}

bool AnyPaintPending() {
    for (Window* w : AllWindows())
        if (w->paintPending) return true;
    return false;
}

}  // namespace

void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned modifiers,
                      uint32_t character) {
    queue.input.push_back({MakeMessage(window, message, wParam, lParam), modifiers, character});
}

unsigned MessageModifiers(const MSG& msg) {
    return SameMessage(msg, queue.lastKey.msg) ? queue.lastKey.modifiers
                                               : CurrentBackend().heldModifiers();
}

uint32_t MessageCharacter(const MSG& msg) {
    return SameMessage(msg, queue.lastKey.msg) ? queue.lastKey.character : 0;
}

void RequestClose() { queue.closeKept = true; }

void DropMessagesOf(HWND window) {
    const bool closeInput = DropFrom(queue.input, window);
    const bool closePosted = DropFrom(queue.posted, window);
    if (closeInput || closePosted) RequestClose();
}

void ResetMessages() { queue = Queue(); }

}  // namespace platform

using namespace platform;

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    CurrentBackend().reapParkedWindows();
    bool remove = (removeFlags & PM_REMOVE) != 0;
    PostKeptClose();
    if (Take(queue.posted, msg, window, filterMin, filterMax, remove)) return TRUE;
    if (Take(queue.input, msg, window, filterMin, filterMax, remove)) return TRUE;
    CurrentBackend().pumpEvents();
    PostKeptClose();
    // Translating events can post messages (WM_CHAR of a lone text event).
    if (Take(queue.posted, msg, window, filterMin, filterMax, remove)) return TRUE;
    if (Take(queue.input, msg, window, filterMin, filterMax, remove)) return TRUE;
    return TakePaint(msg, window, filterMin, filterMax) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    uint32_t character = KeyCharacter(msg->wParam, MessageModifiers(*msg), MessageCharacter(*msg));
    if (!character) return FALSE;
    UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    queue.posted.push_back({MakeMessage(msg->hwnd, message, character, msg->lParam),
                            MessageModifiers(*msg), character});
    return TRUE;
}

// Messages for no window or a dead one are dropped, as SendMessageA drops them.
LRESULT DispatchMessageA(const MSG* msg) {
    return msg ? SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL WaitMessage(void) {
    if (!queue.posted.empty() || !queue.input.empty() || AnyPaintPending() ||
        (queue.closeKept && MainWindow()))
        return TRUE;
    CurrentBackend().waitForEvent();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    queue.posted.push_back({MakeMessage(0, WM_QUIT, (WPARAM)(intptr_t)exitCode, 0), 0, 0});
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !FindWindow(window)) return FALSE;
    queue.posted.push_back({MakeMessage(window, message, wParam, lParam), 0, 0});
    return TRUE;
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindow(handle);
    if (!window || !window->proc) return 0;
    return window->proc(handle, message, wParam, lParam);
}
