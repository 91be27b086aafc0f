// emboss_textures.cpp -- the base texture and the two half-intensity height
// textures of the emboss effect, defined once per rendering context.
#include "image/emboss_textures.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "image/bitmap_image.h"
#include "image/image_local.h"
#include "state/state.h"

#include <GL/gl.h>

void UploadHeightTexturesInPlace(int width, int height, unsigned char* rgb) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    for (size_t i = 0; i < bytes; ++i) rgb[i] = HeightTexel(rgb[i]);
    UploadRgbTexture(TEX_HEIGHT, GL_DECAL, width, height, rgb);
    // The two texels of a height add up to 128: the inverse is what the height leaves.
    for (size_t i = 0; i < bytes; ++i) rgb[i] = static_cast<unsigned char>(128 - rgb[i]);
    UploadRgbTexture(TEX_HEIGHT_INV, GL_DECAL, width, height, rgb);
}

bool UploadHeightTextures(int width, int height, const unsigned char* rgb) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    uint8_t* scratch = bytes ? static_cast<uint8_t*>(malloc(bytes)) : nullptr;
    if (!scratch && bytes != 0) return false;
    if (bytes) memcpy(scratch, rgb, bytes);
    UploadHeightTexturesInPlace(width, height, scratch);
    free(scratch);
    return true;
}

namespace {

// A picture that cannot be used says so, with the reason: at start-up the textures it would
// have made stay without an image (the plane then shows white), and nothing else does; a
// picture of the user's leaves the textures as they were.
void LogUnusable(const char* fileName, const std::string& reason) {
    appLog.LogPrintf("Cannot use %s: %s.\n", fileName, reason.c_str());
}

}  // namespace

void LoadEmbossTextures() {
    BitmapImage image;
    appLog.LogPrintf("Loading Textures...\n");
    const DWORD start = timeGetTime();

    if (!image.LoadTexture("basetex.bmp", TEX_BASE))
        LogUnusable("basetex.bmp", image.DescribeFailure());
    // A missing or unreadable bump map leaves the object empty: both height
    // textures are then defined as 0 x 0.
    if (!image.Load("bump.bmp")) LogUnusable("bump.bmp", image.DescribeFailure());
    // The height map's own buffer serves as the scratch buffer: nothing else needs it.
    UploadHeightTexturesInPlace(image.width, image.height, image.rgb);

    const DWORD elapsed = timeGetTime() - start;
    appLog.LogPrintf("Time to load textures: %.2f sec.\n", elapsed * 0.001);
}

bool LoadEmbossPicture(const char* path, EmbossPicture which, int* width, int* height,
                       std::string* reason) {
    BitmapImage image;
    if (!image.Load(path)) {
        *reason = image.DescribeFailure();
        LogUnusable(path, *reason);
        return false;
    }
    if (which == PICTURE_BASE_TEXTURE) {
        UploadRgbTexture(TEX_BASE, GL_MODULATE, image.width, image.height, image.rgb);
    } else {
        UploadHeightTexturesInPlace(image.width, image.height, image.rgb);
    }
    *width = image.width;
    *height = image.height;
    return true;
}
