// system_info.cpp -- the local clock and the version and memory queries, from the C library
// and /proc.
//
//  [x] GetLocalTime: localtime_r of the real-time clock, milliseconds included
//  [x] GetVersionExA: the kernel release from uname as major.minor.build, the
//      distribution's PRETTY_NAME (/etc/os-release, else /usr/lib/os-release)
//      as szCSDVersion, platform id VER_PLATFORM_LINUX (no Windows family)
//  [x] GlobalMemoryStatus: 64-bit byte counts. Physical total from sysinfo,
//      available from MemAvailable; the page file is physical plus swap;
//      virtual total is RLIMIT_AS capped at the user address space, available
//      virtual that total less the process's VmSize
//  [x] GetModuleFileNameA: the program's file from /proc/self/exe; module 0 only
//
// appLog is constructed before main(), so everything here runs without SDL
// and without any static object of its own that needs construction: the test
// seams are plain function pointers, zero until a test sets them.
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform_local.h"

void (*platform::localTimeHook)(SYSTEMTIME*) = nullptr;
BOOL (*platform::versionHook)(OSVERSIONINFOA*) = nullptr;
void (*platform::memoryStatusHook)(MEMORYSTATUS*) = nullptr;

namespace {

// The size of the user part of the address space when RLIMIT_AS is unlimited:
// 47 bits (128 TiB) with x86-64's four-level page tables, 48 bits on 64-bit Arm,
// 3 GiB on a 32-bit kernel's usual split.
constexpr uint64_t MEMORY_USER_ADDRESS_SPACE =
#if defined(__aarch64__)
    uint64_t(1) << 48;
#elif UINTPTR_MAX == 0xFFFFFFFFu
    uint64_t(3) << 30;
#else
    uint64_t(1) << 47;
#endif

// Reads a "Key:   <number> kB" line of a /proc status file, in bytes; false
// when the file or the key is missing.
bool ReadProcKilobytes(const char* path, const char* key, uint64_t* bytes) {
    FILE* file = std::fopen(path, "r");
    if (!file) return false;
    const size_t keyLength = std::strlen(key);
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            *bytes = std::strtoull(line + keyLength + 1, nullptr, 10) * 1024u;
            found = true;
            break;
        }
    }
    std::fclose(file);
    return found;
}

// Copies the value of PRETTY_NAME from an os-release file into out, with its
// shell-style quotes and backslash escapes removed; false when it is absent.
bool ReadPrettyName(const char* path, char* out, size_t size) {
    FILE* file = std::fopen(path, "r");
    if (!file) return false;
    static const char key[] = "PRETTY_NAME=";
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, key, sizeof key - 1) != 0) continue;
        const char* p = line + sizeof key - 1;
        char quote = 0;
        if (*p == '"' || *p == '\'') quote = *p++;
        size_t n = 0;
        for (; *p && *p != '\n' && *p != quote; ++p) {
            if (*p == '\\' && quote != '\'' && p[1] && p[1] != '\n') ++p;
            if (n + 1 < size) out[n++] = *p;
        }
        out[n] = '\0';
        found = true;
    }
    std::fclose(file);
    return found;
}

}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
    if (platform::localTimeHook) {
        platform::localTimeHook(time);
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    time->wYear = WORD(local.tm_year + 1900);
    time->wMonth = WORD(local.tm_mon + 1);
    time->wDayOfWeek = WORD(local.tm_wday);
    time->wDay = WORD(local.tm_mday);
    time->wHour = WORD(local.tm_hour);
    time->wMinute = WORD(local.tm_min);
    time->wSecond = WORD(local.tm_sec);
    time->wMilliseconds = WORD(now.tv_nsec / 1000000);
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info) return FALSE;
    if (platform::versionHook) return platform::versionHook(info);

    info->dwMajorVersion = info->dwMinorVersion = info->dwBuildNumber = 0;
    info->dwPlatformId = VER_PLATFORM_LINUX;
    info->szCSDVersion[0] = '\0';

    // A release such as "6.1.0-18-amd64": the first three numbers.
    utsname names{};
    if (uname(&names) == 0) {
        DWORD* parts[3] = {&info->dwMajorVersion, &info->dwMinorVersion, &info->dwBuildNumber};
        const char* p = names.release;
        for (DWORD* part : parts) {
            char* end = nullptr;
            *part = DWORD(std::strtoul(p, &end, 10));
            if (end == p || *end != '.') break;
            p = end + 1;
        }
    }
    if (!ReadPrettyName("/etc/os-release", info->szCSDVersion, sizeof info->szCSDVersion)) {
        ReadPrettyName("/usr/lib/os-release", info->szCSDVersion, sizeof info->szCSDVersion);
    }
    return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (platform::memoryStatusHook) {
        platform::memoryStatusHook(status);
        return;
    }
    status->dwLength = sizeof(MEMORYSTATUS);

    struct sysinfo info {};
    sysinfo(&info);
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status->dwTotalPhys = uint64_t(info.totalram) * unit;
    if (!ReadProcKilobytes("/proc/meminfo", "MemAvailable", &status->dwAvailPhys)) {
        status->dwAvailPhys = uint64_t(info.freeram) * unit;
    }
    status->dwTotalPageFile = status->dwTotalPhys + uint64_t(info.totalswap) * unit;
    status->dwAvailPageFile = status->dwAvailPhys + uint64_t(info.freeswap) * unit;
    status->dwMemoryLoad = status->dwTotalPhys && status->dwAvailPhys <= status->dwTotalPhys
                               ? DWORD(100 - status->dwAvailPhys * 100 / status->dwTotalPhys)
                               : 0;

    // A limit above the address space cannot be reached; capping it also keeps
    // the megabyte figure within 32 bits.
    uint64_t total = MEMORY_USER_ADDRESS_SPACE;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        uint64_t(limit.rlim_cur) < total) {
        total = limit.rlim_cur;
    }
    uint64_t used = 0;
    ReadProcKilobytes("/proc/self/status", "VmSize", &used);
    status->dwTotalVirtual = total;
    status->dwAvailVirtual = used < total ? total - used : 0;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size) {
    if (module != 0 || !name || size == 0) return 0;
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || size_t(length) >= sizeof path) return 0;
    if (DWORD(length) >= size) {
        std::memcpy(name, path, size - 1);
        name[size - 1] = '\0';
        return size;
    }
    std::memcpy(name, path, size_t(length));
    name[length] = '\0';
    return DWORD(length);
}
