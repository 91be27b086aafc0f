// log_file.cpp -- the log file: created empty with its header at construction,
// then appended to by every write, which opens and closes the file again.
//
// The file is written as it is, so "\n" is one LF byte and no CR is ever written,
// and nothing is buffered between calls.
#include "log/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The log's descriptor: created when missing, emptied or appended to; -1 (with errno set, to 0
// for one that is there but is no regular file) when it cannot be had or is not a regular file. The
// open does not block, so a FIFO with no reader (which would hold a blocking open for ever) is
// refused like a folder or a device. A plain descriptor rather than a stdio stream: a stream in
// append mode costs a seek, a flag query, a status query and an allocation besides, and the driver
// report writes its extension list a character a call, some eight thousand calls.
int OpenRegular(const char* name, bool empty) {
    const int fd = open(
        name, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (empty ? O_TRUNC : O_APPEND), 0666);
    if (fd < 0) return -1;
    struct stat status;
    const bool known = fstat(fd, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        const int error = known ? 0 : errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Why OpenRegular failed, from its errno.
const char* OpenProblem(int error) { return error ? std::strerror(error) : "not a regular file"; }

// The whole text to the descriptor: a write cut short by a signal goes on; any other
// failure drops the rest (ignored, as every failed write of the log is).
void WriteAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, text, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        size -= size_t(written);
    }
}

}  // namespace

void PrintErrorLine(const char* format, ...) {
    char line[LOG_MESSAGE_MAX + 1] = "relievo: ";
    const size_t prefix = std::strlen(line);
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + prefix, sizeof line - prefix - 1, format, args);
    va_end(args);
    std::strcat(line, "\n");
    WriteAll(STDERR_FILENO, line, std::strlen(line));
}

void LogFile::NoteProblem(const char* name, const char* reason) {
    if (problem_[0]) return;  // said once
    std::snprintf(problem_, sizeof problem_, "%s", reason);
    char folder[4096];
    PrintErrorLine("cannot write the log %s in %s: %s", name,
                   getcwd(folder, sizeof folder) ? folder : "the working folder", reason);
}

LogFile::LogFile(const char* name) {
    fileName[0] = '\0';
    Open(name);
}

void LogFile::Open(const char* name) {
    // A name that fileName cannot hold whole would send the later writes to
    // another file; the log stays off instead.
    if (!name || std::strlen(name) >= sizeof fileName) return;

    const int fd = OpenRegular(name, true);
    if (fd < 0) {
        NoteProblem(name, OpenProblem(errno));
        return;
    }
    std::strcpy(fileName, name);
    // Directly to the file: the header does not go to the debugger output.
    char header[sizeof fileName + 16];
    const int length = std::snprintf(header, sizeof header, "Log File: %s \n", name);
    WriteAll(fd, header, size_t(length));
    close(fd);

    LogDateTime();
    LogOsVersion();
}

void LogFile::LogWrite(const char* text) {
    if (fileName[0] == '\0') return;  // the log is off
    const int fd = OpenRegular(fileName, false);
    if (fd < 0) {  // dropped, said once; no retry
        NoteProblem(fileName, OpenProblem(errno));
        return;
    }
    WriteAll(fd, text, std::strlen(text));
    close(fd);
}

void LogFile::LogPrintf(const char* format, ...) {
    // vsnprintf stops at LOG_MESSAGE_MAX characters and always terminates the buffer, so
    // a longer message is cut there.
    char message[LOG_MESSAGE_MAX + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    LogWrite(message);
    OutputDebugStringA(message);
}

std::string ShortenInMiddle(const std::string& text, size_t room) {
    static const char ellipsis[] = "...";
    const size_t marks = sizeof ellipsis - 1;
    if (room < marks + 2) room = marks + 2;
    if (text.size() <= room) return text;
    // A UTF-8 continuation byte (10xxxxxx) is never where a kept piece begins or ends.
    auto continuation = [&](size_t i) { return i < text.size() && (text[i] & 0xC0) == 0x80; };
    size_t head = (room - marks + 1) / 2;
    size_t tail = text.size() - (room - marks - head);
    while (head > 0 && continuation(head)) --head;
    while (tail < text.size() && continuation(tail)) ++tail;
    return text.substr(0, head) + ellipsis + text.substr(tail);
}
