// server.cpp -- a private Xvfb, started on a display number of its own and connected to.
#include "tests/e2e/server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/harness_local.h"
#include "tests/e2e/waits.h"

// X11 last: its macros (None, Bool, Status) would clash with GoogleTest's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace e2e {

namespace {

// Ends a child: SIGTERM, then SIGKILL if it has not gone after a while.
void EndChild(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    auto start = Clock::now();
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Expired(start, 3000)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        SleepMs(10);
    }
}

// Windows come and go while the harness looks at them (the program makes and
// drops helper windows): a request on a window that is gone just fails.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XServer::~XServer() {
    if (display_) XCloseDisplay(display_);
    EndChild(pid_);
}

bool XServer::Start(int width, int height, int depth, int dpi) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return false;
    }
    std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    pid_ = fork();
    if (pid_ < 0) {
        error_ = "fork failed";
        return false;
    }
    if (pid_ == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::string fd = std::to_string(fds[1]);
        const std::string resolution = std::to_string(dpi);
        if (dpi > 0)
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi",
                   resolution.c_str(), "-nolisten", "tcp", (char*)nullptr);
        else
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number and a newline once it accepts connections.
    std::string number;
    auto start = Clock::now();
    while (!Expired(start, kDefaultTimeoutMs)) {
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report a display (is it installed?)";
        return false;
    }
    name_ = ":" + number;
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
        error_ = "cannot open display " + name_;
        return false;
    }
    int event, errorBase, major, minor;
    if (!XTestQueryExtension(display_, &event, &errorBase, &major, &minor)) {
        error_ = "no XTest on " + name_;
        return false;
    }
    return true;
}

}  // namespace e2e
