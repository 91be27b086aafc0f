// terminal.h -- what the layer adds to the host's debugger output for a program run from a
// terminal: that output shown on standard error when the user asks for it.
//
// The host's debugger output reaches nobody unless a debugger is attached; a terminal is where
// a user who started the program from one looks. The host has no such service, so it is
// declared apart from its services. It works before main (the log's first lines are written by
// a static object's construction) and needs nothing of SDL. The errors a user must see go to
// standard error whatever is shown (PrintErrorLine, log/log_file.h).
#pragma once

#include "platform/win32.h"

// From now on OutputDebugStringA's texts also reach standard error when no debugger is
// attached (shown TRUE), or only while one is (FALSE, as the program starts).
void ShowDebugOutput(BOOL shown);
