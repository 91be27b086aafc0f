// log_file.cpp -- the log file: created empty with its header at construction,
// then appended to by every write, which opens and closes the file again.
//
// The file is written in binary mode, so "\n" is one LF byte and no CR is ever
// written, and nothing is buffered between calls.
#include "log/log_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

LogFile::LogFile(const char* name) {
    fileName[0] = '\0';
    Open(name);
}

void LogFile::Open(const char* name) {
    // A name that fileName cannot hold whole would send the later writes to
    // another file; the log stays off instead.
    if (!name || std::strlen(name) >= sizeof fileName) return;

    FILE* file = std::fopen(name, "wb");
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
    FILE* file = std::fopen(fileName, "ab");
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
