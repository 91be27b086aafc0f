// pixel_format.cpp -- choosing and setting the main window's pixel format, creating its
// rendering context, and the log's description of the format and report of the driver.
#include "gl/pixel_format.h"

#include <cstring>

#include <GL/gl.h>

#include "gl/palette.h"
#include "state/state.h"

namespace {

// The flags the description names, in the order it names them. No other bit is named.
const struct {
    DWORD bit;
    const char* text;
} FORMAT_FLAG_NAMES[] = {
    {PFD_DRAW_TO_WINDOW, "PFD_DRAW_TO_WINDOW, "},
    {PFD_DRAW_TO_BITMAP, "PFD_DRAW_TO_BITMAP, "},
    {PFD_SUPPORT_GDI, "PFD_SUPPORT_GDI, "},
    {PFD_SUPPORT_OPENGL, "PFD_SUPPORT_OPENGL, "},
    {PFD_GENERIC_ACCELERATED, "PFD_GENERIC_ACCELERATED, "},
    {PFD_GENERIC_FORMAT, "PFD_GENERIC_FORMAT, "},
    {PFD_NEED_PALETTE, "PFD_NEED_PALETTE, "},
    {PFD_NEED_SYSTEM_PALETTE, "PFD_NEED_SYSTEM_PALETTE, "},
    {PFD_DOUBLEBUFFER, "PFD_DOUBLEBUFFER, "},
    {PFD_STEREO, "PFD_STEREO, "},
    {PFD_SWAP_LAYER_BUFFERS, "PFD_SWAP_LAYER_BUFFERS, "},
    {PFD_DEPTH_DONTCARE, "PFD_DEPTH_DONTCARE, "},
    {PFD_DOUBLEBUFFER_DONTCARE, "PFD_DOUBLEBUFFER_DONTCARE, "},
    {PFD_SWAP_COPY, "PFD_SWAP_COPY, "},
    {PFD_SWAP_EXCHANGE, "PFD_SWAP_EXCHANGE, "},
};

const char* GlString(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

}  // namespace

void LogPixelFormatDescription(LogFile& log, const PIXELFORMATDESCRIPTOR& pfd) {
    log.LogPrintf("Pfd: dwFlags: %d, ", static_cast<int>(pfd.dwFlags));
    for (const auto& flag : FORMAT_FLAG_NAMES)
        if (pfd.dwFlags & flag.bit) log.LogPrintf("%s", flag.text);

    log.LogWrite("\nPixel Type: ");  // ends the flag line after its last ", "
    if (pfd.iPixelType == PFD_TYPE_RGBA) log.LogPrintf("PFD_TYPE_RGBA");
    if (pfd.iPixelType == PFD_TYPE_COLORINDEX) log.LogPrintf("PFD_TYPE_COLORINDEX");
    log.LogPrintf("\n");

    // Alphabetical by field name, the labels padded so that the values line up.
    const struct {
        const char* format;
        int value;
    } fields[] = {
        {"Pfd: cAccumAlphaBits: %d \n", pfd.cAccumAlphaBits},
        {"Pfd: cAccumBits:      %d \n", pfd.cAccumBits},
        {"Pfd: cAccumBlueBits:  %d \n", pfd.cAccumBlueBits},
        {"Pfd: cAccumGreenBits: %d \n", pfd.cAccumGreenBits},
        {"Pfd: cAccumRedBits:   %d \n", pfd.cAccumRedBits},
        {"Pfd: cAlphaBits:      %d \n", pfd.cAlphaBits},
        {"Pfd: cAlphaShift:     %d \n", pfd.cAlphaShift},
        {"Pfd: cAuxBuffers:     %d \n", pfd.cAuxBuffers},
        {"Pfd: cBlueBits:       %d \n", pfd.cBlueBits},
        {"Pfd: cBlueShift:      %d \n", pfd.cBlueShift},
        {"Pfd: cColorBits:      %d \n", pfd.cColorBits},
        {"Pfd: cDepthBits:      %d \n", pfd.cDepthBits},
        {"Pfd: cGreenBits:      %d \n", pfd.cGreenBits},
        {"Pfd: cGreenShift:     %d \n", pfd.cGreenShift},
        {"Pfd: cRedBits:        %d \n", pfd.cRedBits},
        {"Pfd: cRedShift:       %d \n", pfd.cRedShift},
        {"Pfd: cStencilBits:    %d \n", pfd.cStencilBits},
        {"Pfd: dwVisibleMask:   %d \n", static_cast<int>(pfd.dwVisibleMask)},
        {"Pfd: iLayerType:      %d \n", pfd.iLayerType},
        {"Pfd: nVersion:        %d \n", pfd.nVersion},
    };
    for (const auto& field : fields) log.LogPrintf(field.format, field.value);

    log.LogWrite("---End PFD Description---\n");
    log.LogWrite("\n");
}

void LogDriverReport(LogFile& log, const char* vendor, const char* renderer, const char* version,
                     const char* extensions) {
    log.LogWrite("\n");
    log.LogWrite("---OpenGL Driver Info---\n");
    if (vendor) log.LogPrintf("Vendor: %s \n", vendor);
    if (renderer) log.LogPrintf("Renderer: %s \n", renderer);
    if (version) log.LogPrintf("Version: %s \n", version);

    log.LogPrintf("Supported Extensions:\n");
    if (!extensions) {
        log.LogPrintf("-none-\n");
    } else {
        // One name a line: each blank between names becomes a line break and the indent; a
        // blank that ends the string stays at the end of the last line. A line feed ends it.
        size_t length = std::strlen(extensions);
        for (size_t i = 0; i < length; ++i) {
            char c = extensions[i];
            if (c == '\n') break;
            if (i == 0) log.LogPrintf("        ");
            if (c == ' ' && extensions[i + 1] != '\0') log.LogPrintf("\n        ");
            else log.LogPrintf("%c", c);
        }
    }
    log.LogWrite("\n---End OpenGL Driver Info---\n\n");
}

int SetupPFD() {
    appLog.LogPrintf("SetupPFD() Called:\n");
    appLog.LogWrite("\n");
    appLog.LogWrite("---PFD Description---\n");

    // The request is then overwritten by the description of the format obtained.
    PIXELFORMATDESCRIPTOR pfd = RequestedPixelFormat();
    pixelFormat = ChoosePixelFormat(hDC, &pfd);
    if (pixelFormat == 0) {
        appLog.LogPrintf("Colud not get an appropiate Pixel Index. Using the default...\n");
        pixelFormat = 1;
        if (DescribePixelFormat(hDC, pixelFormat, sizeof pfd, &pfd) == 0) return 0;
    }
    if (!SetPixelFormat(hDC, pixelFormat, &pfd)) return 0;
    DescribePixelFormat(hDC, pixelFormat, sizeof pfd, &pfd);
    LogPixelFormatDescription(appLog, pfd);

    hRC = wglCreateContext(hDC);
    if (!hRC) {
        appLog.LogPrintf("Couldn't create an HGLRC\n");
        return 0;
    }
    appLog.LogPrintf("HGLRC created: %llu\n", HandleValue(hRC));

    // Before the context is current; whether a palette came of it does not matter here.
    if (pfd.dwFlags & PFD_NEED_PALETTE) SetupPalette(pfd);

    if (!wglMakeCurrent(hDC, hRC)) {
        appLog.LogPrintf("Couldn't asociate HGLRC %llu with HDC %llu\nDeleting HGLRC %llu\n",
                         HandleValue(hRC), HandleValue(hDC), HandleValue(hRC));
        wglDeleteContext(hRC);
        hRC = 0;
        return 0;
    }
    appLog.LogPrintf("HGLRC %llu asociated with HDC %llu\n", HandleValue(hRC), HandleValue(hDC));

    LogDriverReport(appLog, GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION),
                    GlString(GL_EXTENSIONS));
    return 1;
}
