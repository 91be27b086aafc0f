// resources.h -- the shapes of the program's resource tables, which the layer
// looks up by number (LoadStringA, LoadMenuA, LoadAcceleratorsA, LoadIconA,
// DialogBoxParamA). The tables themselves live in res/.
#pragma once

#include "platform/win32.h"

struct StringResource {
    UINT id;
    const char* text;
};

// A menu is a flat list read in order: an item with MF_POPUP opens a popup
// whose items follow it; an item with MF_END is the last one of its popup
// (or, at the top level, of the bar). Separators carry MF_SEPARATOR and no text.
struct MenuItemTemplate {
    UINT flags;        // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_END
    UINT id;           // command identifier; 0 for popups and separators
    const char* text;  // "&" marks the mnemonic; "\t" would separate a shortcut text
};

struct MenuResource {
    UINT id;
    const MenuItemTemplate* items;
    int count;
};

struct AcceleratorResource {
    UINT id;
    const ACCEL* entries;
    int count;
};

// Dialog geometry is in dialog units; the layer converts with the dialog
// font's average character width and height.
struct DialogControlTemplate {
    const char* controlClass;  // "STATIC" or "BUTTON"
    const char* text;          // the text; for SS_ICON, unused (see iconId)
    int id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    UINT iconId;  // SS_ICON: the icon resource shown
};

struct DialogTemplate {
    UINT id;
    DWORD style;
    short x, y, cx, cy;
    const char* caption;
    const char* fontName;
    WORD pointSize;
    const DialogControlTemplate* controls;
    int controlCount;
};

// One image of an icon: 16 colours, one palette index a pixel, rows top-down;
// mask 1 means transparent.
struct IconImage {
    int width;
    int height;
    const uint32_t* palette;  // 16 entries, 0x00RRGGBB
    const uint8_t* pixels;    // width * height indices 0..15
    const uint8_t* mask;      // width * height, 1 = transparent
};

struct IconResource {
    UINT id;
    const IconImage* images;
    int count;
};

struct ResourceModule {
    const StringResource* strings;
    int stringCount;
    const MenuResource* menus;
    int menuCount;
    const AcceleratorResource* accelerators;
    int acceleratorCount;
    const DialogTemplate* dialogs;
    int dialogCount;
    const IconResource* icons;
    int iconCount;
};

// The program's resources, defined in res/resources.cpp.
extern const ResourceModule programResources;
