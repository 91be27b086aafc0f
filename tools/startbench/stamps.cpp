// stamps.cpp -- the start-up benchmark's stamping library, preloaded into each
// run by the dynamic loader (ld.so --preload), never linked into a program.
//
// It takes the time of the steps a start goes through from the calls the
// program makes into its libraries (SDL, GLX, Xlib and the C library's file
// calls for the log and the font) and from every write to the log, and ends
// the process at its first buffer swap, once the X server has the frame (after counting the
// pixels that frame drew, for the benchmark to see that it drew one). The
// stamps go to descriptor 3, which the benchmark opens as a pipe before it
// starts the run; without such a pipe the library stamps nothing and ends
// nothing, so a program started with it by mistake runs as usual.
//
// Each stamp is one line: nanoseconds on CLOCK_MONOTONIC (the benchmark's own
// clock, so its start time and these stamps compare), a blank, the event. A
// span is two events, "name>" on entry and "name<" on return; a write to the
// log is "log:" and the first characters of its text, escaped so that the
// stamp stays one line. Stamps are kept in memory and written at the swap, so
// writing them costs the run nothing.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <GL/gl.h>

// The libraries' own types, as far as passing them on needs: pointers to what
// only they look into, and their integer types.
struct SDL_Window;
struct Display;
struct XVisualInfo;
using Uint32 = uint32_t;
using Bool = int;
using SDL_GLContext = void*;
using GLXFBConfig = void*;
constexpr Bool False = 0;

namespace {

constexpr int STAMP_DESCRIPTOR = 3;
constexpr const char* STAMP_LOG_NAME = "Bump.wri";

struct Stamp {
    long long ns;
    const char* event;  // a literal; "log:" stamps carry their text below
    char text[36];
};

// A start writes about eight thousand pieces to the log (its extension list a
// character a call), well within this; later stamps are dropped.
constexpr int STAMPS_MAX = 40000;
Stamp stamps[STAMPS_MAX];
int stampCount = 0;
bool active = false;

// Calls counted rather than stamped: thousands of them, each far shorter
// than a stamp's own cost would be worth.
long configAttribCalls = 0;
long visualFromConfigCalls = 0;
long logWrites = 0;
// The pixels read from the middle of the first frame on screen, and those of them drawn.
long readPixelCount = 0;
long drawnPixels = 0;

long long Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

Stamp* Add(const char* event) {
    if (!active || stampCount == STAMPS_MAX) return nullptr;
    Stamp* s = &stamps[stampCount++];
    s->ns = Now();
    s->event = event;
    s->text[0] = '\0';
    return s;
}

void AddLogText(const void* data, size_t size) {
    ++logWrites;
    Stamp* s = Add("log:");
    if (!s) return;
    const char* text = static_cast<const char*>(data);
    size_t n = 0;
    for (size_t i = 0; i < size && n + 2 < sizeof s->text; ++i) {
        char c = text[i];
        if (c == '\n') {
            s->text[n++] = '\\';
            s->text[n++] = 'n';
        } else {
            s->text[n++] = (c < ' ' || c == '\\') ? '.' : c;
        }
    }
    s->text[n] = '\0';
}

// Writes every stamp to the benchmark's pipe.
void Flush() {
    char line[256];
    for (int i = 0; i < stampCount; ++i) {
        int n = std::snprintf(line, sizeof line, "%lld %s%s\n", stamps[i].ns, stamps[i].event,
                              stamps[i].text);
        if (write(STAMP_DESCRIPTOR, line, n) != n) break;
    }
    int n = std::snprintf(line, sizeof line,
                          "count glXGetFBConfigAttrib %ld\ncount glXGetVisualFromFBConfig %ld\n"
                          "count log-writes %ld\ncount pixels-read %ld\ncount pixels-drawn %ld\n",
                          configAttribCalls, visualFromConfigCalls, logWrites, readPixelCount,
                          drawnPixels);
    if (write(STAMP_DESCRIPTOR, line, n) != n) return;
}

bool EndsWith(const char* path, const char* tail) {
    if (!path) return false;
    size_t a = std::strlen(path), b = std::strlen(tail);
    return a >= b && std::strcmp(path + a - b, tail) == 0;
}

bool IsLogName(const char* path) {
    return path && (std::strcmp(path, STAMP_LOG_NAME) == 0 || EndsWith(path, "/Bump.wri"));
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The log as the program opens it: a stdio stream or a descriptor, whichever
// the log file uses; the header's "wb" open starts it.
FILE* logStream = nullptr;
int logDescriptor = -1;

__attribute__((constructor)) void Loaded() {
    struct stat info;
    active = fstat(STAMP_DESCRIPTOR, &info) == 0 && S_ISFIFO(info.st_mode);
    Add("loaded");
}

}  // namespace

extern "C" {

// main, wrapped: the stamp at its entry ends the static start (the log's
// construction and its first reports).
using MainFunction = int (*)(int, char**, char**);
static MainFunction realMain = nullptr;

static int StampedMain(int argc, char** argv, char** envp) {
    Add("main");
    return realMain(argc, argv, envp);
}

int __libc_start_main(MainFunction main, int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtldFini)(void), void* stackEnd) {
    using Start =
        int (*)(MainFunction, int, char**, void (*)(void), void (*)(void), void (*)(void), void*);
    realMain = main;
    return Next<Start>("__libc_start_main")(StampedMain, argc, argv, init, fini, rtldFini,
                                            stackEnd);
}

// The log and the font: the C library's file calls.
FILE* fopen(const char* path, const char* mode) {
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
    bool log = IsLogName(path);
    if (log && mode && mode[0] == 'w') Add("log-created");
    if (EndsWith(path, ".ttf")) Add("font-file");
    FILE* file = real(path, mode);
    if (log) logStream = file;
    return file;
}

FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

FILE* fdopen(int fd, const char* mode) {
    static auto real = Next<FILE* (*)(int, const char*)>("fdopen");
    FILE* file = real(fd, mode);
    if (fd >= 0 && fd == logDescriptor) logStream = file;
    return file;
}

int fclose(FILE* file) {
    static auto real = Next<int (*)(FILE*)>("fclose");
    if (file == logStream) logStream = nullptr;
    return real(file);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* file) {
    static auto real = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    if (logStream && file == logStream) AddLogText(data, size * count);
    return real(data, size, count, file);
}

using OpenFunction = int (*)(const char*, int, ...);

// open and open64 alike: the mode is there only when the flags create a file.
static int OpenWith(OpenFunction real, const char* path, int flags, va_list args) {
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    bool log = IsLogName(path);
    if (log && (flags & O_TRUNC)) Add("log-created");
    if (EndsWith(path, ".ttf")) Add("font-file");
    int fd = real(path, flags, mode);
    if (log) logDescriptor = fd;
    return fd;
}

int open(const char* path, int flags, ...) {
    static auto real = Next<OpenFunction>("open");
    va_list args;
    va_start(args, flags);
    int fd = OpenWith(real, path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...) {
    static auto real = Next<OpenFunction>("open64");
    va_list args;
    va_start(args, flags);
    int fd = OpenWith(real, path, flags, args);
    va_end(args);
    return fd;
}

int close(int fd) {
    static auto real = Next<int (*)(int)>("close");
    if (fd >= 0 && fd == logDescriptor) logDescriptor = -1;
    return real(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd >= 0 && fd == logDescriptor) AddLogText(data, size);
    return real(fd, data, size);
}

// SDL, as the program calls it (SDL's own inner calls do not pass here).
int SDL_Init(Uint32 flags) {
    static auto real = Next<int (*)(Uint32)>("SDL_Init");
    Add("SDL_Init>");
    int result = real(flags);
    Add("SDL_Init<");
    return result;
}

int SDL_GL_LoadLibrary(const char* path) {
    static auto real = Next<int (*)(const char*)>("SDL_GL_LoadLibrary");
    Add("SDL_GL_LoadLibrary>");
    int result = real(path);
    Add("SDL_GL_LoadLibrary<");
    return result;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static auto real =
        Next<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow");
    Add("SDL_CreateWindow>");
    SDL_Window* window = real(title, x, y, w, h, flags);
    Add("SDL_CreateWindow<");
    return window;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    static auto real = Next<SDL_GLContext (*)(SDL_Window*)>("SDL_GL_CreateContext");
    Add("SDL_GL_CreateContext>");
    SDL_GLContext context = real(window);
    Add("SDL_GL_CreateContext<");
    return context;
}

void SDL_ShowWindow(SDL_Window* window) {
    static auto real = Next<void (*)(SDL_Window*)>("SDL_ShowWindow");
    Add("SDL_ShowWindow>");
    real(window);
    Add("SDL_ShowWindow<");
}

// After the stamps: how much of the middle of the frame just swapped is not the clear colour
// (black), so that the benchmark can refuse a run whose first swap showed nothing. Read from
// the back buffer, where this driver leaves the frame it has copied to the window (its front
// buffer reads black); the middle third of the viewport each way, which both programs' plane
// covers. The process ends right after, so the read's state is left as it is.
void CountDrawnPixels() {
    using GetIntegers = void (*)(GLenum, GLint*);
    using ReadBuffer = void (*)(GLenum);
    using PixelStore = void (*)(GLenum, GLint);
    using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    auto getIntegers = Next<GetIntegers>("glGetIntegerv");
    auto readBuffer = Next<ReadBuffer>("glReadBuffer");
    auto pixelStore = Next<PixelStore>("glPixelStorei");
    auto readPixels = Next<ReadPixels>("glReadPixels");
    if (!getIntegers || !readBuffer || !pixelStore || !readPixels) return;
    GLint viewport[4] = {0, 0, 0, 0};
    getIntegers(GL_VIEWPORT, viewport);
    const GLsizei width = viewport[2] / 3, height = viewport[3] / 3;
    static unsigned char rgb[3 * 1024 * 1024];
    if (width <= 0 || height <= 0 || size_t(width) * size_t(height) > sizeof rgb / 3) return;
    readBuffer(GL_BACK);
    pixelStore(GL_PACK_ALIGNMENT, 1);
    readPixels(viewport[0] + width, viewport[1] + height, width, height, GL_RGB, GL_UNSIGNED_BYTE,
               rgb);
    readPixelCount = long(width) * height;
    for (long i = 0; i < readPixelCount; ++i)
        if (rgb[3 * i] || rgb[3 * i + 1] || rgb[3 * i + 2]) ++drawnPixels;
}

// The first swap ends the run: the frame is handed to the X server, and the
// round trip of XSync returns once the server has put it in the window.
void SDL_GL_SwapWindow(SDL_Window* window) {
    static auto real = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    if (!active) {
        real(window);
        return;
    }
    Add("SDL_GL_SwapWindow>");
    real(window);
    // Looked up here rather than linked, so the library adds no library to the run.
    using CurrentDisplay = Display* (*)();
    using Sync = int (*)(Display*, Bool);
    auto currentDisplay =
        reinterpret_cast<CurrentDisplay>(dlsym(RTLD_DEFAULT, "glXGetCurrentDisplay"));
    auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    if (Display* display = currentDisplay ? currentDisplay() : nullptr) {
        if (sync) sync(display, False);
    }
    Add("swapped");
    CountDrawnPixels();
    Flush();
    _exit(0);
}

// The X connection a layer of its own opens (as earlier builds did), and the layer's GLX calls.
Display* XOpenDisplay(const char* name) {
    static auto real = Next<Display* (*)(const char*)>("XOpenDisplay");
    Add("XOpenDisplay>");
    Display* display = real(name);
    Add("XOpenDisplay<");
    return display;
}

Bool glXQueryExtension(Display* display, int* errorBase, int* eventBase) {
    static auto real = Next<Bool (*)(Display*, int*, int*)>("glXQueryExtension");
    Add("glXQueryExtension>");
    Bool result = real(display, errorBase, eventBase);
    Add("glXQueryExtension<");
    return result;
}

GLXFBConfig* glXGetFBConfigs(Display* display, int screen, int* count) {
    static auto real = Next<GLXFBConfig* (*)(Display*, int, int*)>("glXGetFBConfigs");
    Add("glXGetFBConfigs>");
    GLXFBConfig* configs = real(display, screen, count);
    Add("glXGetFBConfigs<");
    return configs;
}

int glXGetFBConfigAttrib(Display* display, GLXFBConfig config, int attribute, int* value) {
    static auto real = Next<int (*)(Display*, GLXFBConfig, int, int*)>("glXGetFBConfigAttrib");
    ++configAttribCalls;
    return real(display, config, attribute, value);
}

XVisualInfo* glXGetVisualFromFBConfig(Display* display, GLXFBConfig config) {
    static auto real = Next<XVisualInfo* (*)(Display*, GLXFBConfig)>("glXGetVisualFromFBConfig");
    ++visualFromConfigCalls;
    return real(display, config);
}

// The first frame's GL work, as the program calls it: uploads, draws, the copy.
#define STAMPED_GL(name, params, args)                  \
    void name params {                                  \
        static auto real = Next<void(*) params>(#name); \
        Add(#name ">");                                 \
        real args;                                      \
        Add(#name "<");                                 \
    }
STAMPED_GL(glTexImage2D,
           (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
            GLint border, GLenum format, GLenum type, const void* pixels),
           (target, level, internalFormat, width, height, border, format, type, pixels))
STAMPED_GL(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
           (mode, count, type, indices))
STAMPED_GL(glCopyTexSubImage2D,
           (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
            GLsizei width, GLsizei height),
           (target, level, xoffset, yoffset, x, y, width, height))
STAMPED_GL(glReadPixels,
           (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
            void* pixels),
           (x, y, width, height, format, type, pixels))
STAMPED_GL(glTexSubImage2D,
           (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
            GLenum format, GLenum type, const void* pixels),
           (target, level, xoffset, yoffset, width, height, format, type, pixels))
STAMPED_GL(glClear, (GLbitfield mask), (mask))

}  // extern "C"
