// command_line_first.cpp -- answers the arguments, and applies the options, before the static
// objects are built. Part of the relievo executable only.
//
// The log is a static object that empties Bump.wri when it is constructed, and
// the layer opens the display in main(); "relievo --help" must do neither. GCC
// runs constructors of priority 101 before the default-priority construction of
// every other object, and glibc hands functions of .init_array the process's
// argc and argv. The process is ready by then (platform/main.cpp's .preinit_array
// code runs before every constructor): descriptors 0-2 are open and SIGPIPE ignored.
#include "app/command_line_first.h"

__attribute__((constructor(101))) static void AnswerCommandLineFirst(int argc, char** argv,
                                                                     char**) {
    AnswerCommandLineAndApplyOptions(argc, argv);
}
