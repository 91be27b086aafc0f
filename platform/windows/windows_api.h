// windows_api.h -- platform/win32.h on Windows: the system's own headers are the contract
// there, with the few names the program adds to them. Only win32.h includes this file.
//
//  [x] <windows.h> with the winmm clock (timeGetTime) and the shell's dropped files
//  [x] handles are the system's, pointers as wide as the machine's: HandleValue gives the
//      whole value to print
//  [x] panel.h's panel as native controls in a tool window, and its drop entries
//      (platform/windows/panel.cpp); its notes as windows of their own (notes.cpp)
#pragma once

#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max stay functions
#endif
#include <cstdint>

#include <windows.h>

// After <windows.h>, which they need:
#include <mmsystem.h>  // timeGetTime (winmm)
#include <shellapi.h>  // HDROP, DragAcceptFiles, DragQueryFileA, DragFinish

// The platform id the Linux port reports, which names no Windows family; here only the tests
// of the family rules give it.
#define VER_PLATFORM_LINUX 0x4C

// A handle's value as an unsigned number for the log ("HWND: %llu"): the whole pointer.
template <typename Handle>
inline unsigned long long HandleValue(Handle* handle) {
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle));
}
