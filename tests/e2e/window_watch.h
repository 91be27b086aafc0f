// window_watch.h -- the program's windows as the harness sees them on the server: a top-level
// window's place and title, its pixels (Image), and a watch on every window mapped and every
// title set (WindowWatch). Program's members that find its windows, read their geometry,
// icon and cursor, and take and await screenshots are declared in program.h and defined in
// window_watch.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/server.h"
#include "tests/e2e/waits.h"

namespace e2e {

// An RGB picture, 8 bits a channel, rows top-down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3

    uint32_t Pixel(int x, int y) const;  // 0xRRGGBB
    // A PNG file, written fast (tests/support/png.h); false on a write error.
    bool WritePng(const std::string& path) const;
};

// A top-level window of the program, with its place relative to the root.
struct TopWindow {
    unsigned long id = 0;  // the X window; 0 when none was found
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    explicit operator bool() const { return id != 0; }
};

// Watches, on a connection of its own, the top-level windows created from the moment it is
// made: when each is mapped and destroyed, and every title it takes, in order. The titles are
// the requests that set them, recorded by the server (RECORD) as they arrive, so none is
// missed however soon the next one follows; without RECORD they are read when their change
// is seen, which can miss one that another replaced at once. Poll (or WaitForMapped, which
// polls every millisecond) takes what has arrived.
class WindowWatch {
public:
    explicit WindowWatch(XServer& server);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Takes the events that have arrived.
    void Poll();
    // A window created since the watch began, mapped now, other than except; 0 when none
    // came within the time-out.
    unsigned long WaitForMapped(unsigned long except = 0, int timeoutMs = kDefaultTimeoutMs);
    // The titles the window has had, first to last (none that was empty), up to now.
    std::vector<std::string> Titles(unsigned long window);

private:
    struct Watched {
        unsigned long id;
        bool mapped;
        bool destroyed;
        std::vector<std::string> titles;
    };
    // A title as a request set it: the window, the property (_NET_WM_NAME or WM_NAME), the text.
    struct Recorded {
        unsigned long window;
        unsigned long property;
        std::string title;
    };
    friend struct TitleRecorder;
    Watched* Find(unsigned long id);
    void NoteTitle(Watched& window);
    // Takes every record of the requests the server has carried out so far; false when
    // they do not all come within the time-out.
    bool CatchUp(int timeoutMs = kDefaultTimeoutMs);

    Display* display_ = nullptr;
    Display* record_ = nullptr;  // the RECORD data connection; null without RECORD
    unsigned long context_ = 0;
    unsigned long netName_ = 0, name_ = 0;  // the two title properties' atoms
    unsigned long mark_ = 0;                // the property CatchUp sets on the root window
    unsigned long marksSent_ = 0, marksSeen_ = 0;
    std::vector<Watched> windows_;
    std::vector<Recorded> recorded_;
};

}  // namespace e2e
