// message_box.cpp -- MessageBoxA as SDL's modal message box.
//
//  [x] modal, no parent window; the icon from the MB_ICON bits (error, warning,
//      information; a question shows as information); returns IDOK when dismissed
//  [x] a test hook (SetMessageBoxHook) takes the box's place
//  [x] where no box can be shown (no display) the text goes to standard error
//  [ ] buttons other than OK
#include <cstdio>

#include <SDL.h>

#include "platform/platform_local.h"

int (*platform::messageBoxHook)(HWND, const char*, const char*, UINT) = nullptr;

namespace {

Uint32 IconFlags(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION:
    case MB_ICONQUESTION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (platform::messageBoxHook) return platform::messageBoxHook(owner, text, caption, type);
    const char* message = text ? text : "";
    const char* title = caption ? caption : "Error";
    if (SDL_ShowSimpleMessageBox(IconFlags(type), title, message, nullptr) != 0)
        fprintf(stderr, "%s: %s\n", title, message);
    return IDOK;
}
