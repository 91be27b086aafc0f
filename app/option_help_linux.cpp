// option_help_linux.cpp -- the Linux build's lines for the options whose work differs by port.
#include "app/command_line.h"

const char USER_FOLDER_HELP[] =
    "run in the per-user folder, as the desktop's menu entry does: $XDG_DATA_HOME/relievo (by "
    "default ~/.local/share/relievo), made on the first start with the installed pictures; the "
    "pictures, the log and F12's frames are there";

const char VERBOSE_HELP[] =
    "the lines the log prints go to standard error too (its header line and the reports' "
    "section frames stay in the log alone), as they do without it while a debugger is "
    "attached (a tracer: gdb, strace)";
