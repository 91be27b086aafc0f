// system_reports.cpp -- the date-and-time, operating-system and memory reports
// at the top of the log. "Print" lines go through LogPrintf (file and debugger
// output), the frames, blank lines and family line through LogWrite (file only).
#include "log/system_reports.h"

#include <cstdio>
#include <cstring>

#include "log/log_file.h"

static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA is 148 bytes");

const char* OsFamilyLine(const OSVERSIONINFOA& info) {
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s: return "Win32s on Windows 3.1 detected.\n";
    case VER_PLATFORM_WIN32_WINDOWS:
        if (info.dwMajorVersion > 4 || (info.dwMajorVersion == 4 && info.dwMinorVersion > 0)) {
            return "Windows 98 or later detected.\n";
        }
        if ((info.dwBuildNumber & 0xFFFFu) > 1080u) return "Windows 95 OSR2 detected.\n";
        return "Windows 95 detected.\n";
    case VER_PLATFORM_WIN32_NT: return "Windows NT detected.\n";
    default: return nullptr;
    }
}

void LogFile::LogDateTime() {
    // The date and the time are two readings of the clock, the date first.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char date[20];
    std::snprintf(date, sizeof date, "%02u/%02u/%02u", unsigned(now.wMonth), unsigned(now.wDay),
                  unsigned(now.wYear % 100));
    GetLocalTime(&now);
    char time[20];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", unsigned(now.wHour), unsigned(now.wMinute),
                  unsigned(now.wSecond));
    LogPrintf("Date: %s, Time: %s \n", date, time);
}

void LogFile::LogOsVersion() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    info.szCSDVersion[sizeof info.szCSDVersion - 1] = '\0';

    LogWrite("\n");
    LogWrite("---OS Version Info---\n");
    LogPrintf("Version: %u.%u.%u\n", unsigned(info.dwMajorVersion), unsigned(info.dwMinorVersion),
              unsigned(info.dwBuildNumber & 0xFFFFu));
    if (std::strlen(info.szCSDVersion) < 2) {
        LogWrite("Additional info: -none-\n");
    } else {
        LogPrintf("Additional info: %s\n", info.szCSDVersion);
    }
    if (const char* family = OsFamilyLine(info)) LogWrite(family);
    LogWrite("---End OS Version Info---\n");
}

void LogFile::LogMemoryStatus() {
    // 64-bit byte counts: a machine with more than 4 GiB shows its real size.
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);

    const double bytesToMegabytes = 1.0 / 1048576.0;  // 2^-20, exact in a double
    LogWrite("\n---Memory Stat---\n");
    LogPrintf("Total Physical Memory: %.02f MB.\n", double(status.dwTotalPhys) * bytesToMegabytes);
    LogPrintf("Available Physical Memory:  %.02f MB.\n",
              double(status.dwAvailPhys) * bytesToMegabytes);
    LogPrintf("Total Virtual Memory: %u MB.\n", unsigned(status.dwTotalVirtual >> 20));
    LogPrintf("Available Virtual Memory:  %u MB.\n", unsigned(status.dwAvailVirtual >> 20));
    LogWrite("---End Memory Stat---\n\n");
}
