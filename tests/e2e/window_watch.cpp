// window_watch.cpp -- the program's windows on the server: found by title, their geometry,
// icon, pixels and cursor, the waits on them, and the watch on every window and title.
#include "tests/e2e/window_watch.h"

#include <poll.h>

#include <cstring>

#include "tests/e2e/harness_local.h"
#include "tests/e2e/program.h"
#include "tests/support/png.h"

// X11 last: its macros (None, Bool, Status) would clash with GoogleTest's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/record.h>

namespace e2e {

namespace {

// Looks at the program's windows from outside, through X connections of the harness. Program's
// members query the server for titles, geometry, icon, pixels and cursor, and its waits repeat
// such a query until it holds, the time runs out or the program ends. WindowWatch gathers a
// history instead: events on display_ tell of windows created, mapped and destroyed, while record_
// brings copies of the title requests, which TitleRecorder appends to recorded_. Titles answers
// from those copies first and from the titles read at events otherwise.
std::string WindowTitle(Display* display, Window window) {
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // A missing property, or one of another type than UTF8_STRING, leaves the title empty, and
    // WM_NAME is read next. The 1024 counts 32-bit units, so at most 4096 bytes come back.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign((const char*)data, count);
        XFree(data);
        if (!title.empty()) return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// The result says whether the window is viewable, not whether out was filled: an unmapped window
// gives false with its fields set. Refresh relies on that; WaitForWindow passes such a window
// over.
bool Geometry(Display* display, Window window, TopWindow* out) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    Window child;
    int x = 0, y = 0;
    // Translates the window's inner origin to root coordinates; the attributes' own x and y are
    // relative to the parent and leave the border out.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    out->id = window;
    out->x = x;
    out->y = y;
    out->width = attributes.width;
    out->height = attributes.height;
    out->title = WindowTitle(display, window);
    return attributes.map_state == IsViewable;
}

}  // namespace

// ---------------------------------------------------------------------------
// Image
// ---------------------------------------------------------------------------

uint32_t Image::Pixel(int x, int y) const {
    // Outside the picture the answer is 0, the same as for a black pixel, so a caller may probe
    // past an edge but cannot tell the two apart.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Three bytes a pixel, row after row: at width 600, pixel (2, 1) starts at byte (600 + 2) * 3
    // = 1806.
    const uint8_t* p = &rgb[((size_t)y * width + x) * 3];
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

bool Image::WritePng(const std::string& path) const {
    return png_io::WritePng(path, width, height, rgb.data(), png_io::Effort::Fastest);
}

// ---------------------------------------------------------------------------
// Program's windows
// ---------------------------------------------------------------------------

TopWindow Program::WaitForWindow(const std::string& titlePrefix, int timeoutMs) {
    Display* display = server_.display();
    timeoutMs = Budget(timeoutMs);
    auto start = Clock::now();
    // The first pass is made even with no time left, but not once the program has ended; the
    // caller then gets a window that tests false.
    for (bool first = true; (first || !Expired(start, timeoutMs)) && Running(); first = false) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        XSync(display, False);
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                TopWindow window;
                // Only viewable windows match, and a prefix is enough, so "Relievo" also finds
                // "Relievo [60 fps]". XQueryTree lists children from the bottom of the stack up:
                // of several matches the lowest is returned.
                if (Geometry(display, children[i], &window) &&
                    window.title.compare(0, titlePrefix.size(), titlePrefix) == 0) {
                    XFree(children);
                    return window;
                }
            }
            if (children) XFree(children);
        }
        SleepMs(20);
    }
    return TopWindow();
}

// Geometry's result is ignored on purpose, so an unmapped window still comes back with title and
// place. If its queries fail, the id stays 0 and the result tests false.
TopWindow Program::Refresh(const TopWindow& window) const {
    TopWindow now;
    XSync(server_.display(), False);
    Geometry(server_.display(), window.id, &now);
    return now;
}

bool Program::IconSize(const TopWindow& window, int* width, int* height) const {
    Display* display = server_.display();
    Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // Reads just the first two items, the width and height that lead the icon's data; the pixels
    // stay on the server.
    if (XGetWindowProperty(display, window.id, icon, 0, 2, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success ||
        !data)
        return false;
    // A shorter property or one of another format is refused, and width and height are then left
    // as the caller had them.
    bool found = format == 32 && count == 2;
    if (found) {
        const long* values = (const long*)data;  // 32-bit items travel as longs
        *width = (int)values[0];
        *height = (int)values[1];
    }
    XFree(data);
    return found;
}

Image Program::Screenshot(const TopWindow& window) const {
    Image image;
    Display* display = server_.display();
    TopWindow now = Refresh(window);
    // The size has to be the present one: XGetImage fails for a rectangle that reaches outside the
    // window. On failure the caller gets an empty 0 by 0 picture.
    XImage* x = XGetImage(display, window.id, 0, 0, (unsigned)now.width, (unsigned)now.height,
                          AllPlanes, ZPixmap);
    if (!x) return image;
    image.width = now.width;
    image.height = now.height;
    image.rgb.resize((size_t)image.width * image.height * 3);
    // Scales a channel of any width to 0..255. Mask 0xF800 gives shift 11 and max 31, so 31
    // becomes 255 and 16 becomes 16 * 255 / 31 = 131. An empty mask returns early, as the search
    // for its lowest bit would not end.
    auto channel = [](unsigned long pixel, unsigned long mask) -> uint8_t {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        unsigned long max = mask >> shift;
        return (uint8_t)(((pixel & mask) >> shift) * 255 / max);
    };
    for (int yy = 0; yy < image.height; ++yy)
        for (int xx = 0; xx < image.width; ++xx) {
            // XGetPixel deals with the image's byte order and row padding, so the masks can be
            // applied to its result directly.
            unsigned long pixel = XGetPixel(x, xx, yy);
            uint8_t* p = &image.rgb[((size_t)yy * image.width + xx) * 3];
            p[0] = channel(pixel, x->red_mask);
            p[1] = channel(pixel, x->green_mask);
            p[2] = channel(pixel, x->blue_mask);
        }
    XDestroyImage(x);
    return image;
}

// Returns the last shot whether done accepted it or not, so callers have to test the picture
// again. Each shot taken is put to done, the last one too.
Image Program::WaitForScreen(const TopWindow& window, const std::function<bool(const Image&)>& done,
                             int timeoutMs) {
    timeoutMs = Budget(timeoutMs);
    auto start = Clock::now();
    Image shot = Screenshot(window);
    while (!done(shot) && !Expired(start, timeoutMs) && Running()) {
        SleepMs(20);
        shot = Screenshot(window);
    }
    return shot;
}

bool Program::WaitForFrame(const TopWindow& window, int timeoutMs) {
    timeoutMs = Budget(timeoutMs);
    // A new frame is known only by its pixels differing from this shot. A program that draws the
    // same picture again runs into the time-out and gives false.
    const Image first = Screenshot(window);
    auto start = Clock::now();
    while (!Expired(start, timeoutMs) && Running()) {
        SleepMs(10);
        if (Screenshot(window).rgb != first.rgb) return true;
    }
    return false;
}

bool Program::CursorVisible() const {
    XSync(server_.display(), False);
    XFixesCursorImage* cursor = XFixesGetCursorImage(server_.display());
    // Visible means that some pixel has a non-zero alpha; a cursor made wholly of transparent
    // pixels counts as hidden.
    if (!cursor) return false;
    bool visible = false;
    for (int i = 0; i < cursor->width * cursor->height && !visible; ++i)
        visible = (cursor->pixels[i] >> 24) != 0;  // ARGB, one pixel a long
    XFree(cursor);
    return visible;
}

// ---------------------------------------------------------------------------
// WindowWatch
// ---------------------------------------------------------------------------

constexpr unsigned char kChangeProperty = 18;  // the core request's major opcode

// Takes the server's copy of each property change request that sets a title.
struct TitleRecorder {
    // Called on the watch's own thread while record_ is being read, as in Poll and CatchUp, so the
    // watch's members need no lock.
    static void Intercept(XPointer closure, XRecordInterceptData* data) {
        auto* watch = reinterpret_cast<WindowWatch*>(closure);
        // ChangeProperty: type, mode, length, window, property, type, format, 3 pad bytes,
        // length of the data in format units, then the data.
        const unsigned char* request = data->data;
        // data_len counts 4-byte units. Setting the title "Relievo" takes 24 bytes and 7 of text
        // padded to 8: data_len is 8 and size 32.
        const size_t size = (size_t)data->data_len * 4;
        // The size is tested before the request's bytes are read. Appended or prepended text is
        // passed over, since it would not be the whole title.
        if (data->category == XRecordFromClient && size >= 24 && request[0] == kChangeProperty &&
            request[1] == PropModeReplace && request[16] == 8) {
            uint32_t window, property, units;
            memcpy(&window, request + 4, 4);
            memcpy(&property, request + 8, 4);
            memcpy(&units, request + 20, 4);
            // Marks are counted, their value unread; CatchUp compares the count with the number it
            // has sent.
            if (property == watch->mark_) ++watch->marksSeen_;
            // With format 8 a unit is a byte, so units is the text's length without padding. It is
            // held against size to keep the copy within the record.
            if ((property == watch->netName_ || property == watch->name_) &&
                24 + (size_t)units <= size)
                watch->recorded_.push_back(
                    {window, property, std::string((const char*)request + 24, units)});
        }
        // The callback owns the record, whatever its category, and has to free it.
        XRecordFreeData(data);
    }
};

WindowWatch::WindowWatch(XServer& server) {
    display_ = XOpenDisplay(server.Name().c_str());
    if (!display_) return;
    // Reports the creation, mapping, unmapping and destruction of the root's children, from which
    // Poll builds windows_.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    netName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    name_ = XA_WM_NAME;
    mark_ = XInternAtom(display_, "RELIEVO_E2E_WATCH_MARK", False);
    int major = 0, minor = 0;
    if (XRecordQueryVersion(display_, &major, &minor)) {
        XRecordRange* range = XRecordAllocRange();
        // All clients are recorded, this connection included; CatchUp needs that to see its own
        // mark come back.
        XRecordClientSpec clients = XRecordAllClients;
        if (range) {
            range->core_requests.first = kChangeProperty;
            range->core_requests.last = kChangeProperty;
            context_ = XRecordCreateContext(display_, 0, &clients, 1, &range, 1);
            XFree(range);
        }
        // The context has to exist on the server before another connection enables it; without
        // this the request to create it could still be waiting in display_'s buffer.
        XSync(display_, False);
        // An enabled context keeps its connection busy with recorded data, so it gets one of its
        // own and display_ stays free for queries and control.
        record_ = context_ ? XOpenDisplay(server.Name().c_str()) : nullptr;
        if (record_ && !XRecordEnableContextAsync(record_, context_, TitleRecorder::Intercept,
                                                  reinterpret_cast<XPointer>(this))) {
            XCloseDisplay(record_);
            record_ = nullptr;
        }
    }
    // Makes sure the server has taken the event selection before the constructor returns, so
    // windows created afterwards are reported.
    XSync(display_, False);
}

WindowWatch::~WindowWatch() {
    if (record_) {
        // Disabled through display_, as record_ is taken up by the data. The context is freed over
        // display_ too, which is why that connection closes last.
        XRecordDisableContext(display_, context_);
        XSync(display_, False);
        XCloseDisplay(record_);
    }
    if (context_) XRecordFreeContext(display_, context_);
    if (display_) XCloseDisplay(display_);
}

// The pointer holds only until windows_ grows, so Poll looks it up anew for each event.
WindowWatch::Watched* WindowWatch::Find(unsigned long id) {
    for (Watched& window : windows_)
        if (window.id == id) return &window;
    return nullptr;
}

void WindowWatch::NoteTitle(Watched& window) {
    // Reads the title as it is now, not as it was at the event: after two quick changes both
    // events may read the second title, and the repeat is dropped.
    std::string title = WindowTitle(display_, window.id);
    if (!title.empty() && (window.titles.empty() || window.titles.back() != title))
        window.titles.push_back(title);
}

void WindowWatch::Poll() {
    if (!display_) return;
    if (record_) XRecordProcessReplies(record_);
    // XNextEvent would block on an empty queue, so it is called only while XPending reports
    // something.
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        Watched* window = nullptr;
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent != DefaultRootWindow(display_)) break;
            // From here on every change of its title is an event; the title it was
            // given at its creation is read at once.
            XSelectInput(display_, event.xcreatewindow.window, PropertyChangeMask);
            // The entry starts unmapped until a MapNotify. Property events are already selected
            // when NoteTitle reads, so a title set in between still brings an event.
            windows_.push_back({event.xcreatewindow.window, false, false, {}});
            NoteTitle(windows_.back());
            break;
        case MapNotify:
            if ((window = Find(event.xmap.window))) window->mapped = true;
            break;
        case UnmapNotify:
            if ((window = Find(event.xunmap.window))) window->mapped = false;
            break;
        case DestroyNotify:
            // The entry is kept and only marked, so Titles can still answer for a window that is
            // gone.
            if ((window = Find(event.xdestroywindow.window))) window->destroyed = true;
            break;
        case PropertyNotify:
            if ((window = Find(event.xproperty.window)) && !window->destroyed) NoteTitle(*window);
            break;
        default: break;
        }
    }
}

unsigned long WindowWatch::WaitForMapped(unsigned long except, int timeoutMs) {
    timeoutMs = Budget(timeoutMs);
    auto start = Clock::now();
    for (;;) {
        Poll();
        // windows_ is in order of creation, so the earliest created match is returned, not the
        // latest mapped.
        for (const Watched& window : windows_)
            if (window.mapped && !window.destroyed && window.id != except) return window.id;
        if (Expired(start, timeoutMs)) return 0;
        SleepMs(1);
    }
}

bool WindowWatch::CatchUp(int timeoutMs) {
    if (!record_) return false;
    // The server records requests in the order it carries them out, but hands the records
    // over when it flushes: a request of ours, recorded like the program's, marks the point
    // up to which everything has been seen once its own record arrives.
    const unsigned long mark = ++marksSent_;
    // Format 8 and PropModeReplace are what Intercept lets through; a mark sent otherwise would
    // not be counted.
    XChangeProperty(display_, DefaultRootWindow(display_), mark_, XA_INTEGER, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&mark), sizeof mark);
    XSync(display_, False);
    auto start = Clock::now();
    // The third call waits for a count of 3, so a late mark of an earlier call cannot end it too
    // soon.
    while (marksSeen_ < mark && !Expired(start, timeoutMs)) {
        pollfd p = {ConnectionNumber(record_), POLLIN, 0};
        // Waits up to 10 ms for data. The replies are processed even if none came, as Xlib may
        // already hold some it has read.
        poll(&p, 1, 10);
        XRecordProcessReplies(record_);
    }
    return marksSeen_ >= mark;
}

std::vector<std::string> WindowWatch::Titles(unsigned long window) {
    Poll();
    EXPECT_TRUE(!record_ || CatchUp()) << "the server's records of the titles did not come";
    // The recorded titles, by _NET_WM_NAME where the program set that, else by WM_NAME.
    for (unsigned long property : {netName_, name_}) {
        // Only one property's titles are used, or a program setting both would have each title
        // twice. Repeats in a row are folded: A, A, B, A gives A, B, A.
        std::vector<std::string> titles;
        for (const Recorded& r : recorded_)
            if (r.window == window && r.property == property && !r.title.empty() &&
                (titles.empty() || titles.back() != r.title))
                titles.push_back(r.title);
        if (!titles.empty()) return titles;
    }
    // Reached without RECORD or when no title was recorded for this window; an id the watch has
    // not seen gives an empty list.
    for (const Watched& watched : windows_)
        if (watched.id == window) return watched.titles;
    return {};
}

}  // namespace e2e
