// log_file.cpp -- the log file: created empty with its header at construction,
// then appended to by every write, which opens and closes the file again.
//
// The file is written in binary mode, so "\n" is one LF byte and no CR is ever
// written, and nothing is buffered between calls.
#include "log/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The log as a stream: created when missing, emptied or appended to; null when the name
// is not a regular file. The open does not block, so a FIFO with no reader (which would
// hold a blocking open for ever) is refused like a folder or a device.
FILE* OpenRegular(const char* name, bool empty) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC |
                                  (empty ? O_TRUNC : O_APPEND),
                        0666);
    if (fd < 0) return nullptr;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, empty ? "wb" : "ab");
    if (!file) close(fd);
    return file;
}

}  // namespace

LogFile::LogFile(const char* name) {
    fileName[0] = '\0';
    Open(name);
}

void LogFile::Open(const char* name) {
    // A name that fileName cannot hold whole would send the later writes to
    // another file; the log stays off instead.
    if (!name || std::strlen(name) >= sizeof fileName) return;

    FILE* file = OpenRegular(name, true);
    if (!file) return;
    std::strcpy(fileName, name);
    // Directly to the stream: the header does not go to the debugger output.
    std::fprintf(file, "Log File: %s \n", name);
    std::fclose(file);

    LogDateTime();
    LogOsVersion();
}

void LogFile::LogWrite(const char* text) {
    if (fileName[0] == '\0') return;  // the log is off
    FILE* file = OpenRegular(fileName, false);
    if (!file) return;  // dropped silently; no retry
    std::fwrite(text, 1, std::strlen(text), file);
    std::fclose(file);
}

void LogFile::LogPrintf(const char* format, ...) {
    // vsnprintf stops at 1023 characters and always terminates the buffer, so
    // a longer message is cut there.
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    LogWrite(message);
    OutputDebugStringA(message);
}
