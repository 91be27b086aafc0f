// terminal.cpp -- platform/terminal.h on Windows, where the system's OutputDebugStringA is the
// debugger output.
//
//  [x] the debugger output: the system's, which a debugger attached (or DebugView) shows
//  [ ] ShowDebugOutput(TRUE), --verbose: the lines stay the debugger's; standard error, which a
//      program of the Windows subsystem rarely has, does not get them
#include "platform/terminal.h"

void ShowDebugOutput(BOOL) {}
