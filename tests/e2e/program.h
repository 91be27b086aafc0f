// program.h -- the real relievo binary run by a test: Program, and Launched (a private server
// with the program on it and its main window, what most tests begin with). Program's members
// come in four groups, each defined in the file of its concept: the process (program.cpp),
// the input (input.cpp), its windows (window_watch.cpp) and what it holds (resources.cpp).
#pragma once

#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/input.h"
#include "tests/e2e/server.h"
#include "tests/e2e/waits.h"
#include "tests/e2e/window_watch.h"

namespace e2e {

// The built relievo binary, run in a temporary directory of its own on the given server.
class Program {
public:
    // -- The process (program.cpp) -------------------------------------------------------

    explicit Program(XServer& server);
    ~Program();  // kills the program if it still runs; removes the directory unless kept
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Makes the directory, copies assets/*.bmp into it when they exist, starts the binary.
    bool Start();
    // What the next Start runs: program (found on PATH when it has no slash, as a desktop's
    // launcher finds it) with the arguments, in place of the built binary alone.
    void SetCommand(const std::string& program, std::vector<std::string> arguments) {
        program_ = program;
        arguments_ = std::move(arguments);
    }
    // An environment variable for the program, set before the next Start.
    void SetEnvironment(const std::string& name, const std::string& value) {
        environment_.emplace_back(name, value);
    }
    // The program's arguments from the next Start on (none by default).
    void SetArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    // An environment variable the program must not have (DISPLAY, SDL_VIDEODRIVER), from
    // the next Start on.
    void UnsetEnvironment(const std::string& name) { unset_.push_back(name); }
    // Run by the next Start on the run directory, after the pictures are copied into it
    // and before the program starts: to take them away, or put something else there.
    void BeforeStart(std::function<void(const std::string& directory)> prepare) {
        prepare_ = std::move(prepare);
    }
    // From the next Start on, the program's standard output and error go together into a
    // pipe (as "relievo 2>&1 | ...") instead of files; TakeOutputPipe hands its reading end
    // to the test, which closes it when it has read enough.
    void SendOutputToPipe() { outputToPipe_ = true; }
    int TakeOutputPipe() {
        int fd = outputPipe_;
        outputPipe_ = -1;
        return fd;
    }
    // How the next Start starts the process, as a shell or a wrapper can: with these of its
    // standard descriptors closed ("relievo 2>&-"), with a file-size limit in bytes
    // ("ulimit -f"), with a signal ignored ("nohup" ignores SIGHUP). Otherwise descriptors
    // 0-2 are open, there is no file-size limit, no signal is blocked and every one has its
    // default action, whatever the test program's own are.
    void CloseAtStart(std::vector<int> descriptors) { closed_ = std::move(descriptors); }
    void LimitFileSize(long bytes) { fileSizeLimit_ = bytes; }
    void IgnoreAtStart(int signal) { ignored_.push_back(signal); }
    const std::string& Directory() const { return directory_; }
    // A path beside the run directory for the test's own files (screenshots);
    // kept with the run when the test fails.
    std::string FilePath(const std::string& name) const { return root_ + "/" + name; }
    // Keeps the run's files when it goes, as a failed test does: for a test that records a
    // run's failure only later.
    void KeepFiles() { keep_ = true; }

    // Waits for the program to end: its exit status, 128 + the signal when one
    // ended it, or -1 when it was still running after the time-out (it is then killed).
    int WaitForExit(int timeoutMs = kDefaultTimeoutMs);
    bool Running();

    // Waits until the started binary (the exec done) ignores the signal, polling its state
    // every 0.2 ms: the moment a disposition the program sets takes effect. False when that
    // did not come within the time-out or the program ended first.
    bool WaitUntilIgnoring(int signal, int timeoutMs = kDefaultTimeoutMs);
    // Whether the process ignores the signal now (SigIgn of /proc/<pid>/status).
    bool Ignores(int signal) const;

    // The process id while it runs (0 once it has ended), for reading /proc.
    pid_t Pid() const { return pid_; }

    // Bump.wri and the program's standard error, as they are now.
    std::string ReadLog() const;
    std::string ReadStandardError() const;

    // Waits until the program is through the last display switch its log shows: the pictures
    // loaded ("Time to load textures") after the switch began ("Changing Display Mode.."), so
    // the window it made is through its creation, which reads them and writes the log after
    // the window maps. At once when it has not switched. False when that did not come within
    // the time-out (a switch that fails makes no window).
    bool WaitForSwitchDone(int timeoutMs = kDefaultTimeoutMs);

    // -- The input, as a person and a window manager give it (input.cpp) -----------------

    // Asks the window to close (WM_DELETE_WINDOW), as a window manager does. False when the
    // window was gone by the time the request reached the server, so that no one got it.
    bool Close(const TopWindow& window);
    // Gives the window the keyboard focus, as a window manager would on a click.
    void Focus(const TopWindow& window);
    // Gives the window the keyboard focus (Focus) and waits until the program has taken it:
    // SDL takes it in the first event pump 200 ms after the pump that saw it, and the
    // program pumps once a frame, so this waits for frames on either side of those 200 ms.
    // False when the frames stopped.
    bool TakeFocus(const TopWindow& window);

    // Real input through XTest. Key names are X keysym names ("Escape", "slash",
    // "o"); modifiers are held around the key, pressed in order and released
    // in reverse.
    void Key(const char* keysym, std::initializer_list<const char*> modifiers = {});
    void KeyDown(const char* keysym);
    void KeyUp(const char* keysym);
    // A key sent to the window as a synthetic event (XSendEvent), press then release, as
    // "xdotool key --window", on-screen keyboards and automation tools send them: it goes
    // to that window whatever has the focus, and no key goes down on the server.
    void SendKey(const TopWindow& window, const char* keysym);
    // Pointer positions are in window coordinates (the menu bar included).
    void MoveTo(const TopWindow& window, int x, int y);
    // Moves the pointer as a program does (XWarpPointer): the window gets its motion
    // events, but the server sends no raw device events, as Xwayland sends none for
    // absolute motion.
    void WarpTo(const TopWindow& window, int x, int y);
    void Click(const TopWindow& window, int x, int y, int button = 1);
    void ButtonDown(int button = 1);
    void ButtonUp(int button = 1);
    // Press at from, move in steps, release at to.
    void Drag(const TopWindow& window, int fromX, int fromY, int toX, int toY, int button = 1,
              int steps = 10);

    using DropResult = e2e::DropResult;
    // Drags the files over the window to (x, y) (window coordinates) and drops them there, as a
    // file manager does: the harness is the XDND drag source (version 5), offering the files
    // as a text/uri-list, on a connection of its own. Returns once the window has finished
    // with the drop or turned it down, or at the time-out.
    DropResult DropFiles(const TopWindow& window, const std::vector<std::string>& paths, int x,
                         int y, int timeoutMs = kDefaultTimeoutMs);
    // The same with the text/uri-list given as it is offered, byte for byte: entries that are
    // no file URI, empty lines, a list with no line ending.
    DropResult DropUriList(const TopWindow& window, const std::string& list, int x, int y,
                           int timeoutMs = kDefaultTimeoutMs);

    // -- Its windows (window_watch.cpp) --------------------------------------------------

    // Waits until a mapped top-level window whose title starts with prefix exists.
    TopWindow WaitForWindow(const std::string& titlePrefix, int timeoutMs = kDefaultTimeoutMs);
    // The window's title and geometry now.
    TopWindow Refresh(const TopWindow& window) const;

    // The size of the window's icon (_NET_WM_ICON, its first image); false when it has none.
    bool IconSize(const TopWindow& window, int* width, int* height) const;

    // The window's pixels now (XGetImage).
    Image Screenshot(const TopWindow& window) const;
    // Screenshots until done holds for one, or until the time-out; the last one.
    Image WaitForScreen(const TopWindow& window, const std::function<bool(const Image&)>& done,
                        int timeoutMs = kDefaultTimeoutMs);
    // Waits until the window shows a picture other than the one it shows now: a frame drawn
    // from now on. False when none came within the time-out.
    bool WaitForFrame(const TopWindow& window, int timeoutMs = kDefaultTimeoutMs);
    // Whether the pointer shows a cursor with any visible pixel now (XFixes): false over
    // a window of the program while it hides the cursor.
    bool CursorVisible() const;

    // -- What it holds (resources.cpp) ---------------------------------------------------

    // Its open descriptors now, each with what it refers to (the link in /proc: a path,
    // "socket:[N]", "pipe:[N]"); empty when unknown.
    std::map<int, std::string> OpenFileTargets() const;
    // Its resident size (VmRSS, KiB) now, from /proc; -1 when unknown.
    long ResidentKiB() const;
    // The number of X resources of the type ("WINDOW", "GLXContext", "PIXMAP") that the
    // client owning the window holds on the server now (X-Resource); -1 when unknown.
    int ResourceCount(const TopWindow& window, const char* type) const;
    // Every X resource the program holds on the server now, by type name ("WINDOW",
    // "COLORMAP", "GLXContext", ...), over all its connections (the clients of its process,
    // X-Resource 1.2); empty when unknown.
    std::map<std::string, int> ResourceCounts() const;

private:
    XServer& server_;
    std::string root_;       // temporary root: holds the run directory and the captures
    std::string directory_;  // the program's working directory
    pid_t pid_ = 0;
    int status_ = -1;
    std::string program_;  // empty: the built binary
    std::vector<std::string> arguments_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::vector<std::string> unset_;
    std::function<void(const std::string&)> prepare_;
    bool outputToPipe_ = false;
    int outputPipe_ = -1;
    bool keep_ = false;
    std::vector<int> closed_;
    long fileSizeLimit_ = -1;  // none
    std::vector<int> ignored_;
};

// A private server with the program on it, started, and its main window: what most tests
// begin with. Start starts both and waits for the window captioned "Relievo"; a failure
// says which did not come (with the program's standard error once it runs).
struct Launched {
    XServer x;
    Program relievo{x};
    TopWindow window;

    ::testing::AssertionResult Start();
};

}  // namespace e2e
