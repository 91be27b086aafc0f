// drop.cpp -- files dropped on a window: DragAcceptFiles, WM_DROPFILES and its HDROP.
//
//  [x] DragAcceptFiles: a window is a drop target (SDL's XDND target on X11) only while it
//      accepts files; at start no window is one, so a drag over it shows it takes nothing
//  [x] one WM_DROPFILES a drop, posted when the drop is complete, with every file in it;
//      a drop on a window that does not accept files is dropped
//  [x] DragQueryFileA: the count, or a path and its length; DragFinish frees the paths
//  [ ] DragQueryPoint: SDL gives no drop position; text dropped (not files) is ignored
#include <SDL.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/platform_local.h"

namespace platform {

namespace {

std::map<unsigned int, std::vector<std::string>> pending;  // by SDL window id, under way
std::map<HDROP, std::vector<std::string>> drops;           // posted, until DragFinish

void Complete(unsigned int windowId) {
    auto it = pending.find(windowId);
    if (it == pending.end()) return;
    std::vector<std::string> files = std::move(it->second);
    pending.erase(it);
    Window* window = FindWindowBySdlId(windowId);
    if (!window || !window->acceptsFiles || files.empty()) return;
    const HDROP drop = NewHandle();
    drops[drop] = std::move(files);
    PostInputMessage(window->handle, WM_DROPFILES, (WPARAM)drop, 0);
}

}  // namespace

// SDL makes every window a drop target while file drops are enabled: on while any window
// accepts them.
void UpdateDropTargets() {
    bool any = false;
    for (Window* window : AllWindows()) any = any || window->acceptsFiles;
    SDL_EventState(SDL_DROPFILE, any ? SDL_ENABLE : SDL_DISABLE);
}

bool TranslateDropEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_DROPBEGIN: pending[event.drop.windowID].clear(); return true;
    case SDL_DROPFILE:
        if (event.drop.file) {
            pending[event.drop.windowID].push_back(event.drop.file);
            SDL_free(event.drop.file);
        }
        return true;
    case SDL_DROPTEXT: SDL_free(event.drop.file); return true;
    case SDL_DROPCOMPLETE: Complete(event.drop.windowID); return true;
    default: return false;
    }
}

void ResetDrops() {
    pending.clear();
    drops.clear();
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
}

}  // namespace platform

using namespace platform;

void DragAcceptFiles(HWND handle, BOOL accept) {
    Window* window = FindWindow(handle);
    if (!window) return;
    window->acceptsFiles = accept != FALSE;
    UpdateDropTargets();
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    auto it = drops.find(drop);
    if (it == drops.end()) return 0;
    const std::vector<std::string>& files = it->second;
    if (index == 0xFFFFFFFFu) return (UINT)files.size();
    if (index >= files.size()) return 0;
    const std::string& path = files[index];
    if (buffer && size > 0) {
        const size_t n = path.size() < size - 1 ? path.size() : size - 1;
        std::memcpy(buffer, path.data(), n);
        buffer[n] = '\0';
    }
    return (UINT)path.size();
}

void DragFinish(HDROP drop) { drops.erase(drop); }
