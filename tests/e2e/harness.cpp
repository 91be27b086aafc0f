// harness.cpp -- a private Xvfb, the relievo process, X input through XTest,
// screenshots as PNG, and the log-line matcher.
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/record.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The comparison is strict, so a time-out of 0 runs out once the clock has moved at all. The
// steady clock keeps a change of the system time from stretching or cutting a wait.
bool Expired(Clock::time_point start, int timeoutMs) {
    return Clock::now() - start > std::chrono::milliseconds(timeoutMs);
}

// How long a wait of the test may take: its time-out, or nothing once the test has failed.
// A failure is most often a wait that ran out (the window did not come, the popup did not
// open), and every later step of the same test would then wait out its own time-out in vain:
// a test of eight such steps took 160 s to report one fault. So after the first failure each
// wait looks once and returns what it sees.
int Budget(int timeoutMs) { return ::testing::Test::HasFailure() ? 0 : timeoutMs; }

// Ends a child: SIGTERM, then SIGKILL if it has not gone after a while.
void EndChild(pid_t pid) {
    // A pid of 0 or below must not reach kill(): 0 would signal the test's own process group, and
    // -1 every process it may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    auto start = Clock::now();
    // waitpid() gives 0 only while the child still runs. Its pid (just reaped) and -1 (no such
    // child) both end the loop.
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Expired(start, 3000)) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this wait may block; it reaps the child, which would
            // otherwise stay as a zombie.
            waitpid(pid, nullptr, 0);
            return;
        }
        SleepMs(10);
    }
}

// Windows come and go while the harness looks at them (the program makes and
// drops helper windows): a request on a window that is gone just fails.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Prefers the UTF-8 title in _NET_WM_NAME and falls back to WM_NAME through XFetchName. The result
// is empty when neither is set or the window has gone. The length of 1024 counts 32-bit units, so
// at most 4096 bytes are read.
std::string WindowTitle(Display* display, Window window) {
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        // A property of another type than UTF8_STRING comes back with no items, which leaves the
        // title empty and leads on to the WM_NAME fallback.
        title.assign((const char*)data, count);
        XFree(data);
        if (!title.empty()) return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Fills the position, size and title, and returns whether the window is viewable. An unmapped
// window is therefore filled in and still gives false, while one that has gone leaves the output
// untouched; Refresh relies on both.
bool Geometry(Display* display, Window window, TopWindow* out) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    Window child;
    int x = 0, y = 0;
    // Translating the window's own origin to the root gives its place on the screen even when it
    // sits inside another window, where the x and y of its attributes would be relative to that
    // parent.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    out->id = window;
    out->x = x;
    out->y = y;
    out->width = attributes.width;
    out->height = attributes.height;
    out->title = WindowTitle(display, window);
    return attributes.map_state == IsViewable;
}

// PNG pieces: CRC-32 of chunks, Adler-32 of the zlib stream.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        // Each entry is the remainder of one byte value, worked out bit by bit from the low end;
        // the loop over the data then takes a whole byte per lookup.
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    // The value is inverted on the way in and out, so an earlier result can be passed as crc to go
    // on with the next piece of data. With the default of 0 the register starts with all bits set.
    crc ^= 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    // The highest byte goes first, as PNG and the zlib trailer want it: 0x01020304 is appended as
    // 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(value >> shift));
}

// Appends length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, so the start is noted only after the length has been written. The type must have four
// characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(out, (uint32_t)data.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// One pattern element against the text from position i; calls on for the rest.
bool MatchFrom(const std::string& p, size_t pi, const std::string& s, size_t si) {
    // Literal characters and numbers are matched in this loop; only "%s" needs recursion, because
    // it alone can end in several places. A lone "%" at the end of the pattern has no kind after
    // it and is compared as a plain character.
    while (pi < p.size()) {
        if (p[pi] == '%' && pi + 1 < p.size()) {
            char kind = p[pi + 1];
            pi += 2;
            if (kind == '%') {
                if (si >= s.size() || s[si] != '%') return false;
                ++si;
                continue;
            }
            if (kind == 's') {
                // Tries the longest run first, down to an empty one. For "a%sb" against "axbb" the
                // end 4 fails since no "b" is left, then the end 3 matches and "%s" stands for
                // "xb". The test comes before the decrement, so the loop also ends properly when
                // si is 0.
                for (size_t end = s.size() + 1; end-- > si;)
                    if (MatchFrom(p, pi, s, end)) return true;
                return false;
            }
            // All other kinds read decimal digits. Only "%i" and "%f" take a leading minus, so
            // "%u" refuses "-5".
            size_t j = si;
            if ((kind == 'i' || kind == 'f') && j < s.size() && s[j] == '-') ++j;
            size_t digits = j;
            while (j < s.size() && isdigit((unsigned char)s[j])) ++j;
            bool any = j > digits;
            if (kind == 'f' && j < s.size() && s[j] == '.') {
                size_t fraction = ++j;
                while (j < s.size() && isdigit((unsigned char)s[j])) ++j;
                // One digit on either side of the point is enough: "5." and ".5" are numbers for
                // "%f", but "." and "-" alone are not. An exponent is not read.
                any = any || j > fraction;
            }
            if (!any) return false;
            // Numbers are greedy: "%u%u" is not a pattern worth supporting.
            si = j;
            continue;
        }
        if (si >= s.size() || s[si] != p[pi]) return false;
        ++pi;
        ++si;
    }
    // The pattern has to cover the whole text; anything left over at the end of the line is a
    // mismatch.
    return si == s.size();
}

}  // namespace

// ---------------------------------------------------------------------------
// Launched
// ---------------------------------------------------------------------------

::testing::AssertionResult Launched::Start() {
    // The server must come first, because the program is given the server's display name in its
    // environment.
    if (!x.Start()) return ::testing::AssertionFailure() << x.Error();
    if (!relievo.Start()) return ::testing::AssertionFailure() << "relievo did not start";
    // The title only has to begin with this text. The wait also ends early when the program exits,
    // and the message below then shows what it wrote to its standard error.
    window = relievo.WaitForWindow("Relievo");
    if (!window)
        return ::testing::AssertionFailure() << "no window:\n" << relievo.ReadStandardError();
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Holdings
// ---------------------------------------------------------------------------

namespace {

// Takes a copy, so sorting does not disturb the caller's samples. For an even number of values it
// gives the upper of the two middle ones: {1, 2, 3, 4} gives 3.
long Median(std::vector<long> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// Takes one sample, which lasts at least 40 ms because of the two pauses. Both vectors grow by one
// entry per call, so the same index means the same sample in counts_ and resident_; Report depends
// on that.
void Holdings::Sample(const Program& program) {
    std::map<std::string, int> counts = program.ResourceCounts();
    // The descriptors open to the same file in three readings 20 ms apart.
    std::map<int, std::string> kept = program.OpenFileTargets();
    for (int reading = 1; reading < 3; ++reading) {
        SleepMs(20);
        const std::map<int, std::string> now = program.OpenFileTargets();
        for (auto it = kept.begin(); it != kept.end();) {
            auto found = now.find(it->first);
            // A descriptor stays only while the same number leads to the same target in each
            // reading. One that was closed, or closed and reused for another file, drops out, so
            // files open for a moment are not counted as held.
            it = found != now.end() && found->second == it->second ? std::next(it) : kept.erase(it);
        }
    }
    // The descriptors go into the same map as the X resource types, so Grown compares them in the
    // same way.
    counts["open files"] = int(kept.size());
    counts_.push_back(counts);
    resident_.push_back(program.ResidentKiB());
}

// Works on the half-open range from..to. A sample in which the type does not appear counts as 0
// instead of being left out, so a type that shows up late is seen as growth.
long Holdings::MedianOf(const std::string& what, size_t from, size_t to) const {
    std::vector<long> values;
    for (size_t i = from; i < to && i < counts_.size(); ++i) {
        auto it = counts_[i].find(what);
        values.push_back(it == counts_[i].end() ? 0 : it->second);
    }
    return Median(values);
}

// Names the types whose median over the last ten samples is above the median over ten around the
// middle. With 40 samples these are 30 to 39 against 15 to 24. The medians hide a single odd
// sample, and growth that has ended before the middle window does not count.
std::vector<std::string> Holdings::Grown() const {
    std::vector<std::string> grown;
    const size_t n = counts_.size(), half = n / 2;
    // A run that is too short gives a non-empty answer, so a test that expects an empty list fails
    // instead of passing without evidence.
    if (n < 20) return {"too few samples"};
    std::map<std::string, int> types;
    // Collects every type name seen in some sample. The inserted counts do not matter; only the
    // keys are used below.
    for (const auto& sample : counts_) types.insert(sample.begin(), sample.end());
    for (const auto& type : types)
        if (MedianOf(type.first, n - 10, n) > MedianOf(type.first, half - 5, half + 5))
            grown.push_back(type.first);
    return grown;
}

// The slope of the resident memory between two medians. With 40 samples the windows are centred
// near 20 and 35, so the divisor is 40 - 5 - 20 = 15; medians of 10000 and 10030 KiB give 2 KiB a
// sample. Memory that shrinks gives a negative value.
double Holdings::ResidentKiBPerSample() const {
    const size_t n = resident_.size(), half = n / 2;
    // With fewer than 20 samples there is no figure, and 0 stands for that too; Grown is the one
    // that reports the shortage.
    if (n < 20) return 0;
    const long middle =
        Median(std::vector<long>(resident_.begin() + half - 5, resident_.begin() + half + 5));
    const long end = Median(std::vector<long>(resident_.end() - 10, resident_.end()));
    return double(end - middle) /
           double(n - 5 - half);  // from the one window's middle to the other's
}

std::string Holdings::Report() const {
    std::ostringstream out;
    const size_t n = counts_.size();
    if (!n) return "no samples";
    for (size_t i : {size_t(0), n / 2 - 1, n - 1}) {
        out << "after sample " << i + 1 << ":";
        for (const auto& [type, count] : counts_[i]) out << " " << type << "=" << count;
        out << ", resident " << resident_[i] << " KiB\n";
    }
    out << "resident growth over the second half: " << ResidentKiBPerSample() << " KiB a sample";
    return out.str();
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
    timeoutMs = Budget(timeoutMs);
    const auto start = Clock::now();
    for (;;) {
        // The condition is asked before the time is checked, so it is evaluated at least once even
        // when Budget gives 0, and once more after the last sleep.
        if (done()) return true;
        if (Expired(start, timeoutMs)) return false;
        SleepMs(pollMs);
    }
}

// ---------------------------------------------------------------------------
// XServer
// ---------------------------------------------------------------------------

XServer::~XServer() {
    // The connection is closed while the server still lives. Xlib ends the whole process when it
    // meets a broken connection, so stopping the server first could take the test down.
    if (display_) XCloseDisplay(display_);
    EndChild(pid_);
}

// Starts Xvfb and lets it choose a free display number, which it reports through a pipe, so
// several test runs can go on side by side. On failure Error() tells the reason. The wait uses the
// full default time-out, not Budget.
bool XServer::Start(int width, int height, int depth) {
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
        // The server's own messages are dropped, so they do not mix with the test's output.
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        // The pipe was made without close-on-exec, so its write end stays open in Xvfb under the
        // same number, which is passed here as text.
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", (char*)nullptr);
        // Reached only when the exec failed. _exit() leaves out the exit handlers and buffered
        // output that the child copied from the test. The pipe closes with it, and the parent sees
        // the end of the data.
        _exit(127);
    }
    // The parent must give up its copy of the write end; otherwise the read below would not see
    // the end of the pipe when Xvfb dies without reporting.
    close(fds[1]);
    // Xvfb writes its display number and a newline once it accepts connections.
    std::string number;
    auto start = Clock::now();
    while (!Expired(start, kDefaultTimeoutMs)) {
        pollfd p = {fds[0], POLLIN, 0};
        // Waits in slices of 100 ms so the time-out above is checked again even when nothing
        // arrives.
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        // Reads one character at a time up to the newline: "99" and a newline give the number "99"
        // and the display name ":99".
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
    // The handler holds for the whole process, not just this connection. Xlib's default one would
    // print the error and exit as soon as a request met a window that has gone.
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
        error_ = "cannot open display " + name_;
        return false;
    }
    int event, errorBase, major, minor;
    // KeyDown, KeyUp, MoveTo and the button methods all work through XTest, so a server without it
    // is refused here and not at the first key press.
    if (!XTestQueryExtension(display_, &event, &errorBase, &major, &minor)) {
        error_ = "no XTest on " + name_;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Image
// ---------------------------------------------------------------------------

uint32_t Image::Pixel(int x, int y) const {
    // A point outside the image reads as 0, the same value as a black pixel, and so does every
    // point of the empty image that a failed Screenshot returns.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows run from top to bottom without padding, three bytes a pixel. In an image 10 wide the
    // pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
    const uint8_t* p = &rgb[((size_t)y * width + x) * 3];
    // The result is 0xRRGGBB, so red 255, green 128 and blue 0 give 0xFF8000.
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

// Writes the picture without compressing it: the zlib stream holds stored blocks only, so no
// compression library is needed and the file is slightly larger than the raw pixels.
bool Image::WritePng(const std::string& path) const {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, (uint32_t)width);
    PutBigEndian(header, (uint32_t)height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);

    std::vector<uint8_t> raw;
    // Each row has a filter byte before its pixels: an image of 2 by 2 takes 2 * (6 + 1) = 14
    // bytes.
    raw.reserve((size_t)height * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), rgb.begin() + (size_t)y * width * 3,
                   rgb.begin() + (size_t)(y + 1) * width * 3);
    }
    // The two bytes of the zlib header. Read as one number they must be a multiple of 31, which a
    // decoder checks: 0x7801 is 30721, or 31 * 991.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so even an image without rows gets the final block that a
    // deflate stream has to end with.
    do {
        // A stored block gives its length in 16 bits, so a longer picture is cut into blocks of at
        // most 65535 bytes; only the one that reaches the end is marked as last.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);  // a stored block
        // The length goes low byte first, unlike the PNG fields, and is followed by its complement
        // as a check. A block of 14 bytes starts with 0E 00 F1 FF after its flag byte.
        z.push_back((uint8_t)(n & 0xFF));
        z.push_back((uint8_t)(n >> 8));
        z.push_back((uint8_t)(~n & 0xFF));
        z.push_back((uint8_t)((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 runs over the raw rows and not over the block headers, as a decoder checks it
    // against the unpacked data. Reducing at each byte keeps both sums within 16 bits, so they fit
    // together into one word.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(z, b << 16 | a);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});

    std::ofstream out(path, std::ios::binary);
    out.write((const char*)png.data(), (std::streamsize)png.size());
    // False when the file could not be opened or the write failed; a missing directory is not
    // created.
    return (bool)out;
}

// ---------------------------------------------------------------------------
// Program
// ---------------------------------------------------------------------------

Program::Program(XServer& server) : server_(server) {}

Program::~Program() {
    if (outputPipe_ >= 0) close(outputPipe_);
    // Running() reaps a program that has already ended and clears pid_, so the signal cannot go to
    // a pid that the system has since given to another process.
    if (pid_ > 0 && Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (root_.empty()) return;
    // The log and the output files are kept when a test asked for it, when the environment
    // variable is set, or when the test has failed and somebody will want to read them.
    if (keep_ || getenv("RELIEVO_E2E_KEEP") || ::testing::Test::HasFailure()) {
        fprintf(stderr, "e2e: the run's files stay in %s\n", root_.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// Makes a fresh directory for the run, fills it and starts the program there. True means only that
// the fork worked: a failed exec shows later as exit status 127 and a failed chdir as 126.
bool Program::Start() {
    std::string base = (fs::temp_directory_path() / "relievo-e2e-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X characters, so it needs a buffer of its own that
    // can be changed and ends in a zero byte.
    std::vector<char> name(base.begin(), base.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) return false;
    root_ = name.data();
    // The program works in a subdirectory, and its captured output lies one level above, so the
    // harness's files do not appear among those of the program.
    directory_ = root_ + "/run";
    fs::create_directory(directory_);
    fs::path assets = fs::path(RELIEVO_SOURCE_DIR) / "assets";
    std::error_code error;
    // Without an assets directory the run simply starts with none. Only .bmp files directly in it
    // are taken, and one that cannot be copied is passed over.
    if (fs::is_directory(assets, error))
        for (const auto& entry : fs::directory_iterator(assets))
            if (entry.path().extension() == ".bmp")
                fs::copy_file(entry.path(), fs::path(directory_) / entry.path().filename(), error);
    // The test's own preparation comes after the assets, so it can replace or remove them, and
    // before the fork, so the program finds the directory finished.
    if (prepare_) prepare_(directory_);

    std::string out = root_ + "/stdout.txt";
    std::string err = root_ + "/stderr.txt";
    int output[2] = {-1, -1};
    // Close-on-exec applies to these two numbers only. The copies that dup2() makes below do not
    // inherit the flag and stay open in the program.
    if (outputToPipe_ && pipe2(output, O_CLOEXEC) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        if (chdir(directory_.c_str()) != 0) _exit(126);
        setenv("DISPLAY", server_.Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The test's variables come after the two defaults and so can override them; removals come
        // last and win over both.
        for (const auto& variable : environment_)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        for (const std::string& name : unset_) unsetenv(name.c_str());
#ifdef RELIEVO_E2E_KEEP_LIBRARIES
        // The last argument of setenv() decides who wins: the preload always replaces what is
        // there, while the two option variables keep a value already set by whoever runs the
        // tests.
        setenv("LD_PRELOAD", RELIEVO_E2E_KEEP_LIBRARIES, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 0);
        setenv("LSAN_OPTIONS", "suppressions=" RELIEVO_E2E_SUPPRESSIONS, 0);
#endif
        if (outputToPipe_) {
            // Standard output and error share one pipe, so they arrive in the order in which they
            // were written. In this mode stderr.txt is not made and ReadStandardError() gives an
            // empty text.
            dup2(output[1], 1);
            dup2(output[1], 2);
        } else {
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o >= 0) dup2(o, 1);
            if (e >= 0) dup2(e, 2);
        }
        // The program starts with standard input, output and error alone, as from a shell:
        // its open files are its own, not whatever the test's runner left open.
        close_range(3, ~0U, 0);
        // Must follow the redirections and the close above: this is how a test starts the program
        // without, say, standard output, and an earlier close would be undone by dup2().
        for (int fd : closed_) close(fd);
        // Nor are the test's signal mask and dispositions the program's (signal() refuses
        // SIGKILL, SIGSTOP and the C library's own, which keep theirs).
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // An exec resets caught signals to their default but leaves ignored ones ignored, so
        // whatever the test's runner ignores has to be reset by hand.
        for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
        // Comes after the reset, which would otherwise undo it. The ignored state survives the
        // exec, and that is what WaitUntilIgnoring and Ignores can read from outside.
        for (int s : ignored_) signal(s, SIG_IGN);
        if (fileSizeLimit_ >= 0) {
            // Sets the soft and the hard limit alike, so an unprivileged program cannot raise it
            // again. A write beyond it raises SIGXFSZ, which ends the program unless it ignores or
            // handles that signal. The captured output files fall under the limit too.
            const rlimit limit = {rlim_t(fileSizeLimit_), rlim_t(fileSizeLimit_)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execl(RELIEVO_BINARY, RELIEVO_BINARY, (char*)nullptr);
        _exit(127);
    }
    if (outputToPipe_) {
        // With the parent's write end closed, a reader gets the end of the data once the program
        // has gone.
        close(output[1]);
        outputPipe_ = output[0];
    }
    return true;
}

// Looks through the root's direct children for a viewable window whose title begins with the
// prefix; an empty prefix takes the first viewable one. It looks once even with no time left, and
// gives up early when the program has ended.
TopWindow Program::WaitForWindow(const std::string& titlePrefix, int timeoutMs) {
    Display* display = server_.display();
    timeoutMs = Budget(timeoutMs);
    auto start = Clock::now();
    for (bool first = true; (first || !Expired(start, timeoutMs)) && Running(); first = false) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        XSync(display, False);
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                TopWindow window;
                if (Geometry(display, children[i], &window) &&
                    window.title.compare(0, titlePrefix.size(), titlePrefix) == 0) {
                    XFree(children);
                    return window;
                }
            }
            if (children) XFree(children);
        }
        SleepMs(20);
    }
    // An empty TopWindow stands for "not found"; callers such as Launched::Start test for it.
    return TopWindow();
}

// Reads the window's present place and size. The result of Geometry is not needed: an unmapped
// window is still filled in, and one that has gone leaves the empty TopWindow.
TopWindow Program::Refresh(const TopWindow& window) const {
    TopWindow now;
    XSync(server_.display(), False);
    Geometry(server_.display(), window.id, &now);
    return now;
}

// Asks for the first two items of the icon property only, which hold the width and height of the
// first image; the pixels after them are not fetched. The outputs are written only when the result
// is true.
bool Program::IconSize(const TopWindow& window, int* width, int* height) const {
    Display* display = server_.display();
    Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window.id, icon, 0, 2, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success ||
        !data)
        return false;
    // A property that is too short or not made of 32-bit items does not hold a size, so it counts
    // as no icon.
    bool found = format == 32 && count == 2;
    if (found) {
        const long* values = (const long*)data;  // 32-bit items travel as longs
        *width = (int)values[0];
        *height = (int)values[1];
    }
    XFree(data);
    return found;
}

namespace {

// The error the request with the serial met, caught while CatchErrors lives.
struct CatchErrors {
    explicit CatchErrors(Display* display) : display_(display) {
        // Errors of earlier requests are still on their way; this round trip hands them to the old
        // handler before the new one starts to collect.
        XSync(display_, False);
        // An X error handler gets no pointer of the caller's, so the static member leads Note to
        // the living object. Only one CatchErrors may therefore exist at a time.
        caught_ = this;
        previous_ = XSetErrorHandler(Note);
    }
    ~CatchErrors() {
        XSetErrorHandler(previous_);
        caught_ = nullptr;
    }
    // The error code the request of that serial met, 0 for none; waits for the server.
    int ErrorOf(unsigned long serial) {
        // Errors arrive some time after the request. After the round trip the server has dealt
        // with everything sent so far, so a missing entry means that the request met no error.
        XSync(display_, False);
        for (const auto& [s, code] : errors_)
            if (s == serial) return code;
        return 0;
    }

private:
    static int Note(Display*, XErrorEvent* error) {
        if (caught_) caught_->errors_.emplace_back(error->serial, error->error_code);
        return 0;
    }
    static CatchErrors* caught_;
    Display* display_;
    XErrorHandler previous_ = nullptr;
    std::vector<std::pair<unsigned long, int>> errors_;
};
CatchErrors* CatchErrors::caught_ = nullptr;

}  // namespace

// Asks the window to close with a WM_DELETE_WINDOW message, as a window manager does. False means
// the window was already gone. True means only that the message was delivered; whether the program
// ends is for WaitForExit to tell.
bool Program::Close(const TopWindow& window) {
    Display* display = server_.display();
    CatchErrors errors(display);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // Must stay directly before XSendEvent: a request in between would take this serial, and
    // ErrorOf would look up the wrong one.
    const unsigned long serial = NextRequest(display);
    XSendEvent(display, window.id, False, NoEventMask, &event);
    return errors.ErrorOf(serial) != BadWindow;
}

void Program::Focus(const TopWindow& window) {
    Display* display = server_.display();
    XRaiseWindow(display, window.id);
    // The server refuses the focus for a window that is not viewable, and IgnoreXError swallows
    // that error, so the window must be mapped by now. TakeFocus also waits until the program has
    // noticed.
    XSetInputFocus(display, window.id, RevertToParent, CurrentTime);
    XSync(display, False);
}

// Takes a keysym name as XStringToKeysym() knows it. The name picks a key, not a character: "A"
// and "a" press the same one, and a capital needs Shift held as well. The key stays down until
// KeyUp.
void Program::KeyDown(const char* keysym) {
    Display* display = server_.display();
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    EXPECT_NE(code, 0) << "no key for " << keysym;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
}

void Program::KeyUp(const char* keysym) {
    Display* display = server_.display();
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

// Sends the press and the release straight to the window, so it does not need the focus. The
// server's own key state does not change, and the events carry the mark of a sent event, unlike
// those from KeyDown and KeyUp.
void Program::SendKey(const TopWindow& window, const char* keysym) {
    Display* display = server_.display();
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    EXPECT_NE(code, 0) << "no key for " << keysym;
    for (bool press : {true, false}) {
        XEvent event = {};
        event.xkey.type = press ? KeyPress : KeyRelease;
        event.xkey.display = display;
        event.xkey.window = window.id;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.subwindow = None;
        event.xkey.time = CurrentTime;
        event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
        event.xkey.state = 0;
        event.xkey.keycode = code;
        event.xkey.same_screen = True;
        // With propagation on, an event that no client selected on this window moves up to its
        // ancestors.
        XSendEvent(display, window.id, True, press ? KeyPressMask : KeyReleaseMask, &event);
    }
    XSync(display, False);
}

void Program::Key(const char* keysym, std::initializer_list<const char*> modifiers) {
    for (const char* m : modifiers) KeyDown(m);
    KeyDown(keysym);
    KeyUp(keysym);
    // Released in the opposite order of pressing, as a hand would: with Control_L and Shift_L,
    // Shift_L comes up first. The key itself is up before either of them.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) KeyUp(*it);
}

void Program::MoveTo(const TopWindow& window, int x, int y) {
    Display* display = server_.display();
    // The point is relative to the window as it was when the TopWindow was filled: a window at
    // (100, 50) and the point (10, 20) give (110, 70) on the screen. After the window has moved,
    // pass the result of Refresh.
    XTestFakeMotionEvent(display, DefaultScreen(display), window.x + x, window.y + y, CurrentTime);
    XSync(display, False);
}

// Takes the same coordinates as MoveTo but sets the pointer with a core request instead of a faked
// device motion. No source window makes the move unconditional, and the root as destination makes
// it absolute.
void Program::WarpTo(const TopWindow& window, int x, int y) {
    Display* display = server_.display();
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, window.x + x, window.y + y);
    XSync(display, False);
}

// Buttons have the X numbers: 1 left, 2 middle, 3 right, and 4 and 5 for the wheel. The button
// stays down until ButtonUp.
void Program::ButtonDown(int button) {
    XTestFakeButtonEvent(server_.display(), (unsigned)button, True, CurrentTime);
    XSync(server_.display(), False);
}

void Program::ButtonUp(int button) {
    XTestFakeButtonEvent(server_.display(), (unsigned)button, False, CurrentTime);
    XSync(server_.display(), False);
}

void Program::Click(const TopWindow& window, int x, int y, int button) {
    MoveTo(window, x, y);
    ButtonDown(button);
    ButtonUp(button);
}

void Program::Drag(const TopWindow& window, int fromX, int fromY, int toX, int toY, int button,
                   int steps) {
    MoveTo(window, fromX, fromY);
    ButtonDown(button);
    // The division comes last, so the final step lands exactly on the target: from 0 to 10 in 4
    // steps the pointer visits 2, 5, 7 and 10. With no steps the button is released where it was
    // pressed.
    for (int i = 1; i <= steps; ++i) {
        MoveTo(window, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        // Spreads the motion over time, so the program can see points in between and not just one
        // jump.
        SleepMs(5);
    }
    ButtonUp(button);
}

Image Program::Screenshot(const TopWindow& window) const {
    Image image;
    Display* display = server_.display();
    // The size is read again because the window may have been resized since, and the server
    // refuses an image that reaches beyond the window.
    TopWindow now = Refresh(window);
    XImage* x = XGetImage(display, window.id, 0, 0, (unsigned)now.width, (unsigned)now.height,
                          AllPlanes, ZPixmap);
    // The window has gone or is not viewable: the caller gets an empty image, not a failure.
    if (!x) return image;
    image.width = now.width;
    image.height = now.height;
    image.rgb.resize((size_t)image.width * image.height * 3);
    // Spreads one colour field over 0 to 255 whatever its width. For the mask 0xF800 the shift is
    // 11 and the maximum 31, so a field value of 16 becomes 16 * 255 / 31 = 131.
    auto channel = [](unsigned long pixel, unsigned long mask) -> uint8_t {
        // A mask without bits has no lowest bit, so the search below would not end.
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        unsigned long max = mask >> shift;
        return (uint8_t)(((pixel & mask) >> shift) * 255 / max);
    };
    for (int yy = 0; yy < image.height; ++yy)
        for (int xx = 0; xx < image.width; ++xx) {
            unsigned long pixel = XGetPixel(x, xx, yy);
            uint8_t* p = &image.rgb[((size_t)yy * image.width + xx) * 3];
            p[0] = channel(pixel, x->red_mask);
            p[1] = channel(pixel, x->green_mask);
            p[2] = channel(pixel, x->blue_mask);
        }
    XDestroyImage(x);
    return image;
}

Image Program::WaitForScreen(const TopWindow& window, const std::function<bool(const Image&)>& done,
                             int timeoutMs) {
    timeoutMs = Budget(timeoutMs);
    auto start = Clock::now();
    Image shot = Screenshot(window);
    // Each shot is tested before the time is checked, so the first one is judged even with no time
    // left. The last shot is returned whether it passed or not, which means the caller has to test
    // it again.
    while (!done(shot) && !Expired(start, timeoutMs) && Running()) {
        SleepMs(20);
        shot = Screenshot(window);
    }
    return shot;
}

// Recognises a new frame only by changed pixels, so a still picture runs into the time-out however
// often it is drawn. Something on the screen must be moving.
bool Program::WaitForFrame(const TopWindow& window, int timeoutMs) {
    timeoutMs = Budget(timeoutMs);
    const Image first = Screenshot(window);
    auto start = Clock::now();
    while (!Expired(start, timeoutMs) && Running()) {
        SleepMs(10);
        if (Screenshot(window).rgb != first.rgb) return true;
    }
    return false;
}

// Compares the last places of two log lines: the switch is over once textures were loaded after
// the latest mode change. A log without any mode change counts as done, so call this only when the
// switch has already been logged.
bool Program::WaitForSwitchDone(int timeoutMs) {
    timeoutMs = Budget(timeoutMs);
    auto start = Clock::now();
    for (;;) {
        const std::string log = ReadLog();
        const size_t switched = log.rfind("Changing Display Mode..\n");
        if (switched == std::string::npos) return true;
        const size_t loaded = log.rfind("Time to load textures: ");
        if (loaded != std::string::npos && loaded > switched) return true;
        if (Expired(start, timeoutMs) || !Running()) return false;
        SleepMs(5);
    }
}

// Gives the window the focus and returns once the program must have handled it, judged by frames
// that change. It therefore needs a moving picture, as WaitForFrame does.
bool Program::TakeFocus(const TopWindow& window) {
    Focus(window);
    // The frame after the next one was drawn after a pump that read the focus event.
    if (!WaitForFrame(window) || !WaitForFrame(window)) return false;
    // The pause is the 200 ms named below with 50 ms to spare.
    std::this_thread::sleep_until(Clock::now() + std::chrono::milliseconds(250));
    // A pump after the 200 ms took the focus; a frame after the next one follows it.
    return WaitForFrame(window) && WaitForFrame(window);
}

namespace {

// A path as a file URI: "file://" and the path with every byte outside the unreserved ones
// percent-encoded.
std::string FileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += (char)c;
        } else {
            // Room for the percent sign, two hex digits and the closing zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

void SendXdnd(Display* display, Window target, Atom type, const long (&data)[5]) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

Program::DropResult Program::DropFiles(const TopWindow& window,
                                       const std::vector<std::string>& paths, int x, int y,
                                       int timeoutMs) {
    std::string list;
    // Each entry ends with a carriage return and a newline, the last one too, as the text/uri-list
    // format asks.
    for (const std::string& path : paths) list += FileUri(path) + "\r\n";
    return DropUriList(window, list, x, y, timeoutMs);
}

// Plays the source side of an Xdnd drag: enter and position, wait for the status, drop, hand over
// the list on request, wait for the finish. The fields of the result show how far it came, so a
// target that stops half-way can be told from one that refuses.
Program::DropResult Program::DropUriList(const TopWindow& window, const std::string& list, int x,
                                         int y, int timeoutMs) {
    DropResult result;
    // A connection of its own keeps the events of this exchange apart from the rest, and the event
    // loop below can throw away whatever it does not know.
    Display* display = XOpenDisplay(server_.Name().c_str());
    if (!display) return result;
    auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
    const Atom aware = atom("XdndAware"), enter = atom("XdndEnter"),
               position = atom("XdndPosition"), status = atom("XdndStatus"),
               drop = atom("XdndDrop"), finished = atom("XdndFinished"), leave = atom("XdndLeave"),
               selection = atom("XdndSelection"), copy = atom("XdndActionCopy"),
               uriList = atom("text/uri-list");
    const Window target = window.id;

    // A drop target says so, with the protocol version it speaks.
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(display, target, aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1) {
        // Speaks the lower of the target's version and 5.
        version = std::min(5L, (long)*(const Atom*)data);
        result.target = true;
    }
    if (data) XFree(data);
    if (!result.target) {
        XCloseDisplay(display);
        return result;
    }

    const Window source =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // The selection is owned before the first message goes out, as the target may ask for the data
    // as soon as it knows of the drag.
    XSetSelectionOwner(display, selection, source, CurrentTime);
    // The version sits in the top byte, so 5 becomes 0x05000000. The low bit stays 0, which says
    // that the offered types fit in the three last items; here there is one.
    SendXdnd(display, target, enter, {(long)source, version << 24, (long)uriList, 0, 0});
    // The place is in screen coordinates, x in the upper 16 bits and y in the lower: (110, 70)
    // becomes 110 * 65536 + 70 = 7209030.
    SendXdnd(
        display, target, position,
        {(long)source, 0, (long)((window.x + x) << 16 | (window.y + y)), CurrentTime, (long)copy});

    timeoutMs = Budget(timeoutMs);
    const auto start = Clock::now();
    bool dropped = false;
    while (!result.finished && !Expired(start, timeoutMs)) {
        // XNextEvent() blocks while nothing is there, so it is called only when an event waits;
        // otherwise a silent target would hold the test beyond its time-out.
        if (!XPending(display)) {
            SleepMs(5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // A target may send more than one status. Only the first is acted on, so the drop goes out
        // once.
        if (event.type == ClientMessage && event.xclient.message_type == status && !dropped) {
            result.accepted = (event.xclient.data.l[1] & 1) != 0;
            dropped = true;
            if (!result.accepted) {
                SendXdnd(display, target, leave, {(long)source, 0, 0, 0, 0});
                break;
            }
            SendXdnd(display, target, drop, {(long)source, 0, CurrentTime, 0, 0});
        } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
            result.finished = true;
            // Bit 0 tells whether the target took the drop; the protocol defines it from version 5
            // on.
            result.success = (event.xclient.data.l[1] & 1) != 0;
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply = {};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // A property of None means refusal and stays for any type other than the list. The
            // answer goes out in both cases, so the target does not wait in vain.
            reply.xselection.property = None;
            if (request.target == uriList) {
                result.requested = true;
                // The data must be in the requestor's property before the notification is sent,
                // since that is the signal to read it.
                XChangeProperty(display, request.requestor, request.property, uriList, 8,
                                PropModeReplace, (const unsigned char*)list.data(),
                                (int)list.size());
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        }
    }
    XDestroyWindow(display, source);
    XCloseDisplay(display);
    return result;
}

// Counts the cursor as visible when one pixel or more is not fully transparent, because a program
// can hide it with an empty image. No cursor image at all gives false.
bool Program::CursorVisible() const {
    XSync(server_.display(), False);
    XFixesCursorImage* cursor = XFixesGetCursorImage(server_.display());
    if (!cursor) return false;
    bool visible = false;
    for (int i = 0; i < cursor->width * cursor->height && !visible; ++i)
        visible = (cursor->pixels[i] >> 24) != 0;  // ARGB, one pixel a long
    XFree(cursor);
    return visible;
}

// Counts the resources of one type held by the client that owns the window. -1 means that it could
// not be found out, 0 that the client holds none of that type.
int Program::ResourceCount(const TopWindow& window, const char* type) const {
    Display* display = server_.display();
    XSync(display, False);
    int clients = 0;
    XResClient* list = nullptr;
    if (!XResQueryClients(display, &clients, &list)) return -1;
    XID base = 0;
    bool found = false;
    for (int i = 0; i < clients && !found; ++i) {
        // The upper bits of an id name the client that made it: with the mask 0x1FFFFF the id
        // 0x400003 belongs to the base 0x400000.
        found = (window.id & ~list[i].resource_mask) == list[i].resource_base;
        if (found) base = list[i].resource_base;
    }
    XFree(list);
    if (!found) return -1;
    int types = 0;
    XResType* counts = nullptr;
    if (!XResQueryClientResources(display, base, &types, &counts)) return -1;
    Atom wanted = XInternAtom(display, type, False);
    int count = 0;
    for (int i = 0; i < types; ++i)
        if (counts[i].resource_type == wanted) count = (int)counts[i].count;
    XFree(counts);
    return count;
}

// Adds up the resources of every connection that belongs to the program's process, by type name,
// since one process can hold several. ResourceCount looks at a single client. An empty map means
// that the program has ended or the server could not tell.
std::map<std::string, int> Program::ResourceCounts() const {
    std::map<std::string, int> total;
    Display* display = server_.display();
    if (pid_ <= 0) return total;
    XSync(display, False);
    XResClientIdSpec all = {0, XRES_CLIENT_ID_PID_MASK};  // client 0: every client
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(display, 1, &all, &count, &ids) != Success) return total;
    std::vector<XID> clients;
    for (long i = 0; i < count; ++i) {
        // Each value names its client first, then the length and the value of the id.
        const auto& [named, length, value] = ids[i];
        (void)length, (void)value;
        if (XResGetClientPid(&ids[i]) == pid_) clients.push_back(named.client);
    }
    XResClientIdsDestroy(count, ids);
    for (XID client : clients) {
        int types = 0;
        XResType* counts = nullptr;
        // The client may have closed its connection since the list was made; the others still
        // count.
        if (!XResQueryClientResources(display, client, &types, &counts)) continue;
        for (int i = 0; i < types; ++i) {
            char* name = XGetAtomName(display, counts[i].resource_type);
            if (name) total[name] += (int)counts[i].count;
            XFree(name);
        }
        XFree(counts);
    }
    return total;
}

namespace {

// The signals of a "SigIgn:" or "SigCgt:" line of /proc/<pid>/status, a bit each (bit 0:
// signal 1); false when the process has gone.
bool SignalMask(pid_t pid, const char* key, uint64_t* mask) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        // Each round reads the first word of a line and skips the rest. The value is hexadecimal:
        // 1000 has bit 12 set, which is signal 13.
        if (word == key) {
            std::string hex;
            status >> hex;
            *mask = std::strtoull(hex.c_str(), nullptr, 16);
            return true;
        }
        status.ignore(4096, '\n');
    }
    return false;
}

}  // namespace

bool Program::WaitUntilIgnoring(int signal, int timeoutMs) {
    std::error_code error;
    // The link in /proc holds the resolved path, so the configured one has to be resolved as well
    // before they can be compared.
    const fs::path binary = fs::canonical(RELIEVO_BINARY, error);
    // Uses the time-out as given, not Budget, so it waits even after the test has failed.
    const auto start = Clock::now();
    while (Running() && !Expired(start, timeoutMs)) {
        // Before the exec the child is the test program's copy, with the test's dispositions.
        std::error_code gone;
        const bool execed =
            fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", gone) == binary;
        uint64_t ignored = 0;
        if (execed && SignalMask(pid_, "SigIgn:", &ignored) && (ignored >> (signal - 1) & 1))
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Looks once, without waiting. False can also mean that the program has ended.
bool Program::Ignores(int signal) const {
    uint64_t ignored = 0;
    return pid_ > 0 && SignalMask(pid_, "SigIgn:", &ignored) && (ignored >> (signal - 1) & 1);
}

// Maps each open descriptor to what its link names, which for a socket or pipe is a label and not
// a path. The error-code forms are used because the process can end during the listing; what was
// read until then is returned.
std::map<int, std::string> Program::OpenFileTargets() const {
    std::map<int, std::string> targets;
    if (pid_ <= 0) return targets;
    std::error_code error;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code gone;  // closed between the listing and the reading of its link
        fs::path target = fs::read_symlink(it->path(), gone);
        if (!gone) targets[std::atoi(it->path().filename().c_str())] = target.string();
    }
    return targets;
}

// The memory now resident, from the VmRSS line, or -1 when the program has ended or the line is
// not there.
long Program::ResidentKiB() const {
    if (pid_ <= 0) return -1;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// Does more than ask: when the program has ended, this call reaps it, stores its status and clears
// pid_. That can happen only once, so WaitForExit takes the result from status_ afterwards.
bool Program::Running() {
    if (pid_ <= 0) return false;
    int status;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    if (done == pid_) {
        // A death by signal is given as a shell gives it, 128 and the number: SIGKILL gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = 0;
    }
    return false;
}

int Program::WaitForExit(int timeoutMs) {
    // After a failure the program still gets a moment to end by itself, so that its status
    // and its log's last lines are what it did, not what killing it did.
    if (::testing::Test::HasFailure()) timeoutMs = std::min(timeoutMs, 3000);
    auto start = Clock::now();
    while (Running()) {
        // Out of time: the program is killed and reaped, and -1 is kept as its status, a value
        // that neither an exit code nor a signal can produce.
        if (Expired(start, timeoutMs)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
            status_ = -1;
            return -1;
        }
        SleepMs(10);
    }
    return status_;
}

// A log that has not been written yet reads as an empty text, so this can be called again and
// again while waiting.
std::string Program::ReadLog() const { return ReadFile(directory_ + "/Bump.wri"); }

std::string Program::ReadStandardError() const { return ReadFile(root_ + "/stderr.txt"); }

// ---------------------------------------------------------------------------
// WindowWatch
// ---------------------------------------------------------------------------

constexpr unsigned char kChangeProperty = 18;  // the core request's major opcode

// Takes the server's copy of each property change request that sets a title.
struct TitleRecorder {
    static void Intercept(XPointer closure, XRecordInterceptData* data) {
        // XRecord passes back the pointer given when the recording was enabled, which is the
        // WindowWatch.
        auto* watch = reinterpret_cast<WindowWatch*>(closure);
        // ChangeProperty: type, mode, length, window, property, type, format, 3 pad bytes,
        // length of the data in format units, then the data.
        const unsigned char* request = data->data;
        // The length comes in units of four bytes. Records of other kinds than client requests
        // arrive here too, so the category and size are checked before a field is read.
        const size_t size = (size_t)data->data_len * 4;
        if (data->category == XRecordFromClient && size >= 24 && request[0] == kChangeProperty &&
            request[1] == PropModeReplace && request[16] == 8) {
            uint32_t window, property, units;
            memcpy(&window, request + 4, 4);
            memcpy(&property, request + 8, 4);
            memcpy(&units, request + 20, 4);
            // Counts the watch's own marks, which CatchUp waits for. They come in the same stream
            // as the titles, and their order is what makes them useful.
            if (property == watch->mark_) ++watch->marksSeen_;
            if ((property == watch->netName_ || property == watch->name_) &&
                24 + (size_t)units <= size)
                watch->recorded_.push_back(
                    {window, property, std::string((const char*)request + 24, units)});
        }
        // Each record has to be freed by the callback, the ones that were passed over as well.
        XRecordFreeData(data);
    }
};

// Follows the windows by events and, where the server has XRecord, their titles by recorded
// requests. Without recording, Titles falls back on the events; without a display, Poll does
// nothing.
WindowWatch::WindowWatch(XServer& server) {
    display_ = XOpenDisplay(server.Name().c_str());
    if (!display_) return;
    // Reports windows made, mapped, unmapped and destroyed directly under the root. A window
    // enters the list only by its creation event, so the watch must exist before the program makes
    // its windows.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    netName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    name_ = XA_WM_NAME;
    mark_ = XInternAtom(display_, "RELIEVO_E2E_WATCH_MARK", False);
    int major = 0, minor = 0;
    if (XRecordQueryVersion(display_, &major, &minor)) {
        XRecordRange* range = XRecordAllocRange();
        XRecordClientSpec clients = XRecordAllClients;
        if (range) {
            range->core_requests.first = kChangeProperty;
            range->core_requests.last = kChangeProperty;
            context_ = XRecordCreateContext(display_, 0, &clients, 1, &range, 1);
            XFree(range);
        }
        // The context was made on the first connection; the server must know it before the second
        // one names it.
        XSync(display_, False);
        // Recording takes a connection of its own, because an enabled context keeps it busy with
        // the stream of records. The first one stays free for control.
        record_ = context_ ? XOpenDisplay(server.Name().c_str()) : nullptr;
        if (record_ && !XRecordEnableContextAsync(record_, context_, TitleRecorder::Intercept,
                                                  reinterpret_cast<XPointer>(this))) {
            XCloseDisplay(record_);
            record_ = nullptr;
        }
    }
    // After this round trip the event selection is in force, so no window made once the
    // constructor has returned is missed.
    XSync(display_, False);
}

WindowWatch::~WindowWatch() {
    if (record_) {
        // The recording is stopped from the control connection, and the data connection is closed
        // only after the server has carried that out.
        XRecordDisableContext(display_, context_);
        XSync(display_, False);
        XCloseDisplay(record_);
    }
    if (context_) XRecordFreeContext(display_, context_);
    if (display_) XCloseDisplay(display_);
}

// The pointer leads into windows_ and is good only until the next window is added.
WindowWatch::Watched* WindowWatch::Find(unsigned long id) {
    for (Watched& window : windows_)
        if (window.id == id) return &window;
    return nullptr;
}

void WindowWatch::NoteTitle(Watched& window) {
    std::string title = WindowTitle(display_, window.id);
    // Drops an empty title and a repeat of the last one, as a program that sets both title
    // properties causes two events for the same text. A title that comes back later is kept: A, B,
    // A stays three entries.
    if (!title.empty() && (window.titles.empty() || window.titles.back() != title))
        window.titles.push_back(title);
}

// Takes in everything that has arrived, without waiting for more, so it can be called in a tight
// loop.
void WindowWatch::Poll() {
    if (!display_) return;
    if (record_) XRecordProcessReplies(record_);
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        Watched* window = nullptr;
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent != DefaultRootWindow(display_)) break;
            // From here on every change of its title is an event; the title it was
            // given at its creation is read at once.
            XSelectInput(display_, event.xcreatewindow.window, PropertyChangeMask);
            // Entries are marked as destroyed but not removed, so the titles of a window can still
            // be asked for after it has gone.
            windows_.push_back({event.xcreatewindow.window, false, false, {}});
            NoteTitle(windows_.back());
            break;
        case MapNotify:
            if ((window = Find(event.xmap.window))) window->mapped = true;
            break;
        case UnmapNotify:
            if ((window = Find(event.xunmap.window))) window->mapped = false;
            break;
        case DestroyNotify:
            if ((window = Find(event.xdestroywindow.window))) window->destroyed = true;
            break;
        case PropertyNotify:
            // A window known to be destroyed has no properties left to read.
            if ((window = Find(event.xproperty.window)) && !window->destroyed) NoteTitle(*window);
            break;
        default: break;
        }
    }
}

// Returns the first listed window that is mapped now, apart from the one to leave out, such as a
// main window already known. 0 means that none came in time. The short pause is there to catch
// windows that show only briefly.
unsigned long WindowWatch::WaitForMapped(unsigned long except, int timeoutMs) {
    timeoutMs = Budget(timeoutMs);
    auto start = Clock::now();
    for (;;) {
        Poll();
        for (const Watched& window : windows_)
            if (window.mapped && !window.destroyed && window.id != except) return window.id;
        if (Expired(start, timeoutMs)) return 0;
        SleepMs(1);
    }
}

bool WindowWatch::CatchUp(int timeoutMs) {
    if (!record_) return false;
    // The server records requests in the order it carries them out, but hands the records
    // over when it flushes: a request of ours, recorded like the program's, marks the point
    // up to which everything has been seen once its own record arrives.
    const unsigned long mark = ++marksSent_;
    // Format 8 and PropModeReplace are what Intercept lets through, so the mark has to keep both
    // to be counted.
    XChangeProperty(display_, DefaultRootWindow(display_), mark_, XA_INTEGER, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&mark), sizeof mark);
    XSync(display_, False);
    auto start = Clock::now();
    while (marksSeen_ < mark && !Expired(start, timeoutMs)) {
        // Sleeps up to 10 ms until records arrive. The processing call after it does not wait, so
        // the loop comes back to check the time.
        pollfd p = {ConnectionNumber(record_), POLLIN, 0};
        poll(&p, 1, 10);
        XRecordProcessReplies(record_);
    }
    return marksSeen_ >= mark;
}

std::vector<std::string> WindowWatch::Titles(unsigned long window) {
    Poll();
    // Without this step, titles still held in the server's buffer would be missing from the list.
    EXPECT_TRUE(!record_ || CatchUp()) << "the server's records of the titles did not come";
    // The recorded titles, by _NET_WM_NAME where the program set that, else by WM_NAME.
    for (unsigned long property : {netName_, name_}) {
        std::vector<std::string> titles;
        for (const Recorded& r : recorded_)
            if (r.window == window && r.property == property && !r.title.empty() &&
                (titles.empty() || titles.back() != r.title))
                titles.push_back(r.title);
        if (!titles.empty()) return titles;
    }
    // No recorded titles, so those seen through events are used. They can have gaps: NoteTitle
    // reads the title at the time of the poll, so of two set in quick succession it may find only
    // the second.
    for (const Watched& watched : windows_)
        if (watched.id == window) return watched.titles;
    return {};
}

// ---------------------------------------------------------------------------
// Files and log lines
// ---------------------------------------------------------------------------

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A newline at the end does not add an empty line, but empty lines in between are kept: "a\n\nb\n"
// gives "a", "" and "b". A carriage return stays part of its line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool MatchLine(const std::string& pattern, const std::string& line) {
    return MatchFrom(pattern, 0, line, 0);
}

::testing::AssertionResult LinesInOrder(const std::string& text,
                                        const std::vector<std::string>& patterns) {
    // Each pattern takes the first line that fits after the previous match, and other lines may
    // lie between. Taking the earliest leaves the most lines for the rest, so no going back is
    // needed.
    std::vector<std::string> lines = SplitLines(text);
    size_t next = 0;
    for (size_t p = 0; p < patterns.size(); ++p) {
        size_t i = next;
        while (i < lines.size() && !MatchLine(patterns[p], lines[i])) ++i;
        if (i == lines.size())
            return ::testing::AssertionFailure() << "pattern " << p << " \"" << patterns[p]
                                                 << "\" not found after line " << next << " of:\n"
                                                 << text;
        // The search goes on behind the matched line, so one line cannot serve two patterns; the
        // same pattern given twice needs two lines.
        next = i + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e
