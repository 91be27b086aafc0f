// debug_output.cpp -- the debugger output, on standard error while someone looks.
//
//  [x] OutputDebugStringA: the text unchanged to standard error, unbuffered, while a debugger
//      is attached (looked for at most every DEBUGGER_CHECK_MS) or once ShowDebugOutput asked
//      for it; else nowhere, as the host's output with no debugger attached
//  [x] IsDebuggerPresent: a tracer (TracerPid of /proc/self/status non-zero): gdb, strace
//  [x] ShowDebugOutput (platform/terminal.h)
//  [ ] a debugger's own channel: a tracer sees the program's standard error like any reader
//
// The log's first lines are written by a static object's construction, before main: nothing
// here needs construction or SDL.
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/platform_local.h"
#include "platform/terminal.h"

namespace {

// How long the answer of the last look for a debugger holds. The driver report prints its
// extension list a character a call, some 7,900 calls in a few milliseconds, and reading
// /proc for each would cost more than the writes the quiet terminal saves; a debugger attached
// meanwhile gets the text within this time.
constexpr long DEBUGGER_CHECK_MS = 250;

struct DebugOutput {
    BOOL shown;        // ShowDebugOutput(TRUE): standard error whether a debugger looks or not
    bool checked;      // the debugger was looked for at lastCheck
    bool attached;     // ... and found
    bool forkHandled;  // the child of a fork looks again (atfork handler installed)
    timespec lastCheck;
};
DebugOutput debugOutput;  // zero before any constructor runs

// A forked child is a process of its own, with a tracer (or none) of its own.
void ForgetDebuggerCheck() { debugOutput.checked = false; }

bool DebuggerLooks() {
    if (!debugOutput.forkHandled) {
        pthread_atfork(nullptr, nullptr, ForgetDebuggerCheck);
        debugOutput.forkHandled = true;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const long elapsedMs = (now.tv_sec - debugOutput.lastCheck.tv_sec) * 1000 +
                           (now.tv_nsec - debugOutput.lastCheck.tv_nsec) / 1000000;
    if (!debugOutput.checked || elapsedMs >= DEBUGGER_CHECK_MS || elapsedMs < 0) {
        debugOutput.attached = IsDebuggerPresent() != FALSE;
        debugOutput.lastCheck = now;
        debugOutput.checked = true;
    }
    return debugOutput.attached;
}

}  // namespace

BOOL IsDebuggerPresent(void) {
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FALSE;
    char status[4096];
    size_t size = 0;
    for (;;) {
        ssize_t got = read(fd, status + size, sizeof status - 1 - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += size_t(got);
        if (size == sizeof status - 1) break;
    }
    close(fd);
    status[size] = '\0';
    const char* line = std::strstr(status, "\nTracerPid:");
    return line && std::strtol(line + std::strlen("\nTracerPid:"), nullptr, 10) != 0 ? TRUE : FALSE;
}

void ShowDebugOutput(BOOL shown) { debugOutput.shown = shown; }

void OutputDebugStringA(LPCSTR text) {
    if (!text) return;
    if (debugOutput.shown || DebuggerLooks()) files::WriteStandardError(text, std::strlen(text));
}
