// server.h -- a private X server for one test: a fresh Xvfb, so that tests run in parallel
// without sharing focus or pointer.
#pragma once

#include <sys/types.h>

#include <string>

typedef struct _XDisplay Display;

namespace e2e {

// The screen of the harness's servers, unless a test asks for another: the full-screen
// window's size.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// A private Xvfb: 1280 x 1024 at 24 bits, no TCP, its own display number.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb and connects to it; false (with the reason in Error()) when it cannot. dpi: the
    // screen's resolution (Xvfb's -dpi), 0 for Xvfb's own (100 dpi).
    bool Start(int width = kScreenWidth, int height = kScreenHeight, int depth = 24, int dpi = 0);
    const std::string& Name() const { return name_; }  // ":N"
    Display* display() const { return display_; }
    const std::string& Error() const { return error_; }

private:
    pid_t pid_ = 0;
    std::string name_;
    Display* display_ = nullptr;
    std::string error_;
};

}  // namespace e2e
