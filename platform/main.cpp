// main.cpp -- the process entry: starts the layer, runs the program's WinMain.
//
//  [x] SDL's video and timer started before WinMain, stopped after it; without an X
//      display WinMain still runs and fails to create its window
//  [x] the command line: the arguments joined by blanks (the program reads none)
//  [x] show command SW_SHOWDEFAULT; the exit status is WinMain's result
//  [x] SIGPIPE ignored from before the static objects on: a closed standard error
//      fails writes, it does not end the program
//  [ ] no previous instance (always 0)
//
// Static objects (appLog, viewFrame) are constructed before main and need
// nothing of SDL.
#include <signal.h>

#include <string>

#include "platform/platform_local.h"

// Standard error may be a pipe whose reader has gone ("relievo 2>&1 | head -n 3"): a
// write to it then fails (EPIPE) instead of ending the process, and the log file and the
// program go on. Set before the static objects are built, since the log writes to
// standard error from its constructor on.
__attribute__((constructor(101))) static void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

int main(int argc, char** argv) {
    // Without an X display the program still starts; its window cannot be created, so
    // the log and the exit status say so (the display is named on standard error).
    if (!platform::StartLayer(false) && !platform::StartLayerWithoutDisplay()) return 1;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    int result = WinMain(platform::ModuleInstance(), 0, commandLine.data(), SW_SHOWDEFAULT);
    platform::StopLayer();
    return result;
}
