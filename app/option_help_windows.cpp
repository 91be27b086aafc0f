// option_help_windows.cpp -- the Windows build's lines for the options whose work differs by
// port: the per-user folder is the shell's, and the log's lines go to the system's debugger
// output, which a debugger attached shows.
#include "app/command_line.h"

const char USER_FOLDER_HELP[] =
    "run in the per-user folder: Relievo in the user's local application data "
    "(%LOCALAPPDATA%\\Relievo), made on the first start with the pictures beside relievo.exe; "
    "the pictures, the log and F12's frames are there";

const char VERBOSE_HELP[] =
    "accepted as on Linux; on Windows the lines the log prints go to the debugger output, "
    "which a debugger attached shows, and not to standard error";
