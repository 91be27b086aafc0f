// log_file.cpp -- the log file: created empty with its header at construction,
// then appended to by every write, which opens and closes the file again.
//
// The file is written as it is, so "\n" is one LF byte and no CR is ever written, and nothing
// is buffered between calls. It is opened only as a regular file and without blocking
// (files.h), so a FIFO with no reader (which would hold a blocking open for ever) is refused
// like a folder or a device. The system's file is written rather than a stdio stream: a stream
// in append mode costs a seek, a flag query, a status query and an allocation besides, and the
// driver report writes its extension list a character a call, some eight thousand calls. A
// failed write drops the rest, ignored as every failed write of the log is.
#include "log/log_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/terminal.h"

namespace {

// Why the log's file could not be had, from OpenRegularForWriting's error (0: there, but no
// regular file).
const char* OpenProblem(int error) { return error ? std::strerror(error) : "not a regular file"; }

}  // namespace

void PrintErrorLine(const char* format, ...) {
    char line[LOG_MESSAGE_MAX + 1] = "relievo: ";
    const size_t prefix = std::strlen(line);
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + prefix, sizeof line - prefix - 1, format, args);
    va_end(args);
    std::strcat(line, "\n");
    files::WriteStandardError(line, std::strlen(line));
}

void LogFile::NoteProblem(const char* name, const char* reason) {
    if (problem_[0]) return;  // said once
    std::snprintf(problem_, sizeof problem_, "%s", reason);
    const std::string folder = files::WorkingFolder();
    PrintErrorLine("cannot write the log %s in %s: %s", name,
                   folder.empty() ? "the working folder" : folder.c_str(), reason);
}

LogFile::LogFile(const char* name) {
    fileName[0] = '\0';
    Open(name);
}

void LogFile::Open(const char* name) {
    // A name that fileName cannot hold whole would send the later writes to
    // another file; the log stays off instead.
    if (!name || std::strlen(name) >= sizeof fileName) return;

    int error = 0;
    files::File file = files::OpenRegularForWriting(name, files::Start::Empty, &error);
    if (!file.IsOpen()) {
        NoteProblem(name, OpenProblem(error));
        return;
    }
    std::strcpy(fileName, name);
    // Directly to the file: the header does not go to the debugger output.
    char header[sizeof fileName + 16];
    const int length = std::snprintf(header, sizeof header, "Log File: %s \n", name);
    file.WriteAll(header, size_t(length));
    file.Close();

    LogDateTime();
    LogOsVersion();
}

void LogFile::LogWrite(const char* text) {
    if (fileName[0] == '\0') return;  // the log is off
    int error = 0;
    files::File file = files::OpenRegularForWriting(fileName, files::Start::Append, &error);
    if (!file.IsOpen()) {  // dropped, said once; no retry
        NoteProblem(fileName, OpenProblem(error));
        return;
    }
    file.WriteAll(text, std::strlen(text));
}

void LogFile::Print(void (*output)(LPCSTR), const char* format, va_list args) {
    // vsnprintf stops at LOG_MESSAGE_MAX characters and always terminates the buffer, so
    // a longer message is cut there.
    char message[LOG_MESSAGE_MAX + 1];
    std::vsnprintf(message, sizeof message, format, args);
    LogWrite(message);
    output(message);
}

void LogFile::LogPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Print(OutputDebugStringA, format, args);
    va_end(args);
}

namespace {

// A message of the log's as the user's error line: one line, the message's own end dropped.
void PrintErrorMessage(const char* message) {
    const size_t length = std::strlen(message);
    PrintErrorLine("%.*s", int(length && message[length - 1] == '\n' ? length - 1 : length),
                   message);
}

}  // namespace

void LogFile::LogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Print(PrintErrorMessage, format, args);
    va_end(args);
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
