// platform_window_test.cpp -- windows of the layer on the real X server: a GL
// context stays current after its window is destroyed, until it is let go, as
// the release sequence at the end of the program expects.
#include "tests/gl/gl_fixture.h"

namespace {

TEST(PlatformWindow, ContextStaysCurrentAfterItsWindowIsDestroyedUntilLetGo) {
    gl_test::GlWindow gl;
    ASSERT_TRUE(gl.Open(64, 64)) << "needs an X server (run under xvfb-run)";
    HGLRC context = gl.context;
    ASSERT_EQ(wglGetCurrentContext(), context);

    const HWND window = gl.window;
    ASSERT_TRUE(IsWindow(window));
    ASSERT_TRUE(DestroyWindow(window));
    gl.window = 0;
    EXPECT_FALSE(IsWindow(window)) << "the handle names no window once it is destroyed";
    EXPECT_EQ(wglGetCurrentContext(), context);

    EXPECT_TRUE(wglMakeCurrent(0, 0));
    EXPECT_EQ(wglGetCurrentContext(), 0u);
    EXPECT_TRUE(wglDeleteContext(context));
    gl.context = 0;

    // The next window and context work as before.
    gl_test::GlWindow next;
    ASSERT_TRUE(next.Open(32, 32));
    EXPECT_EQ(wglGetCurrentContext(), next.context);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl_test::ReadPixel(5, 5), (gl_test::Rgba{255, 0, 0, 255}));
}

}  // namespace
