// log_file.h -- the diagnostic log "Bump.wri" and the machine reports at its top.
//
// Every write opens the file, appends and closes it again, so nothing is held
// open between calls and the file on disk is complete after each call.
// LogPrintf also sends its text to the debugger output; LogWrite does not. LogError is for the
// few lines a user must see: the file, and PrintErrorLine's standard error whether or not the
// debugger output is shown there.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "platform/win32.h"

// The longest message LogPrintf writes, its line end included: a longer one is cut there.
constexpr size_t LOG_MESSAGE_MAX = 1023;

// text as it is when it has at most room characters; else its start and its end with "..."
// between, room characters in all, so that what follows it in a line of limited length
// survives. A UTF-8 character is never cut in two. Less than 5 of room keeps 5.
std::string ShortenInMiddle(const std::string& text, size_t room);

// An error the user must see however quiet the terminal is: "relievo: <message>\n" on standard
// error, in one write, always. Every such line of the program goes through here.
void PrintErrorLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

class LogFile {
public:
    // Empties (or creates) the file, writes "Log File: <name> \n" and runs the
    // date-and-time and operating-system reports. If the file cannot be
    // created the log stays off: fileName stays empty and only the debugger
    // output receives LogPrintf's texts.
    explicit LogFile(const char* name);
    ~LogFile() {}

    // Formats at most LOG_MESSAGE_MAX characters (a longer message is cut there), writes
    // them to the file and then to the debugger output.
    void LogPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the text literally to the file only.
    void LogWrite(const char* text);
    // As LogPrintf, for a line the user must see (a picture that cannot be used, a frame that
    // could not be saved): the file, then PrintErrorLine's "relievo: <message>" in place of the
    // debugger output, so that the line is on standard error once however the terminal is set.
    void LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void LogDateTime();
    void LogOsVersion();
    void LogMemoryStatus();

    // Set only once the file was created; empty while the log is off.
    char fileName[20];

    // Why the file could not be created or written ("Permission denied", "not a regular
    // file"), from the first time it could not; empty while every write reached it. That first
    // time also prints one error line naming the file, the working folder and the reason.
    const char* Problem() const { return problem_; }

private:
    void Open(const char* name);
    void NoteProblem(const char* name, const char* reason);

    char problem_[128] = "";
    // Formats at most LOG_MESSAGE_MAX characters, writes them to the file, then to output.
    void Print(void (*output)(LPCSTR), const char* format, va_list args);
};
