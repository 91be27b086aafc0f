// display_test_support.h -- display-mode records and a recorder of message boxes, for the
// tests that drive the display-mode switch and the program's error boxes.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace display_test {

// A display-mode record of the given size, depth and refresh rate.
inline DEVMODEA Mode(DWORD width, DWORD height, DWORD bits, DWORD refresh = 60) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bits;
    mode.dmDisplayFrequency = refresh;
    return mode;
}

// A message box as the program asked for it.
struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// The boxes shown since the test cleared the list; RecordBox is the message-box hook that
// fills it (platform_testing::SetMessageBoxHook).
inline std::vector<Box>& Boxes() {
    static std::vector<Box> boxes;
    return boxes;
}
inline int RecordBox(HWND owner, const char* text, const char* caption, UINT type) {
    Boxes().push_back({owner, text ? text : "", caption ? caption : "", type});
    return IDOK;
}

}  // namespace display_test
