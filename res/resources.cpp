// resources.cpp -- the program's resource tables: strings, the main menu, the
// accelerators, the About box and the icons, looked up by number by the layer.
#include "platform/resources.h"

#include "res/icons.h"
#include "res/resource.h"

namespace {

template <typename T, int N>
constexpr int Count(const T (&)[N]) {
    return N;
}

const StringResource strings[] = {
    {IDS_APP_TITLE, "Relievo"},  // the initial caption
    {IDC_BUMP, "Tessel"},        // the window class name
};

// Popups are followed by their items; MF_END closes a popup and, on "&Help",
// the bar. The accelerators' shortcut texts are added from the table below;
// "View" (the workbench's, between Bump and Help) names its shortcut in its
// item's text after the tab.
const MenuItemTemplate mainMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, ID_FILE_FULLSCREEN, "&Fullscreen"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, IDM_EXIT, "E&xit"},
    {MF_POPUP, 0, "&Bump"},
    {MF_STRING, ID_BUMP_HEIGHTMAP, "Only Height&Map"},
    {MF_STRING, ID_BUMP_BASETEXTURE, "Only Base &Texture"},
    {MF_STRING | MF_CHECKED, ID_BUMP_ALL, "&All"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, ID_BUMP_MULTITEXTURE, "&Use Multitexture"},
    {MF_POPUP, 0, "&View"},
    {MF_STRING | MF_END, ID_VIEW_WORKBENCH, "Workbench\tF2"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_STRING | MF_END, IDM_ABOUT, "&About ..."},
};

const MenuResource menus[] = {
    {IDC_BUMP, mainMenuItems, Count(mainMenuItems)},
};

// Alt+/ and Alt+? are characters (the same key, with and without Shift);
// Escape is a virtual key. F2, the View menu's workbench item, follows the first
// three: the shortcut of a menu command is an accelerator, as theirs are.
const ACCEL mainAccelerators[] = {
    {FALT | FNOINVERT, '/', IDM_ABOUT},
    {FALT | FNOINVERT, '?', IDM_ABOUT},
    {FVIRTKEY | FNOINVERT, VK_ESCAPE, ID_FILE_FULLSCREEN},
    {FVIRTKEY | FNOINVERT, VK_F2, ID_VIEW_WORKBENCH},
};

const AcceleratorResource accelerators[] = {
    {IDC_BUMP, mainAccelerators, Count(mainAccelerators)},
};

// The About box's controls by kind, each a visible child: static texts are left-aligned, the
// button is the default one and the only tab stop.
constexpr DWORD DIALOG_CONTROL_STYLE = WS_CHILD | WS_VISIBLE;
constexpr DWORD DIALOG_TEXT_STYLE = DIALOG_CONTROL_STYLE | SS_LEFT;
constexpr DWORD DIALOG_ICON_STYLE = DIALOG_CONTROL_STYLE | SS_ICON | SS_SUNKEN | SS_REALSIZEIMAGE;
constexpr DWORD DIALOG_BUTTON_STYLE = DIALOG_CONTROL_STYLE | BS_DEFPUSHBUTTON | WS_TABSTOP;

const char ABOUT_NOTE[] =
    "Note: Multitexturing will only be available if the driver also supports "
    "EXT_texture_env_combine";

// In template order: class, text, id, style, extended style, x, y, width, height (dialog
// units), icon.
const DialogControlTemplate aboutControls[] = {
    {"STATIC", "", IDC_ABOUT_ICON, DIALOG_ICON_STYLE, 0, 5, 10, 20, 20, IDI_BUMP},
    {"STATIC", "Relievo", IDC_STATIC, DIALOG_TEXT_STYLE | SS_NOPREFIX, 0, 35, 5, 86, 18, 0},
    {"STATIC", "By the Relievo developers", IDC_STATIC, DIALOG_TEXT_STYLE, 0, 35, 25, 86, 8, 0},
    {"BUTTON", "OK", IDOK, DIALOG_BUTTON_STYLE, 0, 125, 5, 30, 20, 0},
    {"STATIC", ABOUT_NOTE, IDC_STATIC, DIALOG_TEXT_STYLE, WS_EX_STATICEDGE, 10, 50, 140, 30, 0},
    {"STATIC", "Help: see the README", IDC_STATIC, DIALOG_TEXT_STYLE, 0, 35, 35, 86, 10, 0},
};

constexpr DWORD ABOUT_BOX_STYLE = DS_MODALFRAME | WS_CAPTION | WS_SYSMENU;

// id, style, x, y, width, height, caption, font and point size, controls.
const DialogTemplate dialogs[] = {
    {IDD_ABOUTBOX, ABOUT_BOX_STYLE, 22, 17, 163, 85, "About", "Arial", 10, aboutControls,
     Count(aboutControls)},
};

const IconResource icons[] = {
    {IDI_BUMP, bumpIconImages, Count(bumpIconImages)},
    {IDI_SMALL, smallIconImages, Count(smallIconImages)},
};

}  // namespace

// Each table, then its length.
// clang-format off
const ResourceModule programResources = {
    strings, Count(strings),
    menus, Count(menus),
    accelerators, Count(accelerators),
    dialogs, Count(dialogs),
    icons, Count(icons),
};
// clang-format on
