// harness.h -- end-to-end tests of the real relievo binary on a private X server.
//
// Each test owns an XServer (a fresh Xvfb, so tests run in parallel without
// sharing focus or pointer) and starts the program in a fresh temporary
// directory that holds the pictures from assets/ when they exist. The harness
// finds the program's window by title, reads its geometry, drives it with real
// X input (XTest), asks it to close as a window manager would, takes
// screenshots, waits for the exit and reads the log.
//
//     e2e::XServer x;
//     ASSERT_TRUE(x.Start());
//     e2e::Program relievo(x);
//     ASSERT_TRUE(relievo.Start());
//     e2e::TopWindow w = relievo.WaitForWindow("Relievo");
//     ...
//     relievo.Close();
//     EXPECT_EQ(relievo.WaitForExit(), 0);
//     EXPECT_TRUE(e2e::LinesInOrder(relievo.ReadLog(), {"WM_CLOSE", "WM_DESTROY"}));
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

typedef struct _XDisplay Display;

namespace e2e {

// How long the harness waits for the program to show or to leave, at most. Once the test has
// failed, every wait of the harness (and WaitUntil) looks once and returns at once, and
// WaitForExit gives the program 3 s at most: a test stops at the first wait that runs out
// instead of waiting out each of its later steps.
constexpr int kDefaultTimeoutMs = 20000;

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

    // Starts Xvfb and connects to it; false (with the reason in Error()) when it cannot.
    bool Start(int width = kScreenWidth, int height = kScreenHeight, int depth = 24);
    const std::string& Name() const { return name_; }  // ":N"
    Display* display() const { return display_; }
    const std::string& Error() const { return error_; }

private:
    pid_t pid_ = 0;
    std::string name_;
    Display* display_ = nullptr;
    std::string error_;
};

// An RGB picture, 8 bits a channel, rows top-down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3

    uint32_t Pixel(int x, int y) const;  // 0xRRGGBB
    // A PNG file (stored deflate blocks, no compression); false on a write error.
    bool WritePng(const std::string& path) const;
};

// A top-level window of the program, with its place relative to the root.
struct TopWindow {
    unsigned long id = 0;  // the X window; 0 when none was found
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    explicit operator bool() const { return id != 0; }
};

// X modifier keys, by keysym name.
constexpr const char* kAlt = "Alt_L";
constexpr const char* kShift = "Shift_L";
constexpr const char* kControl = "Control_L";

// The built relievo binary, run in a temporary directory of its own on the given server.
class Program {
public:
    explicit Program(XServer& server);
    ~Program();  // kills the program if it still runs; removes the directory unless kept
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Makes the directory, copies assets/*.bmp into it when they exist, starts the binary.
    bool Start();
    // An environment variable for the program, set before the next Start.
    void SetEnvironment(const std::string& name, const std::string& value) {
        environment_.emplace_back(name, value);
    }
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

    // Waits until a mapped top-level window whose title starts with prefix exists.
    TopWindow WaitForWindow(const std::string& titlePrefix, int timeoutMs = kDefaultTimeoutMs);
    // The window's title and geometry now.
    TopWindow Refresh(const TopWindow& window) const;

    // The size of the window's icon (_NET_WM_ICON, its first image); false when it has none.
    bool IconSize(const TopWindow& window, int* width, int* height) const;

    // Asks the window to close (WM_DELETE_WINDOW), as a window manager does. False when the
    // window was gone by the time the request reached the server, so that no one got it.
    bool Close(const TopWindow& window);
    // Gives the window the keyboard focus, as a window manager would on a click.
    void Focus(const TopWindow& window);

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

    // What a drag of files over the window and their drop came to, as the drag source saw it.
    struct DropResult {
        bool target = false;     // the window said it takes drops (XdndAware)
        bool accepted = false;   // it answered the drag's position: it would take the files
        bool requested = false;  // it asked for the files (the selection, as text/uri-list)
        bool finished = false;   // it said it was done with the drop (XdndFinished)
        bool success = false;    // ... and that the drop succeeded
    };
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

    // The window's pixels now (XGetImage).
    Image Screenshot(const TopWindow& window) const;
    // Screenshots until done holds for one, or until the time-out; the last one.
    Image WaitForScreen(const TopWindow& window, const std::function<bool(const Image&)>& done,
                        int timeoutMs = kDefaultTimeoutMs);
    // Waits until the window shows a picture other than the one it shows now: a frame drawn
    // from now on. False when none came within the time-out.
    bool WaitForFrame(const TopWindow& window, int timeoutMs = kDefaultTimeoutMs);
    // Waits until the program is through the last display switch its log shows: the pictures
    // loaded ("Time to load textures") after the switch began ("Changing Display Mode.."), so
    // the window it made is through its creation, which reads them and writes the log after
    // the window maps. At once when it has not switched. False when that did not come within
    // the time-out (a switch that fails makes no window).
    bool WaitForSwitchDone(int timeoutMs = kDefaultTimeoutMs);
    // Gives the window the keyboard focus (Focus) and waits until the program has taken it:
    // SDL takes it in the first event pump 200 ms after the pump that saw it, and the
    // program pumps once a frame, so this waits for frames on either side of those 200 ms.
    // False when the frames stopped.
    bool TakeFocus(const TopWindow& window);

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
    // Its open descriptors now, each with what it refers to (the link in /proc: a path,
    // "socket:[N]", "pipe:[N]"); empty when unknown.
    std::map<int, std::string> OpenFileTargets() const;
    // Its resident size (VmRSS, KiB) now, from /proc; -1 when unknown.
    long ResidentKiB() const;
    // Whether the pointer shows a cursor with any visible pixel now (XFixes): false over
    // a window of the program while it hides the cursor.
    bool CursorVisible() const;
    // The number of X resources of the type ("WINDOW", "GLXContext", "PIXMAP") that the
    // client owning the window holds on the server now (X-Resource); -1 when unknown.
    int ResourceCount(const TopWindow& window, const char* type) const;
    // Every X resource the program holds on the server now, by type name ("WINDOW",
    // "COLORMAP", "GLXContext", ...), over all its connections (the clients of its process,
    // X-Resource 1.2); empty when unknown.
    std::map<std::string, int> ResourceCounts() const;

    // Bump.wri and the program's standard error, as they are now.
    std::string ReadLog() const;
    std::string ReadStandardError() const;

private:
    XServer& server_;
    std::string root_;       // temporary root: holds the run directory and the captures
    std::string directory_;  // the program's working directory
    pid_t pid_ = 0;
    int status_ = -1;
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

// Watches, on a connection of its own, the top-level windows created from the moment it is
// made: when each is mapped and destroyed, and every title it takes, in order. The titles are
// the requests that set them, recorded by the server (RECORD) as they arrive, so none is
// missed however soon the next one follows; without RECORD they are read when their change
// is seen, which can miss one that another replaced at once. Poll (or WaitForMapped, which
// polls every millisecond) takes what has arrived.
class WindowWatch {
public:
    explicit WindowWatch(XServer& server);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Takes the events that have arrived.
    void Poll();
    // A window created since the watch began, mapped now, other than except; 0 when none
    // came within the time-out.
    unsigned long WaitForMapped(unsigned long except = 0, int timeoutMs = kDefaultTimeoutMs);
    // The titles the window has had, first to last (none that was empty), up to now.
    std::vector<std::string> Titles(unsigned long window);

private:
    struct Watched {
        unsigned long id;
        bool mapped;
        bool destroyed;
        std::vector<std::string> titles;
    };
    // A title as a request set it: the window, the property (_NET_WM_NAME or WM_NAME), the text.
    struct Recorded {
        unsigned long window;
        unsigned long property;
        std::string title;
    };
    friend struct TitleRecorder;
    Watched* Find(unsigned long id);
    void NoteTitle(Watched& window);
    // Takes every record of the requests the server has carried out so far; false when
    // they do not all come within the time-out.
    bool CatchUp(int timeoutMs = kDefaultTimeoutMs);

    Display* display_ = nullptr;
    Display* record_ = nullptr;  // the RECORD data connection; null without RECORD
    unsigned long context_ = 0;
    unsigned long netName_ = 0, name_ = 0;  // the two title properties' atoms
    unsigned long mark_ = 0;                // the property CatchUp sets on the root window
    unsigned long marksSent_ = 0, marksSeen_ = 0;
    std::vector<Watched> windows_;
    std::vector<Recorded> recorded_;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
std::vector<std::string> SplitLines(const std::string& text);

// True when line matches pattern in full. In a pattern "%u" stands for digits,
// "%i" for an optionally signed integer, "%f" for a decimal number and "%s"
// for any text; "%%" is a percent sign.
bool MatchLine(const std::string& pattern, const std::string& line);
// Each pattern matches a line of the text, in the given order (other lines may
// come between); the failure names the first pattern not found after the
// previous match.
::testing::AssertionResult LinesInOrder(const std::string& text,
                                        const std::vector<std::string>& patterns);

// What the program holds, sampled again and again (after each display switch, each About
// box): its X resources by type, its open files, its resident size. Whatever one repetition
// keeps grows with their count; what the first ones set up once, and the swings of the
// allocator from one sample to the next, do not. So the growth is taken over the second
// half of the samples, between the median of the ten around the middle and the median of
// the last ten. A file counts when it is open in each of a few readings of the sample: one
// the program opens for a moment (a log line being written, a picture being read) does not,
// one it keeps does.
class Holdings {
public:
    void Sample(const Program& program);
    size_t Count() const { return resident_.size(); }
    // The X resource types (and "open files") that grew over the second half.
    std::vector<std::string> Grown() const;
    // The resident size's growth over the second half, in KiB a sample.
    double ResidentKiBPerSample() const;
    // The figures at the first sample, the middle and the end, for the test's output.
    std::string Report() const;

private:
    long MedianOf(const std::string& what, size_t from, size_t to) const;
    std::vector<std::map<std::string, int>> counts_;  // X resources, and "open files"
    std::vector<long> resident_;
};

// Sleeps, for tests that must let the program run a while.
void SleepMs(int ms);

// Asks done every pollMs until it holds or the time-out passes (at once after a failure, as
// the harness's own waits); whether it held. For a test's waits on what the harness has no
// wait of its own for (a log line, a file).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kDefaultTimeoutMs,
               int pollMs = 20);

}  // namespace e2e
