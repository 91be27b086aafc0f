// emboss_textures.cpp -- the base texture and the two half-intensity height
// textures of the emboss effect, defined once per rendering context.
#include "image/emboss_textures.h"

#include <cstdlib>

#include "image/bitmap_image.h"
#include "image/image_local.h"
#include "state/state.h"

#include <GL/gl.h>

bool UploadHeightTextures(int width, int height, const unsigned char* rgb) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    uint8_t* scratch = bytes ? static_cast<uint8_t*>(malloc(bytes)) : nullptr;
    if (!scratch && bytes != 0) return false;
    for (size_t i = 0; i < bytes; ++i) scratch[i] = HeightTexel(rgb[i]);
    UploadRgbTexture(TEX_HEIGHT, GL_DECAL, width, height, scratch);
    for (size_t i = 0; i < bytes; ++i) scratch[i] = InverseHeightTexel(rgb[i]);
    UploadRgbTexture(TEX_HEIGHT_INV, GL_DECAL, width, height, scratch);
    free(scratch);
    return true;
}

void LoadEmbossTextures() {
    BitmapImage image;
    appLog.LogPrintf("Loading Textures...\n");
    const DWORD start = timeGetTime();

    image.LoadTexture("basetex.bmp", TEX_BASE);
    // A missing or unreadable bump map leaves the object empty: both height
    // textures are then defined as 0 x 0.
    image.Load("bump.bmp");
    // Without memory for the scratch buffer the height textures stay undefined.
    UploadHeightTextures(image.width, image.height, image.rgb);

    const DWORD elapsed = timeGetTime() - start;
    appLog.LogPrintf("Time to load textures: %.2f sec.\n", elapsed * 0.001);
}
