// drop.cpp -- the text/uri-list of a drop, read from SDL's X connection as the drag source
// hands it over, before SDL makes paths of it.
//
//  [x] the list whole and as offered: at the drop SDL asks for the XDND selection as a
//      text/uri-list and is told (SelectionNotify) the property it was put in; the layer sees
//      that X event as SDL queues it (SDL_SYSWMEVENT), before SDL reads the list, and takes
//      the property's text
//  [x] the property left empty once taken, so SDL makes no paths of it (it would keep only
//      the entries it can convert, and for a relative one reads the byte before it, past the
//      start of the buffer when it is the first) but still completes the drop and tells the
//      drag source it is done
//  [ ] other video drivers than X11: no list, SDL's paths alone
#include "platform/platform_local.h"

// X11 last: its macros (None, Success, ...) would clash with the layer's own names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

bool TakeDroppedUriList(const void* xEvent, unsigned int* sdlWindowId, std::string* list) {
    if (!xEvent) return false;
    const XSelectionEvent& notice = static_cast<const XEvent*>(xEvent)->xselection;
    if (notice.type != SelectionNotify || notice.property == None) return false;
    Display* display = notice.display;
    if (notice.selection != XInternAtom(display, "XdndSelection", True) ||
        notice.target != XInternAtom(display, "text/uri-list", True))
        return false;
    const platform::Window* window = FindWindowByXWindow(notice.requestor);
    if (!window) return false;
    const unsigned int id = window->sdlId;

    // In pieces of 4 MiB; offsets count 32-bit units.
    const long piece = 1L << 20;
    std::string text;
    for (long offset = 0;; offset += piece) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, notice.requestor, notice.property, offset, piece, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) != Success)
            return false;
        const bool bytes = format == 8;
        if (bytes && data) text.append(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        if (!bytes) return false;
        if (after == 0) break;
    }
    const unsigned char nothing = 0;
    XChangeProperty(display, notice.requestor, notice.property,
                    XInternAtom(display, "text/uri-list", False), 8, PropModeReplace, &nothing, 0);
    *sdlWindowId = id;
    *list = std::move(text);
    return true;
}

}  // namespace platform
