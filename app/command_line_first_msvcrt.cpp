// command_line_first_msvcrt.cpp -- answers the arguments, and applies the options, before the
// static objects are built, on Windows. Part of the relievo executable only (command_line_first.cpp
// on Linux).
//
// The log is a static object that empties Bump.wri when it is constructed; "relievo --help"
// must not. GCC runs constructors of priority 101 before the default-priority construction of
// every other object, and the C runtime has split the command line into __argc and __argv
// before it runs any of them. A program of the Windows subsystem opens no console: the answer
// goes to the standard output it was given ("relievo.exe --help | more" in a console window).
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/user_folder.h"
#include "platform/terminal.h"
#include "state/state.h"

__attribute__((constructor(101))) static void AnswerCommandLineFirst() {
    StartOptions options;
    int status = AnswerCommandLine(__argc, __argv, stdout, stderr, &options);
    if (status >= 0) std::_Exit(status);
    // The per-user folder follows the Linux desktop's rules (XDG_DATA_HOME, HOME): where neither
    // is set, as on most Windows machines, it says so and the program stays where it started.
    if (options.userFolder)
        EnterUserFolder(UserFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                        InstalledPicturesFolder(), stderr);
    ShowDebugOutput(options.verbose ? TRUE : FALSE);
    syncToDisplay = options.vsync;
}
