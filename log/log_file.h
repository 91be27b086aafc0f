// log_file.h -- the diagnostic log "Bump.wri" and the machine reports at its top.
//
// Every write opens the file, appends and closes it again, so nothing is held
// open between calls and the file on disk is complete after each call.
// LogPrintf also sends its text to the debugger output; LogWrite does not.
#pragma once

#include "platform/win32.h"

class LogFile {
public:
    // Empties (or creates) the file, writes "Log File: <name> \n" and runs the
    // date-and-time and operating-system reports. If the file cannot be
    // created the log stays off: fileName stays empty and only the debugger
    // output receives LogPrintf's texts.
    explicit LogFile(const char* name);
    ~LogFile() {}

    // Formats at most 1023 characters (a longer message is cut there), writes
    // them to the file and then to the debugger output.
    void LogPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the text literally to the file only.
    void LogWrite(const char* text);

    void LogDateTime();
    void LogOsVersion();
    void LogMemoryStatus();

    // Set only once the file was created; empty while the log is off.
    char fileName[20];

private:
    void Open(const char* name);
};
