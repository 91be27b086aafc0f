// command_line_first_msvcrt.cpp -- answers the arguments, and applies the options, before the
// static objects are built, on Windows. Part of the relievo executable only (command_line_first.cpp
// on Linux).
//
// The log is a static object that empties Bump.wri when it is constructed; "relievo --help"
// must not. GCC runs constructors of priority 101 before the default-priority construction of
// every other object, and the C runtime has split the command line into __argc and __argv
// before it runs any of them. A program of the Windows subsystem opens no console: the answer
// goes to the standard output it was given ("relievo.exe --help | more" in a console window).
#include <cstdlib>

#include "app/command_line_first.h"

__attribute__((constructor(101))) static void AnswerCommandLineFirst() {
    AnswerCommandLineAndApplyOptions(__argc, __argv);
}
