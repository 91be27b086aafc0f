// system_reports.h -- the rules of the machine reports at the top of the log
// (LogFile's LogDateTime, LogOsVersion and LogMemoryStatus, defined in
// system_reports.cpp), as pure functions on given values.
#pragma once

#include "platform/win32.h"

// The operating-system report's family line for a version record, or nullptr
// when its platform id names no Windows family (as on Linux).
const char* OsFamilyLine(const OSVERSIONINFOA& info);
