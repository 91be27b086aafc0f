// wgl.cpp -- OpenGL rendering contexts over SDL's GL contexts, and the buffer swap.
//
//  [x] wglCreateContext: an SDL GL context on the dc's window, built on the window's own pixel
//      format; swap interval 0; the context that was current stays current.
//  [x] wglMakeCurrent: any dc whose window has the context's pixel format; a null context (or
//      (0, 0)) releases; a failure leaves no context current.
//  [x] wglDeleteContext: the overlay lets go of its objects first; deleting the current context
//      leaves none current.
//  [x] wglGetCurrentContext, wglGetCurrentDC: the last wglMakeCurrent that succeeded; they stay
//      when the window goes (SDL then leaves no GL context current), until released or deleted.
//  [x] wglGetProcAddress: SDL_GL_GetProcAddress; null without a current context. The layer's
//      own wglSwapIntervalEXT and wglGetSwapIntervalEXT (WGL_EXT_swap_control) over SDL's swap
//      interval of the current context (GLX's swap control).
//  [x] SwapBuffers: the overlay, then the swap, with a context of the window current.
//  [~] shared display lists (wglShareLists), layer planes, other threads: none.
#include <cstring>
#include <vector>

#include <SDL.h>

#include "platform/platform_local.h"

namespace {

struct Context {
    HGLRC handle = 0;
    SDL_GLContext sdl = nullptr;
    HWND window = 0;      // the window it was made for
    int pixelFormat = 0;  // that window's format: the only one it can be made current with
};

struct Contexts {
    std::vector<Context> made;
    // What the program made current. SDL lets go of a context whose window is destroyed, but
    // the program still holds it as current until it releases it.
    HGLRC current = 0;
    HDC currentDC = 0;
};
Contexts contexts;

Context* FindContext(HGLRC handle) {
    for (Context& context : contexts.made)
        if (handle && context.handle == handle) return &context;
    return nullptr;
}

// Puts back whatever context (or none) was current when it was made.
class KeepCurrent {
public:
    KeepCurrent() : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {}
    ~KeepCurrent() { SDL_GL_MakeCurrent(context_ ? window_ : nullptr, context_); }
    SDL_GLContext context() const { return context_; }
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

// WGL_EXT_swap_control on SDL's swap interval, for the context current now.
BOOL WINAPI SwapIntervalEXT(int interval) {
    if (!contexts.current || interval < 0) return FALSE;
    return SDL_GL_SetSwapInterval(interval) == 0 ? TRUE : FALSE;
}

int WINAPI GetSwapIntervalEXT() { return contexts.current ? SDL_GL_GetSwapInterval() : 0; }

// SDL's current context only; KeepCurrent puts it back.
void ReleaseSdlCurrent() { SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr); }

void ReleaseCurrent() {
    ReleaseSdlCurrent();
    contexts.current = 0;
    contexts.currentDC = 0;
}

}  // namespace

namespace platform {

void ResetContexts() {
    while (!contexts.made.empty()) wglDeleteContext(contexts.made.back().handle);
    ReleaseCurrent();
}

}  // namespace platform

bool platform::createContextFails = false;
bool platform::makeCurrentFails = false;

HGLRC wglCreateContext(HDC dc) {
    platform::Window* window = platform::FindWindowByDC(dc);
    if (!window || !window->sdl || !window->pixelFormat || platform::createContextFails) return 0;

    KeepCurrent keep;  // SDL makes a new context current; the caller's stays current
    platform::ApplyPixelFormatAttributes(window->pixelFormat);
    // On X11 only a context without profile, flags or a version of 3 and above is built on the
    // window's own configuration (any other is chosen afresh from the attributes). Mesa gives
    // such a context the compatibility profile, which the fixed-function program needs.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GLContext sdl = SDL_GL_CreateContext(window->sdl);
    if (!sdl) return 0;
    SDL_GL_SetSwapInterval(0);  // frames as fast as the loop turns

    Context context;
    context.handle = platform::NewHandle();
    context.sdl = sdl;
    context.window = window->handle;
    context.pixelFormat = window->pixelFormat;
    contexts.made.push_back(context);
    return context.handle;
}

BOOL wglMakeCurrent(HDC dc, HGLRC handle) {
    if (!handle) {
        ReleaseCurrent();
        return TRUE;
    }
    if (platform::makeCurrentFails) {  // as a refused context: none is current afterwards
        ReleaseCurrent();
        return FALSE;
    }
    Context* context = FindContext(handle);
    platform::Window* window = platform::FindWindowByDC(dc);
    if (!context || !window || !window->sdl || window->pixelFormat != context->pixelFormat ||
        SDL_GL_MakeCurrent(window->sdl, context->sdl) != 0) {
        ReleaseCurrent();
        return FALSE;
    }
    contexts.current = handle;
    contexts.currentDC = dc;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC handle) {
    Context* context = FindContext(handle);
    if (!context) return FALSE;
    {
        // The overlay frees its objects with this context current, or with none current when
        // its window is gone, never in another context.
        KeepCurrent keep;
        if (keep.context() != context->sdl) {
            platform::Window* window = platform::FindWindow(context->window);
            if (!window || !window->sdl || SDL_GL_MakeCurrent(window->sdl, context->sdl) != 0)
                ReleaseSdlCurrent();
        }
        platform::OverlayContextDeleted(handle);
    }
    SDL_GL_DeleteContext(context->sdl);  // when it is current, SDL leaves none current
    if (contexts.current == handle) {
        contexts.current = 0;
        contexts.currentDC = 0;
    }
    for (auto it = contexts.made.begin(); it != contexts.made.end(); ++it) {
        if (it->handle == handle) {
            contexts.made.erase(it);
            break;
        }
    }
    return TRUE;
}

HGLRC wglGetCurrentContext(void) { return contexts.current; }

HDC wglGetCurrentDC(void) { return contexts.currentDC; }

PROC wglGetProcAddress(LPCSTR name) {
    if (!name || !wglGetCurrentContext()) return nullptr;
    if (std::strcmp(name, "wglSwapIntervalEXT") == 0)
        return reinterpret_cast<PROC>(SwapIntervalEXT);
    if (std::strcmp(name, "wglGetSwapIntervalEXT") == 0)
        return reinterpret_cast<PROC>(GetSwapIntervalEXT);
    return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
}

BOOL SwapBuffers(HDC dc) {
    platform::Window* window = platform::FindWindowByDC(dc);
    if (!window || !window->sdl) return FALSE;
    KeepCurrent keep;
    if (!keep.context() || keep.window() != window->sdl) {
        // Not drawing into this window now: borrow a context made for it.
        const Context* own = nullptr;
        for (const Context& context : contexts.made)
            if (context.window == window->handle) own = &context;
        if (!own || SDL_GL_MakeCurrent(window->sdl, own->sdl) != 0) return FALSE;
    }
    platform::OverlayDraw(*window);
    SDL_GL_SwapWindow(window->sdl);
    return TRUE;
}
