// main.cpp -- the process entry: readies the process, starts the layer, runs the program's
// WinMain.
//
//  [x] the process's first code (.preinit_array, before every constructor): descriptors
//      0-2 that came closed opened on /dev/null; the termination signals caught
//      (sdl/layer.cpp); SIGPIPE and SIGXFSZ ignored
//  [x] SDL's video and timer started before WinMain, stopped after it; without an X
//      display WinMain still runs and fails to create its window
//  [x] the command line: the arguments joined by blanks (the program reads none)
//  [x] show command SW_SHOWDEFAULT; the exit status is WinMain's result
//  [ ] no previous instance (always 0)
//
// Static objects (appLog, viewFrame) are constructed before main and need
// nothing of SDL.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/platform_local.h"

namespace {

// A descriptor 0, 1 or 2 that came closed ("relievo 2>&-") would be taken by the next file
// or connection opened: the X connection on 2 would get the log's copies to standard error
// in its protocol stream. Each is opened on /dev/null instead, lowest first, so each open
// gives the one missing.
void OpenClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// The process's first code: glibc runs .preinit_array before the shared libraries'
// constructors and the program's own (the static objects, and the command line's answer),
// so nothing has opened a file or a connection yet, and a termination signal from here on
// ends the program through its close request.
//   SIGPIPE: standard error may be a pipe whose reader has gone ("relievo 2>&1 | head -n 3");
//   a write to it then fails (EPIPE) and the log file and the program go on.
//   SIGXFSZ: past a file-size limit (ulimit -f) a write fails (EFBIG) and takes the writer's
//   own error path (the log drops the line, F12 reports the picture not saved).
void PrepareProcess(int, char**, char**) {
    OpenClosedStandardDescriptors();
    platform::CatchTerminationSignals();
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

using PreinitFunction = void (*)(int, char**, char**);
__attribute__((section(".preinit_array"), used)) static PreinitFunction prepareProcess =
    PrepareProcess;

int main(int argc, char** argv) {
    // Without an X display the program still starts; its window cannot be created, so
    // the log and the exit status say so (the display is named on standard error).
    if (!platform::StartLayer(platform::LayerMode::Display) &&
        !platform::StartLayer(platform::LayerMode::NoDisplay))
        return 1;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    int result = WinMain(platform::ModuleInstance(), 0, commandLine.data(), SW_SHOWDEFAULT);
    platform::StopLayer();
    return result;
}
