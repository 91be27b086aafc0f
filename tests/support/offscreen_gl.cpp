// offscreen_gl.cpp -- a headless Mesa context through EGL's surfaceless platform.
#include "tests/support/offscreen_gl.h"

#include <cstdio>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace offscreen_gl {

static bool Create() {
    // The entry point belongs to an EGL extension, so it is looked up at run time and may come
    // back null.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        fprintf(stderr, "offscreen_gl: no eglGetPlatformDisplayEXT\n");
        return false;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    // The test for no display comes first, so eglInitialize runs only on a real one.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        fprintf(stderr, "offscreen_gl: no surfaceless EGL display (0x%x)\n", eglGetError());
        return false;
    }
    // eglCreateContext makes a context for the API bound on this thread, which is OpenGL ES by
    // default, so this has to come before it.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fprintf(stderr, "offscreen_gl: desktop OpenGL not offered\n");
        return false;
    }
    // Surfaceless: the context is made current with no surface at all.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        fprintf(stderr, "offscreen_gl: no current context (0x%x)\n", eglGetError());
        return false;
    }
    return true;
}

bool MakeCurrent() {
    // The static's initialiser runs Create on the first call only, and a false is kept as well: no
    // retry. GL work belongs on that first caller's thread, where the context is current.
    static const bool made = Create();
    return made;
}

}  // namespace offscreen_gl
