// menu.cpp -- the menu model: menus built from the resource templates, and their item states.
//
//  [x] LoadMenuA: a tree of popups and items from the flat template; a new copy at
//      every load (each window gets its own)
//  [x] CheckMenuItem, EnableMenuItem, GetMenuState by command (popups searched) or
//      by position; the previous state, or -1 for an item that is not there
//  [x] GetMenu: the window's menu bar
//  [x] a read accessor (FindMenu) for the overlay that draws the bar
//  [ ] drawing, WM_INITMENU and WM_COMMAND from a choice: the overlay's
//  [ ] menus made at run time (CreateMenu, AppendMenu), radio items, bitmaps
#include <map>

#include "platform/platform_local.h"

namespace platform {

namespace {

struct Menus {
    std::map<HMENU, Menu> byHandle;  // every menu bar and popup
};
Menus menus;

// Reads the items of one level from position pos; returns the position after them.
int ReadLevel(const MenuItemTemplate* items, int count, int pos, HMENU into) {
    while (pos < count) {
        const MenuItemTemplate& t = items[pos++];
        MenuItem item;
        item.flags = t.flags & ~(UINT)MF_END;
        item.id = t.id;
        item.text = t.text ? t.text : "";
        if (t.flags & MF_POPUP) {
            item.submenu = NewHandle();
            menus.byHandle[item.submenu].handle = item.submenu;
            pos = ReadLevel(items, count, pos, item.submenu);
        }
        menus.byHandle[into].items.push_back(item);
        if (t.flags & MF_END) break;
    }
    return pos;
}

Menu* Find(HMENU handle) {
    auto it = menus.byHandle.find(handle);
    return it == menus.byHandle.end() ? nullptr : &it->second;
}

// The item named by command (searching popups) or by position; null when absent.
MenuItem* FindItem(HMENU handle, UINT item, UINT flags) {
    Menu* menu = Find(handle);
    if (!menu) return nullptr;
    if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
    for (MenuItem& entry : menu->items) {
        if (!(entry.flags & MF_POPUP) && !(entry.flags & MF_SEPARATOR) && entry.id == item)
            return &entry;
        if (entry.submenu)
            if (MenuItem* found = FindItem(entry.submenu, item, MF_BYCOMMAND)) return found;
    }
    return nullptr;
}

}  // namespace

const Menu* FindMenu(HMENU menu) { return Find(menu); }

void DestroyMenuTree(HMENU handle) {
    Menu* menu = Find(handle);
    if (!menu) return;
    std::vector<HMENU> popups;
    for (const MenuItem& item : menu->items)
        if (item.submenu) popups.push_back(item.submenu);
    menus.byHandle.erase(handle);
    for (HMENU popup : popups) DestroyMenuTree(popup);
}

void ResetMenus() { menus = Menus(); }

}  // namespace platform

using namespace platform;

HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
    if (!name || !IS_INTRESOURCE(name)) return 0;
    UINT id = (UINT)(uintptr_t)name;
    for (int i = 0; i < programResources.menuCount; ++i) {
        const MenuResource& resource = programResources.menus[i];
        if (resource.id != id) continue;
        HMENU bar = NewHandle();
        menus.byHandle[bar].handle = bar;
        ReadLevel(resource.items, resource.count, 0, bar);
        return bar;
    }
    return 0;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = FindItem(menu, item, flags);
    if (!entry) return (DWORD)-1;
    DWORD previous = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~(UINT)MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = FindItem(menu, item, flags);
    if (!entry) return -1;
    const UINT states = MF_GRAYED | MF_DISABLED;
    BOOL previous = (BOOL)(entry->flags & states);
    entry->flags = (entry->flags & ~states) | (flags & states);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = FindItem(menu, item, flags);
    if (!entry) return (UINT)-1;
    const UINT reported = MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP;
    UINT state = entry->flags & reported;
    // A popup also reports its item count in the high byte.
    if (entry->submenu)
        if (const Menu* popup = FindMenu(entry->submenu))
            state |= (UINT)(popup->items.size() & 0xFF) << 8;
    return state;
}

HMENU GetMenu(HWND window) {
    Window* w = FindWindow(window);
    return w ? w->menu : 0;
}
