// offscreen_gl.h -- a headless Mesa OpenGL context (EGL on the surfaceless
// platform, no X server needed) for the fuzz target, the benchmark and the
// tests that run the reader's resampling step without a window. The program
// itself gets its context from the window through platform/.
#pragma once

namespace offscreen_gl {

// Creates a compatibility-profile context and makes it current on this
// thread, once; later calls return the first call's result. false when no
// such context can be had (the reason goes to standard error).
bool MakeCurrent();

}  // namespace offscreen_gl
