// state.cpp -- what the layer asks of SDL's own X connection, under SDL: which keys are
// down on the server, the colormap SDL makes for each window and leaves behind, and what
// the X events behind SDL's events say that SDL does not pass on.
//
//  [x] the keys down now (XQueryKeymap), on the connection of an SDL window or the last one
//      seen; nothing away from X11
//  [x] a window's own colormap (SDL creates one for its visual and does not free it with
//      the window), freed once the window is gone
//  [x] a window's X window id
//  [x] from SDL's system events (the X event, handed on before SDL handles it): the X window
//      a key event or a close request (WM_PROTOCOLS with WM_DELETE_WINDOW) went to, whether
//      a client sent it (send_event), the key code
//  [x] the screen's resolution: Xft.dpi from the server's resources (XResourceManagerString,
//      read when the connection opened), else the screen's size in pixels and millimetres
//  [x] an event sent to a window that went (BadWindow from SendEvent) is not fatal; every
//      other X error goes to the handler that was in place
//
// SDL hands over its connection and windows (XHandles) and the X events it took (XEventOf):
// nothing here asks SDL itself.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform_local.h"

// X11 last: its macros (None, Success, ...) would clash with the layer's own names.
#include <X11/Xlib.h>

namespace platform {

namespace {

struct X11 {
    Display* sdlDisplay = nullptr;  // SDL's connection, as its windows report it
    // The atoms of a close request, asked of the server of atomsOf once.
    Display* atomsOf = nullptr;
    Atom wmProtocols = 0, wmDeleteWindow = 0;
};
X11 x11;

XErrorHandler previousErrorHandler = nullptr;  // Xlib's own, which ends the process
// X_SendEvent, the core request's code (<X11/Xproto.h> declares a BOOL of its own).
constexpr unsigned char SEND_EVENT_REQUEST = 25;

// SDL sends events to its windows, some on a connection of its own (the wakeup of SDL's wait,
// sent as an event comes in during it): one sent to a window just before the layer destroys
// it can reach the server after the window has gone. Its BadWindow is read when SDL closes
// that connection at the end, and Xlib's handler would end the program there, past its last
// log line, with status 1.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == SEND_EVENT_REQUEST) return 0;
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

// The window's connection, which becomes the one last seen; null, or a window away from X11:
// the connection last seen.
Display* DisplayOf(const XHandles* window) {
    if (window && window->display) x11.sdlDisplay = static_cast<Display*>(window->display);
    return x11.sdlDisplay;
}

}  // namespace

double XftDpiFrom(const char* resources) {
    if (!resources) return 0.0;
    static const char NAME[] = "Xft.dpi:";
    for (const char* line = resources; *line;) {
        const char* end = std::strchr(line, '\n');
        const size_t length = end ? (size_t)(end - line) : std::strlen(line);
        if (std::strncmp(line, NAME, sizeof NAME - 1) == 0) {
            const std::string value(line + sizeof NAME - 1, length - (sizeof NAME - 1));
            char* rest = nullptr;
            const double dpi = std::strtod(value.c_str(), &rest);
            return rest != value.c_str() && dpi > 0.0 ? dpi : 0.0;
        }
        line += length + (end ? 1 : 0);
    }
    return 0.0;
}

double ScreenDpi(void* connection) {
    Display* display = static_cast<Display*>(connection);
    if (!display) return 0.0;
    const double xft = XftDpiFrom(XResourceManagerString(display));
    if (xft > 0.0) return xft;
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    return millimetres > 0 ? DisplayWidth(display, screen) * 25.4 / millimetres : 0.0;
}

bool QueryKeysDown(const XHandles* window, KeyMap* keys) {
    Display* display = DisplayOf(window);
    if (!display) return false;
    char map[32];
    XQueryKeymap(display, map);
    for (int i = 0; i < 32; ++i) keys->bits[i] = static_cast<unsigned char>(map[i]);
    return true;
}

void CatchXErrors() {
    if (!previousErrorHandler) previousErrorHandler = XSetErrorHandler(OnXError);
}

bool ReadXEvent(const void* xEvent, XEventFacts* facts) {
    if (!xEvent) return false;
    const XEvent& x = *static_cast<const XEvent*>(xEvent);
    *facts = XEventFacts();
    facts->window = x.xany.window;
    facts->synthetic = x.xany.send_event != 0;
    if (x.type == KeyPress || x.type == KeyRelease) {
        facts->kind = XEventFacts::KEY;
        facts->press = x.type == KeyPress;
        facts->keycode = x.xkey.keycode;
    } else if (x.type == ClientMessage && x.xclient.format == 32) {
        if (x11.atomsOf != x.xany.display) {
            x11.atomsOf = x.xany.display;
            x11.wmProtocols = XInternAtom(x11.atomsOf, "WM_PROTOCOLS", False);
            x11.wmDeleteWindow = XInternAtom(x11.atomsOf, "WM_DELETE_WINDOW", False);
        }
        if (x.xclient.message_type == x11.wmProtocols &&
            (Atom)x.xclient.data.l[0] == x11.wmDeleteWindow)
            facts->kind = XEventFacts::CLOSE_REQUEST;
    }
    return true;
}

unsigned long WindowColormap(const XHandles& window) {
    Display* display = DisplayOf(&window);
    if (!display || !window.window) return 0;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window.window, &attributes)) return 0;
    Screen* screen = attributes.screen;
    if (!attributes.colormap || (screen && attributes.colormap == DefaultColormapOfScreen(screen)))
        return 0;
    return attributes.colormap;
}

void FreeColormap(unsigned long colormap) {
    if (!colormap || !x11.sdlDisplay) return;
    XFreeColormap(x11.sdlDisplay, colormap);
    XFlush(x11.sdlDisplay);
}

void ForgetX11State() { x11 = X11(); }

}  // namespace platform
