// gl_fixture.h -- a real OpenGL context through the layer, for every gl test: a hidden window of
// a test class on the run's X server (Xvfb), its pixel format, a current context, the viewport,
// and reading the colour buffer back.
//
// Use GlTest as the fixture (a 64 x 64 window; pass another size to its constructor from a
// derived fixture), or GlWindow on its own for several windows or a given format:
//
//   class EmbossTest : public gl_test::GlTest {
//   protected:
//       EmbossTest() : GlTest(128, 96) {}
//   };
//   TEST_F(EmbossTest, ...) { ...draw...; EXPECT_EQ(ReadPixel(10, 10), (gl_test::Rgba{...})); }
#pragma once

#include <cstring>
#include <ostream>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl/pixel_format.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace gl_test {

// Runs inside the window's WM_CREATE, where the pixel format has to be set (the on-screen window
// takes its surface from it). false fails the creation.
typedef bool (*CreateHook)(HWND window, void* data);

namespace detail {
inline CreateHook pendingHook = nullptr;
inline void* pendingData = nullptr;
constexpr const char* kClassName = "RelievoGlTest";

inline LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE && pendingHook) {
        CreateHook hook = pendingHook;
        pendingHook = nullptr;
        return hook(window, pendingData) ? 0 : -1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace detail

// Starts the layer (once per process; later calls do nothing) and creates a hidden window of
// the test class whose WM_CREATE runs onCreate. 0 when the layer or the window fails.
inline HWND CreateTestWindow(int width, int height, CreateHook onCreate, void* data) {
    if (!platform_testing::StartLayer()) return 0;
    WNDCLASSEXA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = detail::TestWindowProc;
    windowClass.hInstance = platform_testing::ModuleInstance();
    windowClass.lpszClassName = detail::kClassName;
    RegisterClassExA(&windowClass);  // 0 when it is registered already
    detail::pendingHook = onCreate;
    detail::pendingData = data;
    HWND window = CreateWindowExA(0, detail::kClassName, "gl test", WS_OVERLAPPEDWINDOW, 0, 0,
                                  width, height, 0, 0, platform_testing::ModuleInstance(), nullptr);
    detail::pendingHook = nullptr;
    return window;
}

// A window with a pixel format and a context, current from Open until Close (or destruction).
class GlWindow {
public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow() { Close(); }

    // The format ChoosePixelFormat picks for request (the program's request when null).
    bool Open(int width, int height, const PIXELFORMATDESCRIPTOR* request = nullptr) {
        PIXELFORMATDESCRIPTOR asked = request ? *request : RequestedPixelFormat();
        request_ = &asked;
        format_ = 0;
        return OpenWindow(width, height);
    }
    // The given format 1..n.
    bool OpenFormat(int width, int height, int format) {
        request_ = nullptr;
        format_ = format;
        return OpenWindow(width, height);
    }
    // Releases the context (when current), deletes it and destroys the window.
    void Close() {
        if (context) {
            if (wglGetCurrentContext() == context) wglMakeCurrent(0, 0);
            wglDeleteContext(context);
        }
        if (window) {
            ReleaseDC(window, dc);
            DestroyWindow(window);
        }
        window = 0;
        dc = 0;
        context = 0;
        pixelFormat = 0;
    }
    // The description of the format set on the window.
    PIXELFORMATDESCRIPTOR Description() const {
        PIXELFORMATDESCRIPTOR pfd;
        std::memset(&pfd, 0, sizeof pfd);
        DescribePixelFormat(dc, pixelFormat, sizeof pfd, &pfd);
        return pfd;
    }
    bool MakeCurrent() const { return wglMakeCurrent(dc, context) != FALSE; }

    HWND window = 0;
    HDC dc = 0;
    HGLRC context = 0;
    int pixelFormat = 0;

private:
    static bool SetFormat(HWND created, void* data) {
        GlWindow& self = *static_cast<GlWindow*>(data);
        HDC dc = GetDC(created);
        int format = self.request_ ? ChoosePixelFormat(dc, self.request_) : self.format_;
        PIXELFORMATDESCRIPTOR pfd;
        std::memset(&pfd, 0, sizeof pfd);
        if (!format || !DescribePixelFormat(dc, format, sizeof pfd, &pfd)) return false;
        if (!SetPixelFormat(dc, format, &pfd)) return false;
        self.dc = dc;
        self.pixelFormat = format;
        return true;
    }
    bool OpenWindow(int width, int height) {
        Close();
        window = CreateTestWindow(width, height, SetFormat, this);
        request_ = nullptr;
        if (!window) return false;
        context = wglCreateContext(dc);
        return context && MakeCurrent();
    }

    const PIXELFORMATDESCRIPTOR* request_ = nullptr;
    int format_ = 0;
};

struct Rgba {
    GLubyte r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ")";
}

// Pixels of the current read buffer (the back buffer of a double-buffered window until a swap),
// row by row from the bottom left, as OpenGL counts them. Finishes the drawing first.
inline std::vector<Rgba> ReadPixels(int x, int y, int width, int height) {
    std::vector<Rgba> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    return pixels;
}
inline Rgba ReadPixel(int x, int y) { return ReadPixels(x, y, 1, 1)[0]; }

// One integer of the current context's state; -1 when the query sets none.
inline GLint GetInteger(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// A current context on a hidden width x height window with the program's pixel format, the
// viewport covering it; released after each test.
class GlTest : public ::testing::Test {
protected:
    explicit GlTest(int width = 64, int height = 64) : width_(width), height_(height) {}

    void SetUp() override {
        ASSERT_TRUE(gl_.Open(width_, height_))
            << "no OpenGL window: the gl tests need an X server (run them under xvfb-run)";
        SetViewport(width_, height_);
    }
    void TearDown() override { gl_.Close(); }

    // The viewport at 0, 0 with the given size (within the window for defined pixels).
    static void SetViewport(int width, int height) { glViewport(0, 0, width, height); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    GlWindow gl_;

private:
    int width_, height_;
};

}  // namespace gl_test
