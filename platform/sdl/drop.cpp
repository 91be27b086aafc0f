// drop.cpp -- files dropped on a window, as SDL's drop events bring them, into the drop
// records of model/drop.cpp (WM_DROPFILES).
//
//  [x] a window is SDL's drop target (its XDND target on X11) only while a window accepts
//      files (SDL has one switch for all)
//  [x] the entries as the drag source offered them: on X11 the layer takes the drop's
//      text/uri-list itself (x11/drop.cpp), since SDL keeps only the entries it can make
//      paths of and makes a relative one into the byte before it; elsewhere SDL's paths
//  [x] one drop a complete drop (SDL_DROPCOMPLETE), with every entry in it
//  [ ] no drop position; text dropped (not files) is ignored
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/platform_local.h"

namespace platform {

namespace {

using Entries = std::vector<DropEntry>;

struct DropEvents {
    std::map<unsigned int, std::vector<std::string>> pending;  // SDL's paths, by SDL window id
    // The lists read from the X server, by SDL window id: the one of the drop SDL is reading
    // now, then one for each drop SDL completed (none where it read no list), in the order of
    // their completions.
    std::map<unsigned int, Entries> offered;
    std::map<unsigned int, std::deque<std::optional<Entries>>> completed;
    bool watching = false;  // WatchDropEvents is SDL's event watch
};
DropEvents dropEvents;

void Complete(unsigned int windowId) {
    std::optional<Entries> listed;
    if (auto it = dropEvents.completed.find(windowId); it != dropEvents.completed.end()) {
        if (!it->second.empty()) {
            listed = std::move(it->second.front());
            it->second.pop_front();
        }
        if (it->second.empty()) dropEvents.completed.erase(it);
    }
    Entries entries;
    if (auto it = dropEvents.pending.find(windowId); it != dropEvents.pending.end()) {
        if (!listed)
            for (const std::string& path : it->second) entries.push_back(EntryFromPath(path));
        dropEvents.pending.erase(it);
    }
    if (listed) entries = std::move(*listed);
    PostDrop(FindWindowBySdlId(windowId), std::move(entries));
}

// Called by SDL as it queues each event, so in step with its reading of the drop: the list
// comes with the X event that brings it, before SDL completes that drop, and each completion
// takes the list read for it.
int WatchDropEvents(void*, SDL_Event* event) {
    unsigned int windowId = 0;
    std::string list;
    if (TakeDroppedUriList(XEventOf(*event), &windowId, &list)) {
        Entries& entries = dropEvents.offered[windowId];
        entries.clear();
        for (const std::string& uri : UriListEntries(list)) entries.push_back(EntryFromUri(uri));
    } else if (event->type == SDL_DROPCOMPLETE) {
        auto it = dropEvents.offered.find(event->drop.windowID);
        std::optional<Entries> listed;
        if (it != dropEvents.offered.end()) {
            listed = std::move(it->second);
            dropEvents.offered.erase(it);
        }
        dropEvents.completed[event->drop.windowID].push_back(std::move(listed));
    }
    return 1;
}

}  // namespace

// SDL makes every window a drop target while file drops are enabled: on while any window
// accepts them. The lists arrive with SDL's system events, which the layer has on for the
// whole run (layer.cpp).
void UpdateDropTargets() {
    bool any = false;
    for (Window* window : AllWindows()) any = any || window->acceptsFiles;
    if (any && !dropEvents.watching) SDL_AddEventWatch(WatchDropEvents, nullptr);
    dropEvents.watching = dropEvents.watching || any;
    SDL_EventState(SDL_DROPFILE, any ? SDL_ENABLE : SDL_DISABLE);
}

bool TranslateDropEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_DROPBEGIN: dropEvents.pending[event.drop.windowID].clear(); return true;
    case SDL_DROPFILE:
        if (event.drop.file) {
            dropEvents.pending[event.drop.windowID].push_back(event.drop.file);
            SDL_free(event.drop.file);
        }
        return true;
    case SDL_DROPTEXT: SDL_free(event.drop.file); return true;
    case SDL_DROPCOMPLETE: Complete(event.drop.windowID); return true;
    default: return false;
    }
}

void ResetDropEvents() {
    if (dropEvents.watching) SDL_DelEventWatch(WatchDropEvents, nullptr);
    dropEvents = DropEvents();
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
}

}  // namespace platform
