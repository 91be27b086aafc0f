// main.cpp -- the process entry: starts the layer, runs the program's WinMain.
//
//  [x] SDL's video and timer started before WinMain, stopped after it; without an X
//      display WinMain still runs and fails to create its window
//  [x] the command line: the arguments joined by blanks (the program reads none)
//  [x] show command SW_SHOWDEFAULT; the exit status is WinMain's result
//  [ ] no previous instance (always 0)
//
// Static objects (appLog, viewFrame) are constructed before main and need
// nothing of SDL.
#include <string>

#include "platform/platform_local.h"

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
