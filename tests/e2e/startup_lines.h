// startup_lines.h -- the log's lines from its first to the main window's creation, as every
// build of the program writes them (the Linux build and relievo.exe alike), the machine's
// answers as patterns (log_lines.h).
#pragma once

#include <string>
#include <vector>

namespace e2e {

inline std::vector<std::string> StartupLines() {
    return {
        "Log File: Bump.wri ",
        "Date: %u/%u/%u, Time: %u:%u:%u ",
        "---OS Version Info---",
        "Version: %u.%u.%u",
        "---End OS Version Info---",
        "Date: %u/%u/%u, Time: %u:%u:%u ",
        "---OS Version Info---",
        "Version: %u.%u.%u",
        "---End OS Version Info---",
        "---Memory Stat---",
        "Total Physical Memory: %f MB.",
        "Available Physical Memory:  %f MB.",
        "Total Virtual Memory: %u MB.",
        "Available Virtual Memory:  %u MB.",
        "---End Memory Stat---",
        "Registering Window class..",
        "Creating Main Window..",
        "WM_CREATE",
        "HDC %u retrieved",
        "Main Window Created successfully, HWND: %u",
    };
}

}  // namespace e2e
