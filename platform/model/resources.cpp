// resources.cpp -- the program's resources (res/) looked up by number.
//
//  [x] LoadStringA: the string, cut to the buffer (always terminated); its length
//  [x] LoadIconA: one handle per icon resource, the same on every load
//  [x] LoadCursorA: the system arrow (IDC_ARROW); the program has no cursors of its own
//  [x] LoadAcceleratorsA: one handle per table, over the table itself
//  [x] dialog templates by number, for DialogBoxParamA
//  [ ] resources named by string, system icons, language variants: not found (0)
#include <cstring>
#include <map>

#include "platform/platform_local.h"

namespace platform {

namespace {

const UINT CURSOR_ARROW_ID = 32512;  // IDC_ARROW's number

// The handles issued so far, one for each resource loaded.
struct Loaded {
    std::map<UINT, HICON> iconHandles;  // resource number -> handle
    std::map<HICON, const IconResource*> icons;
    std::map<HACCEL, const AcceleratorResource*> accelerators;
    std::map<UINT, HACCEL> acceleratorHandles;
    HCURSOR arrowCursor = 0;
};
Loaded loaded;

bool ResourceNumber(LPCSTR name, UINT* id) {
    if (!name || !IS_INTRESOURCE(name)) return false;
    *id = (UINT)(uintptr_t)name;
    return true;
}

}  // namespace

const IconResource* FindIcon(HICON icon) {
    auto it = loaded.icons.find(icon);
    return it == loaded.icons.end() ? nullptr : it->second;
}

const IconImage* FindIconImage(HICON icon, int size) {
    const IconResource* resource = FindIcon(icon);
    if (!resource || resource->count <= 0) return nullptr;
    const IconImage* best = &resource->images[0];
    for (int i = 1; i < resource->count; ++i) {
        const IconImage* image = &resource->images[i];
        int d = image->width > size ? image->width - size : size - image->width;
        int bestD = best->width > size ? best->width - size : size - best->width;
        if (d < bestD) best = image;
    }
    return best;
}

const AcceleratorResource* FindAcceleratorTable(HACCEL table) {
    auto it = loaded.accelerators.find(table);
    return it == loaded.accelerators.end() ? nullptr : it->second;
}

const DialogTemplate* FindDialogTemplate(LPCSTR name) {
    UINT id;
    if (!ResourceNumber(name, &id)) return nullptr;
    for (int i = 0; i < programResources.dialogCount; ++i)
        if (programResources.dialogs[i].id == id) return &programResources.dialogs[i];
    return nullptr;
}

void ResetResources() { loaded = Loaded(); }

}  // namespace platform

using namespace platform;

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    buffer[0] = 0;
    for (int i = 0; i < programResources.stringCount; ++i) {
        const StringResource& s = programResources.strings[i];
        if (s.id != id) continue;
        int n = (int)strnlen(s.text, (size_t)bufferSize - 1);
        memcpy(buffer, s.text, (size_t)n);
        buffer[n] = 0;
        return n;
    }
    return 0;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    UINT id;
    if (!instance || !ResourceNumber(name, &id)) return 0;
    auto known = loaded.iconHandles.find(id);
    if (known != loaded.iconHandles.end()) return known->second;
    for (int i = 0; i < programResources.iconCount; ++i) {
        const IconResource& icon = programResources.icons[i];
        if (icon.id != id) continue;
        HICON handle = NewHandle();
        loaded.iconHandles[id] = handle;
        loaded.icons[handle] = &icon;
        return handle;
    }
    return 0;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    UINT id;
    if (instance || !ResourceNumber(name, &id) || id != CURSOR_ARROW_ID) return 0;
    if (!loaded.arrowCursor) loaded.arrowCursor = NewHandle();
    return loaded.arrowCursor;
}

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR name) {
    UINT id;
    if (!ResourceNumber(name, &id)) return 0;
    auto known = loaded.acceleratorHandles.find(id);
    if (known != loaded.acceleratorHandles.end()) return known->second;
    for (int i = 0; i < programResources.acceleratorCount; ++i) {
        const AcceleratorResource& table = programResources.accelerators[i];
        if (table.id != id) continue;
        HACCEL handle = NewHandle();
        loaded.acceleratorHandles[id] = handle;
        loaded.accelerators[handle] = &table;
        return handle;
    }
    return 0;
}
