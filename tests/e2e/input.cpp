// input.cpp -- the input a person and their window manager give the program: keys and the
// pointer through XTest, synthetic keys, files dropped over XDND, the focus and the close
// request.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>

#include "tests/e2e/harness_local.h"
#include "tests/e2e/program.h"

// X11 last: its macros (None, Bool, Status) would clash with GoogleTest's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace e2e {

namespace {

// The error the request with the serial met, caught while CatchErrors lives.
struct CatchErrors {
    // The first XSync drains errors of requests made before this object, so they reach the
    // previous handler and are not recorded here.
    explicit CatchErrors(Display* display) : display_(display) {
        XSync(display_, False);
        // An Xlib error handler is a plain function with no user pointer, so Note finds the object
        // through this static. Only one CatchErrors may live at a time: the destructor of a second
        // would clear the pointer under the first.
        caught_ = this;
        previous_ = XSetErrorHandler(Note);
    }
    ~CatchErrors() {
        XSetErrorHandler(previous_);
        caught_ = nullptr;
    }
    // The error code the request of that serial met, 0 for none; waits for the server.
    int ErrorOf(unsigned long serial) {
        // Errors arrive asynchronously. The round trip makes the server work through everything
        // sent so far, so an error of that request has passed through Note before the list is
        // searched.
        XSync(display_, False);
        for (const auto& [s, code] : errors_)
            if (s == serial) return code;
        return 0;
    }

private:
    // Replaces Xlib's default handler, which would end the test process. Xlib ignores the returned
    // value.
    static int Note(Display*, XErrorEvent* error) {
        if (caught_) caught_->errors_.emplace_back(error->serial, error->error_code);
        return 0;
    }
    static CatchErrors* caught_;
    Display* display_;
    XErrorHandler previous_ = nullptr;
    std::vector<std::pair<unsigned long, int>> errors_;
};
CatchErrors* CatchErrors::caught_ = nullptr;

}  // namespace

// Asks the window to close as a window manager does, and returns false if the server answered
// BadWindow, meaning the window was already gone. True says only that the request met no such
// error, not that the program closed.
bool Program::Close(const TopWindow& window) {
    Display* display = server_.display();
    CatchErrors errors(display);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // Read directly before XSendEvent, because XInternAtom may send requests of its own and would
    // shift the serial.
    const unsigned long serial = NextRequest(display);
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display, window.id, False, NoEventMask, &event);
    return errors.ErrorOf(serial) != BadWindow;
}

void Program::Focus(const TopWindow& window) {
    Display* display = server_.display();
    XRaiseWindow(display, window.id);
    // The window must be viewable, or the server answers BadMatch.
    XSetInputFocus(display, window.id, RevertToParent, CurrentTime);
    XSync(display, False);
}

void Program::KeyDown(const char* keysym) {
    Display* display = server_.display();
    // A keycode names a physical key, not a shifted symbol: "A" and "a" give the same key, so a
    // capital needs kShift held as well. 0 means that the keyboard map lacks the keysym.
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    EXPECT_NE(code, 0) << "no key for " << keysym;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
}

void Program::KeyUp(const char* keysym) {
    Display* display = server_.display();
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

// Sends press and release as events addressed to the window, bypassing XTest. The server's own key
// state does not change, the events carry the send_event flag, and state 0 says that no modifier
// is held.
void Program::SendKey(const TopWindow& window, const char* keysym) {
    Display* display = server_.display();
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    EXPECT_NE(code, 0) << "no key for " << keysym;
    for (bool press : {true, false}) {
        XEvent event = {};
        event.xkey.type = press ? KeyPress : KeyRelease;
        event.xkey.display = display;
        event.xkey.window = window.id;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.subwindow = None;
        event.xkey.time = CurrentTime;
        event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
        event.xkey.state = 0;
        event.xkey.keycode = code;
        event.xkey.same_screen = True;
        XSendEvent(display, window.id, True, press ? KeyPressMask : KeyReleaseMask, &event);
    }
    XSync(display, False);
}

void Program::Key(const char* keysym, std::initializer_list<const char*> modifiers) {
    for (const char* m : modifiers) KeyDown(m);
    KeyDown(keysym);
    KeyUp(keysym);
    // Modifiers go up in reverse order: with {kControl, kShift} the sequence is Control, Shift,
    // key down, key up, Shift up, Control up.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) KeyUp(*it);
}

void Program::MoveTo(const TopWindow& window, int x, int y) {
    Display* display = server_.display();
    // XTest takes screen coordinates, so the window's position as held in the TopWindow is added.
    // If the window has moved since that was read, the pointer lands in the wrong place.
    XTestFakeMotionEvent(display, DefaultScreen(display), window.x + x, window.y + y, CurrentTime);
    XSync(display, False);
}

void Program::WarpTo(const TopWindow& window, int x, int y) {
    Display* display = server_.display();
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, window.x + x, window.y + y);
    XSync(display, False);
}

void Program::ButtonDown(int button) {
    XTestFakeButtonEvent(server_.display(), (unsigned)button, True, CurrentTime);
    XSync(server_.display(), False);
}

void Program::ButtonUp(int button) {
    XTestFakeButtonEvent(server_.display(), (unsigned)button, False, CurrentTime);
    XSync(server_.display(), False);
}

void Program::Click(const TopWindow& window, int x, int y, int button) {
    MoveTo(window, x, y);
    ButtonDown(button);
    ButtonUp(button);
}

void Program::Drag(const TopWindow& window, int fromX, int fromY, int toX, int toY, int button,
                   int steps) {
    MoveTo(window, fromX, fromY);
    ButtonDown(button);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the integer steps even and makes the last one land
        // exactly on the target: from 10 to 50 in 4 steps gives 20, 30, 40, 50. With steps of 0
        // the button is pressed and released at the start point.
        MoveTo(window, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        SleepMs(5);
    }
    ButtonUp(button);
}

bool Program::TakeFocus(const TopWindow& window) {
    Focus(window);
    // The frame after the next one was drawn after a pump that read the focus event.
    if (!WaitForFrame(window) || !WaitForFrame(window)) return false;
    // Leaves 50 ms beyond the 200 ms named below.
    std::this_thread::sleep_until(Clock::now() + std::chrono::milliseconds(250));
    // A pump after the 200 ms took the focus; a frame after the next one follows it.
    return WaitForFrame(window) && WaitForFrame(window);
}

namespace {

// A path as a file URI: "file://" and the path with every byte outside the unreserved ones
// percent-encoded.
std::string FileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += (char)c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

void SendXdnd(Display* display, Window target, Atom type, const long (&data)[5]) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

Program::DropResult Program::DropFiles(const TopWindow& window,
                                       const std::vector<std::string>& paths, int x, int y,
                                       int timeoutMs) {
    std::string list;
    // In text/uri-list each line ends in CR LF, the last one too.
    for (const std::string& path : paths) list += FileUri(path) + "\r\n";
    return DropUriList(window, list, x, y, timeoutMs);
}

Program::DropResult Program::DropUriList(const TopWindow& window, const std::string& list, int x,
                                         int y, int timeoutMs) {
    DropResult result;
    // A connection of its own makes the drag source a separate client, so the loop below cannot
    // swallow events meant for the shared display.
    Display* display = XOpenDisplay(server_.Name().c_str());
    if (!display) return result;
    auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
    const Atom aware = atom("XdndAware"), enter = atom("XdndEnter"),
               position = atom("XdndPosition"), status = atom("XdndStatus"),
               drop = atom("XdndDrop"), finished = atom("XdndFinished"), leave = atom("XdndLeave"),
               selection = atom("XdndSelection"), copy = atom("XdndActionCopy"),
               uriList = atom("text/uri-list");
    const Window target = window.id;

    // A drop target says so, with the protocol version it speaks.
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(display, target, aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1) {
        // Xlib hands over format 32 items as longs, hence the Atom cast. The lower version wins: a
        // window that says 4 is spoken to in 4, one that says 6 in 5.
        version = std::min(5L, (long)*(const Atom*)data);
        result.target = true;
    }
    if (data) XFree(data);
    if (!result.target) {
        XCloseDisplay(display);
        return result;
    }

    // Never mapped; it serves as the address for the target's answers and as owner of the
    // selection.
    const Window source =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // Ownership comes before the first message, since the target can ask for the data only while
    // the selection has an owner.
    XSetSelectionOwner(display, selection, source, CurrentTime);
    // The version sits in the top byte; the low bit left at 0 says that the types are all listed
    // in the message itself.
    SendXdnd(display, target, enter, {(long)source, version << 24, (long)uriList, 0, 0});
    SendXdnd(
        display, target, position,
        {(long)source, 0, (long)((window.x + x) << 16 | (window.y + y)), CurrentTime, (long)copy});

    timeoutMs = Budget(timeoutMs);
    const auto start = Clock::now();
    bool dropped = false;
    while (!result.finished && !Expired(start, timeoutMs)) {
        // XNextEvent blocks on an empty queue, which would defeat the time-out, so it is called
        // only when an event is waiting.
        if (!XPending(display)) {
            SleepMs(5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Only the first status decides; later ones are skipped, so the drop is sent once.
        if (event.type == ClientMessage && event.xclient.message_type == status && !dropped) {
            result.accepted = (event.xclient.data.l[1] & 1) != 0;
            dropped = true;
            if (!result.accepted) {
                SendXdnd(display, target, leave, {(long)source, 0, 0, 0, 0});
                break;
            }
            SendXdnd(display, target, drop, {(long)source, 0, CurrentTime, 0, 0});
        } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
            result.finished = true;
            result.success = (event.xclient.data.l[1] & 1) != 0;
        } else if (event.type == SelectionRequest) {
            // May come at any point of the exchange, so it is answered independently of dropped.
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply = {};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // None tells the requestor that the conversion was refused, and stays so for every
            // type but text/uri-list.
            reply.xselection.property = None;
            if (request.target == uriList) {
                result.requested = true;
                // The data must be in the property before the notify goes out, because the
                // requestor reads it on that event.
                XChangeProperty(display, request.requestor, request.property, uriList, 8,
                                PropModeReplace, (const unsigned char*)list.data(),
                                (int)list.size());
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        }
    }
    // Reached after a finish, a refusal or a time-out alike; fields whose step never came keep
    // their false.
    XDestroyWindow(display, source);
    XCloseDisplay(display);
    return result;
}

}  // namespace e2e
