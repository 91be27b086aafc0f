// accelerator.cpp -- TranslateAcceleratorA over the accelerator tables of res/.
//
//  [x] character entries match WM_CHAR, or WM_SYSCHAR when the entry has FALT
//  [x] FVIRTKEY entries match WM_KEYDOWN / WM_SYSKEYDOWN with exactly the entry's
//      FSHIFT / FCONTROL / FALT, as held when the key message was queued
//  [x] a match sends WM_COMMAND (low word the command, high word 1, lParam 0) to the
//      window and reports the message consumed
//  [ ] menu highlighting and WM_INITMENU before the command: never (as with FNOINVERT)
#include "platform/platform_local.h"

namespace {

bool Matches(const ACCEL& entry, const MSG& msg) {
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (msg.wParam != entry.key) return false;
        unsigned held = platform::MessageModifiers(msg);
        return ((held & platform::MOD_SHIFT) != 0) == ((entry.fVirt & FSHIFT) != 0) &&
               ((held & platform::MOD_CONTROL) != 0) == ((entry.fVirt & FCONTROL) != 0) &&
               ((held & platform::MOD_ALT) != 0) == ((entry.fVirt & FALT) != 0);
    }
    UINT wanted = (entry.fVirt & FALT) ? WM_SYSCHAR : WM_CHAR;
    return msg.message == wanted && msg.wParam == entry.key;
}

}  // namespace

int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg) {
    if (!msg || !platform::FindWindow(window)) return 0;
    const AcceleratorResource* accelerators = platform::FindAcceleratorTable(table);
    if (!accelerators) return 0;
    platform::FindWindow(window)->accelerators = table;
    for (int i = 0; i < accelerators->count; ++i) {
        const ACCEL& entry = accelerators->entries[i];
        if (!Matches(entry, *msg)) continue;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
