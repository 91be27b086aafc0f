// command_line_first.cpp -- answers the arguments, and applies the options, before the static
// objects are built. Part of the relievo executable only.
//
// The log is a static object that empties Bump.wri when it is constructed, and
// the layer opens the display in main(); "relievo --help" must do neither. GCC
// runs constructors of priority 101 before the default-priority construction of
// every other object, and glibc hands functions of .init_array the process's
// argc and argv. The process is ready by then (platform/main.cpp's .preinit_array
// code runs before every constructor): descriptors 0-2 are open and SIGPIPE ignored.
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/user_folder.h"
#include "platform/terminal.h"
#include "state/state.h"

__attribute__((constructor(101))) static void AnswerCommandLineFirst(int argc, char** argv,
                                                                     char**) {
    StartOptions options;
    int status = AnswerCommandLine(argc, argv, stdout, stderr, &options);
    if (status >= 0) std::_Exit(status);
    // Before the log is made, in the folder it is then made in.
    if (options.userFolder)
        EnterUserFolder(UserFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                        InstalledPicturesFolder(), stderr);
    // Before the log's first line, which the log's construction writes.
    ShowDebugOutput(options.verbose ? TRUE : FALSE);
    syncToDisplay = options.vsync;
}
