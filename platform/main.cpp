// main.cpp -- the process entry: starts the layer, runs the program's WinMain.
//
//  [x] SDL's video and timer started before WinMain, stopped after it
//  [x] the command line: the arguments joined by blanks (the program reads none)
//  [x] show command SW_SHOWDEFAULT; the exit status is WinMain's result
//  [ ] no previous instance (always 0)
//
// Static objects (appLog, viewFrame) are constructed before main and need
// nothing of SDL.
#include <string>

#include "platform/platform_local.h"

int main(int argc, char** argv) {
    if (!platform::StartLayer(false)) return 1;  // SDL's reason is on standard error
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    int result = WinMain(platform::ModuleInstance(), 0, commandLine.data(), SW_SHOWDEFAULT);
    platform::StopLayer();
    return result;
}
