// pixel_format.cpp -- pixel formats 1..n on SDL: the display's list (its GLX configurations,
// x11/glx_formats.cpp, or a synthetic one), choosing, describing and setting them.
//
//  [x] formats: the X server's GLX framebuffer configurations, listed once a start on SDL's
//      own X connection (a hidden window of one pixel hands it over); away from X11 a short
//      synthetic list of what SDL can be asked for
//  [x] DescribePixelFormat: the configuration's own attributes, read at its first use
//  [x] ChoosePixelFormat: required flags and pixel type, then the nearest colour and depth bits at
//      or above the request, then the fewest extra buffers, then the lowest index; formats that
//      cannot fit by what their listing read are passed over undescribed.
//  [x] SetPixelFormat: once per window, before its on-screen window exists (from WM_CREATE);
//      SDL's GL attributes and the X visual follow the format, then the window is realised.
//  [~] PFD_SUPPORT_GDI, PFD_GENERIC_FORMAT, PFD_GENERIC_ACCELERATED: never reported.
//  [~] overlay and underlay planes: none; iLayerType is always PFD_MAIN_PLANE.
//  [x] colormaps: a palette realised on a colour-index visual becomes the window's colormap
//      (x11/glx_formats.cpp).
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "platform/platform_local.h"

const std::vector<platform::PixelFormat>* platform::pixelFormatList = nullptr;
bool platform::setPixelFormatFails = false;

namespace {

using Format = platform::PixelFormat;

// The display's own list, read on first use; a list installed by a test replaces it while set.
struct DisplayFormats {
    std::vector<Format> list;
    bool listed = false;
};
DisplayFormats displayFormats;

}  // namespace

PIXELFORMATDESCRIPTOR platform::BlankPixelFormat() {
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

namespace {

BYTE ToByte(int value) { return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value); }

// What SDL can be asked for where there is no GLX to list: the common surfaces.
std::vector<Format> SyntheticFormats() {
    struct Row {
        int red, green, blue, alpha, depth, stencil;
        bool doubleBuffer;
    };
    // clang-format off
    static const Row rows[] = {
        {8, 8, 8, 8, 24, 8, true},   // the usual 32-bit surface
        {8, 8, 8, 0, 24, 0, true},
        {8, 8, 8, 0, 16, 0, true},
        {5, 6, 5, 0, 16, 0, true},   // 16-bit surface
        {8, 8, 8, 8, 24, 8, false},  // single-buffered
    };
    // clang-format on
    std::vector<Format> formats;
    for (const Row& row : rows) {
        Format format;
        PIXELFORMATDESCRIPTOR& pfd = format.pfd;
        pfd = platform::BlankPixelFormat();
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        if (row.doubleBuffer) pfd.dwFlags |= PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = ToByte(row.red + row.green + row.blue);
        pfd.cRedBits = ToByte(row.red);
        pfd.cGreenBits = ToByte(row.green);
        pfd.cBlueBits = ToByte(row.blue);
        pfd.cAlphaBits = ToByte(row.alpha);
        pfd.cBlueShift = 0;
        pfd.cGreenShift = ToByte(row.blue);
        pfd.cRedShift = ToByte(row.blue + row.green);
        pfd.cAlphaShift = ToByte(row.alpha ? row.red + row.green + row.blue : 0);
        pfd.cDepthBits = ToByte(row.depth);
        pfd.cStencilBits = ToByte(row.stencil);
        formats.push_back(format);
    }
    return formats;
}

// SDL's X connection, which SDL hands out only through a window's system information: a
// hidden window of one pixel, made and destroyed here, gives it. Listing the configurations on
// it makes the driver's GLX set-up for that connection, which SDL's windows and contexts then
// use as it is; on a connection of the layer's own the driver would set GLX up twice.
// Null away from X11.
void* SdlXDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return nullptr;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return nullptr;
    void* display = platform::XHandlesOf(probe).display;
    SDL_DestroyWindow(probe);
    return display;
}

const std::vector<Format>& Formats() {
    if (platform::pixelFormatList) return *platform::pixelFormatList;
    if (!displayFormats.listed) {
        displayFormats.listed = true;
        if (!platform::ReadGlxFormats(SdlXDisplay(), &displayFormats.list))
            displayFormats.list = SyntheticFormats();
    }
    return displayFormats.list;
}

// Format 1..n, described; null when the index names none. Only the display's own list
// holds formats still to describe.
const Format* FindFormat(int format) {
    const std::vector<Format>& formats = Formats();
    if (format < 1 || format > static_cast<int>(formats.size())) return nullptr;
    if (formats[format - 1].undescribed)
        platform::DescribeGlxFormat(displayFormats.list[format - 1]);
    return &formats[format - 1];
}

// How far a format is from the request, compared field by field in this order; smaller is
// better. A format that lacks a required property does not fit at all.
struct Distance {
    int colourBits, depthBits, extraBuffers;
    bool operator<(const Distance& other) const {
        if (colourBits != other.colourBits) return colourBits < other.colourBits;
        if (depthBits != other.depthBits) return depthBits < other.depthBits;
        return extraBuffers < other.extraBuffers;
    }
};

const DWORD FORMAT_REQUIRABLE_FLAGS =
    PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL |
    PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED | PFD_NEED_PALETTE | PFD_NEED_SYSTEM_PALETTE |
    PFD_SWAP_EXCHANGE | PFD_SWAP_COPY | PFD_SWAP_LAYER_BUFFERS;

bool Fits(const PIXELFORMATDESCRIPTOR& f, const PIXELFORMATDESCRIPTOR& r, Distance* distance) {
    if ((f.dwFlags & r.dwFlags & FORMAT_REQUIRABLE_FLAGS) != (r.dwFlags & FORMAT_REQUIRABLE_FLAGS))
        return false;
    if (f.iPixelType != r.iPixelType) return false;
    bool doubleDontCare = (r.dwFlags & PFD_DOUBLEBUFFER_DONTCARE) != 0;
    bool stereoDontCare = (r.dwFlags & PFD_STEREO_DONTCARE) != 0;
    bool wantsDouble = (r.dwFlags & PFD_DOUBLEBUFFER) != 0;
    bool wantsStereo = (r.dwFlags & PFD_STEREO) != 0;
    bool hasDouble = (f.dwFlags & PFD_DOUBLEBUFFER) != 0;
    bool hasStereo = (f.dwFlags & PFD_STEREO) != 0;
    if (wantsDouble && !doubleDontCare && !hasDouble) return false;
    if (wantsStereo && !stereoDontCare && !hasStereo) return false;
    if (f.cColorBits < r.cColorBits) return false;
    bool depthDontCare = (r.dwFlags & PFD_DEPTH_DONTCARE) != 0;
    if (!depthDontCare && f.cDepthBits < r.cDepthBits) return false;
    if (f.cAlphaBits < r.cAlphaBits || f.cAccumBits < r.cAccumBits ||
        f.cStencilBits < r.cStencilBits || f.cAuxBuffers < r.cAuxBuffers)
        return false;

    // Buffers the request did not ask for: each one present counts once.
    int extras = 0;
    if (f.cAlphaBits && !r.cAlphaBits) ++extras;
    if (f.cAccumBits && !r.cAccumBits) ++extras;
    if (f.cStencilBits && !r.cStencilBits) ++extras;
    extras += f.cAuxBuffers - r.cAuxBuffers;
    if (hasDouble && !wantsDouble && !doubleDontCare) ++extras;
    if (hasStereo && !wantsStereo && !stereoDontCare) ++extras;

    distance->colourBits = f.cColorBits - r.cColorBits;
    distance->depthBits = depthDontCare ? 0 : f.cDepthBits - r.cDepthBits;
    distance->extraBuffers = extras;
    return true;
}

void SetAttributes(const PIXELFORMATDESCRIPTOR& pfd) {
    bool rgba = pfd.iPixelType == PFD_TYPE_RGBA;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, rgba ? pfd.cRedBits : 0);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, rgba ? pfd.cGreenBits : 0);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, rgba ? pfd.cBlueBits : 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, rgba ? pfd.cAlphaBits : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, pfd.cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, pfd.cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, pfd.cAccumRedBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, pfd.cAccumGreenBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, pfd.cAccumBlueBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, pfd.cAccumAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (pfd.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_STEREO, (pfd.dwFlags & PFD_STEREO) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// What listing knows of a format is enough to tell that it cannot fit: a required flag among
// those listing sets, the pixel type, or double buffering asked for. Fits then rejects it too.
bool MayFit(const PIXELFORMATDESCRIPTOR& listed, const PIXELFORMATDESCRIPTOR& r) {
    const DWORD listedFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    const DWORD required = r.dwFlags & FORMAT_REQUIRABLE_FLAGS & listedFlags;
    if ((listed.dwFlags & required) != required) return false;
    if (listed.iPixelType != r.iPixelType) return false;
    bool doubleRequired =
        (r.dwFlags & PFD_DOUBLEBUFFER) && !(r.dwFlags & PFD_DOUBLEBUFFER_DONTCARE);
    return !doubleRequired || (listed.dwFlags & PFD_DOUBLEBUFFER);
}

// The best of count formats for the request; describe(i) gives format i + 1's descriptor, or
// null for a format that cannot fit.
template <typename Describe>
int ChooseAmong(int count, const PIXELFORMATDESCRIPTOR& r, Describe describe) {
    int best = 0;
    Distance bestDistance{};
    for (int i = 0; i < count; ++i) {
        const PIXELFORMATDESCRIPTOR* f = describe(i);
        Distance distance;
        if (!f || !Fits(*f, r, &distance)) continue;
        if (best == 0 || distance < bestDistance) {  // ties keep the lower index
            best = i + 1;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

namespace platform {

int ChooseFormatFrom(const PIXELFORMATDESCRIPTOR* formats, int count,
                     const PIXELFORMATDESCRIPTOR& r) {
    return ChooseAmong(count, r, [&](int i) { return &formats[i]; });
}

void ResetPixelFormats() {
    displayFormats = DisplayFormats();
    ResetGlxFormats();
}

UINT InstallColormap(const Window& window, const PALETTEENTRY* entries, UINT count) {
    const Format* f = FindFormat(window.pixelFormat);
    if (!f || !f->visual || !window.sdl || !entries) return 0;
    return InstallGlxColormap(XHandlesOf(window.sdl), window.handle, f->visual, entries, count);
}

void ApplyPixelFormatAttributes(int format) {
    if (const Format* f = FindFormat(format)) SetAttributes(f->pfd);
}

bool GetPixelFormatDescription(int format, PIXELFORMATDESCRIPTOR* descriptor) {
    const Format* f = FindFormat(format);
    if (!f) return false;
    *descriptor = f->pfd;
    return true;
}

}  // namespace platform

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
    if (!request || !platform::FindWindowByDC(dc)) return 0;
    const int count = static_cast<int>(Formats().size());
    return ChooseAmong(count, *request, [&](int i) -> const PIXELFORMATDESCRIPTOR* {
        const Format& listed = Formats()[i];
        if (listed.undescribed && !MayFit(listed.pfd, *request)) return nullptr;
        return &FindFormat(i + 1)->pfd;
    });
}

int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor) {
    if (!platform::FindWindowByDC(dc)) return 0;
    int count = static_cast<int>(Formats().size());
    if (!descriptor) return count;  // asking only for the number of formats
    const Format* f = FindFormat(format);
    if (!f) return 0;
    std::memcpy(descriptor, &f->pfd, size < sizeof f->pfd ? size : sizeof f->pfd);
    return count;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* /*descriptor*/) {
    platform::Window* window = platform::FindWindowByDC(dc);
    const Format* f = FindFormat(format);
    if (!window || !f || platform::setPixelFormatFails) return FALSE;
    if (window->pixelFormat) return window->pixelFormat == format;  // fixed for the window's life
    if (!(f->pfd.dwFlags & PFD_DRAW_TO_WINDOW)) return FALSE;
    // The X visual is chosen when the on-screen window is made, and cannot change afterwards.
    if (window->realized) return FALSE;

    SetAttributes(f->pfd);
    char visualId[32] = "";
    if (f->visual) std::snprintf(visualId, sizeof visualId, "0x%lx", f->visual);
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visualId, SDL_HINT_OVERRIDE);
    window->pixelFormat = format;
    bool realised = platform::RealizeWindow(*window);
    SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (!realised) {
        window->pixelFormat = 0;
        return FALSE;
    }
    return TRUE;
}

int GetPixelFormat(HDC dc) {
    platform::Window* window = platform::FindWindowByDC(dc);
    return window ? window->pixelFormat : 0;
}
