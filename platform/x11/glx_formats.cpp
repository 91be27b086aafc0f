// glx_formats.cpp -- the display's GLX framebuffer configurations as pixel formats, on SDL's
// own X connection (sdl/pixel_format.cpp hands it over and does the rest), and the colormaps a
// palette installs.
//
//  [x] listing: window-capable configurations first, then pixmap-only ones, each group in the
//      server's order; multisample and floating-point ones left out (a descriptor cannot tell
//      them apart from the plain ones); a configuration is listed with the few attributes that
//      decide whether and where, and described at first use, once
//  [x] describing: every field from the configuration's own attributes; shifts from the X
//      visual's masks; PFD_NEED_PALETTE (and colour-index type) from the visual's class;
//      PFD_SWAP_EXCHANGE / PFD_SWAP_COPY where the server reports GLX_OML_swap_method
//  [x] colormaps: a palette realised on a colour-index visual becomes the window's colormap,
//      the one before freed; all of them freed at the reset
#include <cstring>
#include <map>
#include <vector>

#include "platform/platform_local.h"

// X11 last: its macros (Expose, None, Success, ...) would clash with the layer's own names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

namespace {

using Format = PixelFormat;
static_assert(sizeof(Format::visual) == sizeof(VisualID), "a PixelFormat holds an X visual id");

struct Glx {
    Display* display = nullptr;               // SDL's connection, once the formats are listed on it
    bool swapMethodKnown = false;             // the server reports GLX_OML_swap_method
    std::map<VisualID, XVisualInfo> visuals;  // the screen's visuals, by id
    std::map<HWND, Colormap> colormaps;       // installed by RealizePalette, freed on replacement
};
Glx glx;

BYTE ToByte(int value) { return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value); }

int LowestBit(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }
int BitsBelowTop(unsigned long mask) { return mask ? 64 - __builtin_clzl(mask) : 0; }

// Colour-index visuals whose colormap the program writes: the ones a palette is realised into.
bool IsColourIndexVisual(int visualClass) {
    return visualClass == PseudoColor || visualClass == GrayScale;
}

int ConfigAttrib(GLXFBConfig config, int attribute) {
    int value = 0;
    return glXGetFBConfigAttrib(glx.display, config, attribute, &value) == Success ? value : 0;
}

// Each attribute read is a call through the GL dispatcher that also walks the driver's list of
// configurations, some 2.5 microseconds here: a display with 840 configurations makes listing
// them all, and describing every one, a matter of tens of milliseconds. So a configuration is
// listed with the few attributes that decide whether and where it is listed, the cheapest
// test first, and described only when a caller needs its description.
bool ListConfig(GLXFBConfig config, Format* out) {
    if (ConfigAttrib(config, GLX_SAMPLES) > 0) return false;
    int renderType = ConfigAttrib(config, GLX_RENDER_TYPE);
    bool rgba = (renderType & GLX_RGBA_BIT) != 0;
    if (!rgba && !(renderType & GLX_COLOR_INDEX_BIT)) return false;  // floating point only
    int drawableType = ConfigAttrib(config, GLX_DRAWABLE_TYPE);
    if (!(drawableType & (GLX_WINDOW_BIT | GLX_PIXMAP_BIT))) return false;
    VisualID visual = 0;
    if (drawableType & GLX_WINDOW_BIT) {
        visual = static_cast<VisualID>(ConfigAttrib(config, GLX_VISUAL_ID));
        if (!glx.visuals.count(visual)) visual = 0;  // not one of the screen's visuals
    }
    if (!visual && !(drawableType & GLX_PIXMAP_BIT)) return false;  // a window bit but no visual

    PIXELFORMATDESCRIPTOR& pfd = out->pfd;
    pfd = BlankPixelFormat();
    pfd.dwFlags = PFD_SUPPORT_OPENGL;
    if (visual) pfd.dwFlags |= PFD_DRAW_TO_WINDOW;
    if (drawableType & GLX_PIXMAP_BIT) pfd.dwFlags |= PFD_DRAW_TO_BITMAP;
    if (ConfigAttrib(config, GLX_DOUBLEBUFFER)) pfd.dwFlags |= PFD_DOUBLEBUFFER;
    pfd.iPixelType = rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    out->visual = visual;
    out->undescribed = config;
    return true;
}

}  // namespace

// Fills the rest of a listed configuration's descriptor from its attributes.
void DescribeGlxFormat(Format& format) {
    GLXFBConfig config = static_cast<GLXFBConfig>(format.undescribed);
    PIXELFORMATDESCRIPTOR& pfd = format.pfd;
    const XVisualInfo* visual = format.visual ? &glx.visuals.at(format.visual) : nullptr;
    bool colourIndexVisual = visual && IsColourIndexVisual(visual->c_class);
    if (ConfigAttrib(config, GLX_STEREO)) pfd.dwFlags |= PFD_STEREO;
    if (colourIndexVisual) pfd.dwFlags |= PFD_NEED_PALETTE;
    if (glx.swapMethodKnown) {
        int method = ConfigAttrib(config, GLX_SWAP_METHOD_OML);
        if (method == GLX_SWAP_EXCHANGE_OML) pfd.dwFlags |= PFD_SWAP_EXCHANGE;
        if (method == GLX_SWAP_COPY_OML) pfd.dwFlags |= PFD_SWAP_COPY;
    }

    if (pfd.iPixelType == PFD_TYPE_RGBA) {
        int red = ConfigAttrib(config, GLX_RED_SIZE);
        int green = ConfigAttrib(config, GLX_GREEN_SIZE);
        int blue = ConfigAttrib(config, GLX_BLUE_SIZE);
        int alpha = ConfigAttrib(config, GLX_ALPHA_SIZE);
        pfd.cColorBits = ToByte(red + green + blue);  // alpha is counted apart
        pfd.cRedBits = ToByte(red);
        pfd.cGreenBits = ToByte(green);
        pfd.cBlueBits = ToByte(blue);
        pfd.cAlphaBits = ToByte(alpha);
        if (visual && !colourIndexVisual) {
            pfd.cRedShift = ToByte(LowestBit(visual->red_mask));
            pfd.cGreenShift = ToByte(LowestBit(visual->green_mask));
            pfd.cBlueShift = ToByte(LowestBit(visual->blue_mask));
            unsigned long colour = visual->red_mask | visual->green_mask | visual->blue_mask;
            if (alpha) pfd.cAlphaShift = ToByte(BitsBelowTop(colour));
        } else if (colourIndexVisual) {
            // RGBA on a colormap: the pixel packs red lowest, as the palette built for it does.
            pfd.cGreenShift = ToByte(red);
            pfd.cBlueShift = ToByte(red + green);
        } else {
            // No visual (pixmap only): X's usual packing, blue lowest.
            pfd.cGreenShift = ToByte(blue);
            pfd.cRedShift = ToByte(blue + green);
            if (alpha) pfd.cAlphaShift = ToByte(blue + green + red);
        }
    } else {
        pfd.cColorBits = ToByte(ConfigAttrib(config, GLX_BUFFER_SIZE));
        pfd.dwFlags |= PFD_NEED_PALETTE;
    }

    int accumRed = ConfigAttrib(config, GLX_ACCUM_RED_SIZE);
    int accumGreen = ConfigAttrib(config, GLX_ACCUM_GREEN_SIZE);
    int accumBlue = ConfigAttrib(config, GLX_ACCUM_BLUE_SIZE);
    int accumAlpha = ConfigAttrib(config, GLX_ACCUM_ALPHA_SIZE);
    pfd.cAccumBits = ToByte(accumRed + accumGreen + accumBlue + accumAlpha);
    pfd.cAccumRedBits = ToByte(accumRed);
    pfd.cAccumGreenBits = ToByte(accumGreen);
    pfd.cAccumBlueBits = ToByte(accumBlue);
    pfd.cAccumAlphaBits = ToByte(accumAlpha);
    pfd.cDepthBits = ToByte(ConfigAttrib(config, GLX_DEPTH_SIZE));
    pfd.cStencilBits = ToByte(ConfigAttrib(config, GLX_STENCIL_SIZE));
    pfd.cAuxBuffers = ToByte(ConfigAttrib(config, GLX_AUX_BUFFERS));
    format.undescribed = nullptr;
}

bool ReadGlxFormats(void* display, std::vector<Format>* formats) {
    if (!glx.display) glx.display = static_cast<Display*>(display);
    if (!glx.display) return false;
    Display* xDisplay = glx.display;
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(xDisplay, &errorBase, &eventBase)) return false;

    int screen = DefaultScreen(xDisplay);
    const char* glxExtensions = glXQueryExtensionsString(xDisplay, screen);
    glx.swapMethodKnown = glxExtensions && std::strstr(glxExtensions, "GLX_OML_swap_method");
    XVisualInfo wanted;
    wanted.screen = screen;
    int visualCount = 0;
    if (XVisualInfo* all = XGetVisualInfo(xDisplay, VisualScreenMask, &wanted, &visualCount)) {
        for (int i = 0; i < visualCount; ++i) glx.visuals[all[i].visualid] = all[i];
        XFree(all);
    }
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(xDisplay, screen, &count);
    if (!configs) return false;
    std::vector<Format> bitmapOnly;
    for (int i = 0; i < count; ++i) {
        Format format;
        if (!ListConfig(configs[i], &format)) continue;
        (format.visual ? *formats : bitmapOnly).push_back(format);
    }
    // Only the array goes: the configurations belong to the connection, which stays open.
    XFree(configs);
    formats->insert(formats->end(), bitmapOnly.begin(), bitmapOnly.end());
    return !formats->empty();
}

UINT InstallGlxColormap(const XHandles& window, HWND handle, unsigned long visualId,
                        const PALETTEENTRY* entries, UINT count) {
    Display* xDisplay = glx.display;
    if (!xDisplay) return 0;
    XVisualInfo wanted;
    wanted.visualid = visualId;
    int found = 0;
    XVisualInfo* visual = XGetVisualInfo(xDisplay, VisualIDMask, &wanted, &found);
    if (!visual) return 0;
    UINT installed = 0;
    if (found > 0 && IsColourIndexVisual(visual->c_class) && window.window) {
        ::Window xWindow = window.window;
        Colormap colormap = XCreateColormap(xDisplay, xWindow, visual->visual, AllocAll);
        UINT size = static_cast<UINT>(visual->colormap_size);
        std::vector<XColor> colours;
        for (UINT i = 0; i < count && i < size; ++i) {
            XColor colour;
            colour.pixel = i;
            colour.red = static_cast<unsigned short>(entries[i].peRed * 257);
            colour.green = static_cast<unsigned short>(entries[i].peGreen * 257);
            colour.blue = static_cast<unsigned short>(entries[i].peBlue * 257);
            colour.flags = DoRed | DoGreen | DoBlue;
            colours.push_back(colour);
        }
        XStoreColors(xDisplay, colormap, colours.data(), static_cast<int>(colours.size()));
        XSetWindowColormap(xDisplay, xWindow, colormap);
        auto old = glx.colormaps.find(handle);
        if (old != glx.colormaps.end()) XFreeColormap(xDisplay, old->second);
        glx.colormaps[handle] = colormap;
        XFlush(xDisplay);
        installed = static_cast<UINT>(colours.size());
    }
    XFree(visual);
    return installed;
}

void ResetGlxFormats() {
    // The connection is SDL's, which closes it; the next start may be on another display.
    if (glx.display) {
        for (const auto& installed : glx.colormaps) XFreeColormap(glx.display, installed.second);
        XFlush(glx.display);
    }
    glx = Glx();
}

}  // namespace platform
