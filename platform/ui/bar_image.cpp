// bar_image.cpp -- the menu bar's pixels kept from one frame to the next, so that
// a bar that has not changed is put back as one copied rectangle instead of being drawn
// by ImGui again.
//
//  [x] the copy stands in for ImGui's lists only when they are the very lists that drew
//      it (every vertex, index, clip rectangle and texture, byte for byte), at the same
//      drawable width, in the same GL context, and when they draw nothing below the bar
//  [x] the bar is opaque (the light style's bar and window backgrounds have alpha 1), so
//      its pixels do not depend on what the frame drew under it; a gl test keeps it so
//  [x] the copy is taken from the frame just drawn, through an identity pixel transfer,
//      into a power-of-two texture, and drawn back texel for texel (nearest filtering,
//      GL_REPLACE, no blending): the same bytes in the same places
//  [x] it is taken once the same lists have drawn the bar twice running, so neither from the
//      first frame in a context (the first copy compiles llvmpipe's copy shaders, some 40 ms
//      that would hold back the first picture on screen) nor from a bar that changes from one
//      frame to the next
//  [~] popups, the modal dialog, a bar wider than the largest texture and a framebuffer
//      scale other than 1 are drawn by ImGui every frame
//
// Why: llvmpipe shades ImGui's ~36 textured, blended triangles pixel by pixel, about
// 1.9 million instructions a frame on its raster threads and 0.18 million on the main
// thread (callgrind, the program's 600-pixel bar). The copy is a one-to-one textured
// rectangle, which llvmpipe fills on a fast path: 0.04 and 0.07 million.
#include <map>
#include <vector>

#include <GL/gl.h>
#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>

#include "platform/ui/ui_local.h"

int platform::barCopiesDrawn = 0;

namespace platform {

namespace {

// The texture's height: the bar's rows, rounded up to a power of two.
int BarImageHeight() {
    int height = 32;
    while (height < BarHeight()) height *= 2;
    return height;
}

struct BarImage {
    GLuint texture = 0;
    int textureWidth = 0;              // a power of two, at least the bar's width
    int width = 0;                     // the bar's width in the copy; 0 while there is none
    std::vector<unsigned char> key;    // DrawDataKey of the lists that drew it
    std::vector<unsigned char> drawn;  // DrawDataKey of the lists ImGui drew last, uncopied
};

std::map<HGLRC, BarImage> barImages;

template <typename T>
void Append(std::vector<unsigned char>& key, const T& value) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof value);
}

// ImGui's lists as bytes, field by field (no struct padding): two frames whose keys
// are equal draw the same pixels.
void DrawDataKey(const ImDrawData& data, std::vector<unsigned char>& key) {
    static_assert(sizeof(ImDrawVert) == 2 * sizeof(ImVec2) + sizeof(ImU32),
                  "ImDrawVert is compared as bytes");
    key.clear();
    Append(key, data.DisplayPos);
    Append(key, data.DisplaySize);
    Append(key, data.FramebufferScale);
    Append(key, data.CmdListsCount);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        Append(key, list.VtxBuffer.Size);
        const unsigned char* vertices = reinterpret_cast<const unsigned char*>(list.VtxBuffer.Data);
        key.insert(key.end(), vertices, vertices + list.VtxBuffer.size_in_bytes());
        Append(key, list.IdxBuffer.Size);
        const unsigned char* indices = reinterpret_cast<const unsigned char*>(list.IdxBuffer.Data);
        key.insert(key.end(), indices, indices + list.IdxBuffer.size_in_bytes());
        Append(key, list.CmdBuffer.Size);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            Append(key, command.ClipRect);
            Append(key, command.TextureId);
            Append(key, command.VtxOffset);
            Append(key, command.IdxOffset);
            Append(key, command.ElemCount);
        }
    }
}

// How far below the bar ImGui's lists may reach and still draw nothing there. Its
// anti-aliased lines are textured quads reaching 1.5 px past the line, transparent
// at that end: the bar's bottom border, centred half a pixel inside the bar, reaches
// y = 20 for a 19-pixel bar without touching row 19 (the gl tests compare the rows
// below the bar).
constexpr float BAR_LINE_FRINGE = 1.5f;

// True when lists that hold the bar draw only into its rows of a frame of the given
// size, at one pixel per unit: then those rows hold everything they drew. (The clip
// rectangles do not tell: a window's background is clipped to the whole display.
// Every vertex within the rows, or their fringe, keeps every triangle there.)
bool DrawsOnlyTheBar(const ImDrawData& data, int width, int height) {
    if (height < BarHeight() || data.DisplaySize.x != (float)width ||
        data.DisplaySize.y != (float)height || data.FramebufferScale.x != 1.0f ||
        data.FramebufferScale.y != 1.0f || data.DisplayPos.x != 0.0f || data.DisplayPos.y != 0.0f)
        return false;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& command : list.CmdBuffer)
            if (command.UserCallback) return false;
        for (const ImDrawVert& vertex : list.VtxBuffer)
            if (vertex.pos.y > BarHeight() + BAR_LINE_FRINGE) return false;
    }
    return true;
}

// With the lists just drawn: the bar's rows of the frame into the image.
void TakeCopy(BarImage& image, int width, int height) {
    image.width = 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize) return;  // drawn by ImGui every frame
    int textureWidth = 1;
    while (textureWidth < width) textureWidth *= 2;
    if (!image.texture) glGenTextures(1, &image.texture);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    if (image.textureWidth != textureWidth) {
        AllocateCopyTexture(GL_RGBA8, GL_RGBA, textureWidth, BarImageHeight());
        image.textureWidth = textureWidth;
    }
    // A copy goes through the pixel transfer stage: make it the identity (the guard
    // puts the program's back).
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE})
        glPixelTransferf(scale, 1.0f);
    for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS})
        glPixelTransferf(bias, 0.0f);
    ReadFromFrameBuffer();
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, height - BarHeight(), width, BarHeight());
    image.width = width;
}

// The copy back into the bar's rows, texel for texel.
void DrawCopy(const BarImage& image, int width, int height) {
    // Powers of two: the pixel centres land exactly on the texel centres.
    DrawTexturedRows(image.texture, width, height, (float)(height - BarHeight()), (float)height,
                     (float)width / image.textureWidth, (float)BarHeight() / BarImageHeight());
}

}  // namespace

void RenderOverlayLists(HGLRC context, ImDrawData& data, bool bar, int width, int height) {
    if (!bar || !DrawsOnlyTheBar(data, width, height)) {
        ImGui_ImplOpenGL2_RenderDrawData(&data);
        return;
    }
    BarImage& image = barImages[context];
    // Kept from frame to frame, so that a frame allocates nothing; after a swap below
    // it holds an old key, which the next DrawDataKey clears.
    static std::vector<unsigned char> key;
    DrawDataKey(data, key);
    if (image.width == width && image.key == key) {
        DrawCopy(image, width, height);
        ++barCopiesDrawn;
        return;
    }
    ImGui_ImplOpenGL2_RenderDrawData(&data);
    if (image.drawn == key) {
        TakeCopy(image, width, height);
        image.key.swap(key);
    } else {
        image.drawn.swap(key);
    }
}

void BarImageContextDeleted(HGLRC context) {
    auto it = barImages.find(context);
    if (it == barImages.end()) return;
    // As the font texture: freed now with the context current, else it goes with it.
    if (it->second.texture && wglGetCurrentContext() == context)
        glDeleteTextures(1, &it->second.texture);
    barImages.erase(it);
}

}  // namespace platform
