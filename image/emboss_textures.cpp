// emboss_textures.cpp -- the base texture and the two half-intensity height
// textures of the emboss effect, defined once per rendering context.
#include "image/emboss_textures.h"

#include <cstdlib>

#include "app/state.h"
#include "image/bitmap_image.h"
#include "image/image_local.h"

#include <GL/gl.h>

void LoadEmbossTextures() {
    BitmapImage image;
    appLog.LogPrintf("Loading Textures...\n");
    const DWORD start = timeGetTime();

    image.LoadTexture("basetex.bmp", TEX_BASE);
    // A missing or unreadable bump map leaves the object empty: both height
    // textures are then defined as 0 x 0.
    image.Load("bump.bmp");

    const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3;
    uint8_t* scratch = bytes ? static_cast<uint8_t*>(malloc(bytes)) : nullptr;
    // Without memory for the scratch buffer the height textures stay undefined.
    if (scratch || bytes == 0) {
        for (size_t i = 0; i < bytes; ++i) scratch[i] = HeightTexel(image.rgb[i]);
        UploadRgbTexture(TEX_HEIGHT, GL_DECAL, image.width, image.height, scratch);
        for (size_t i = 0; i < bytes; ++i) scratch[i] = InverseHeightTexel(image.rgb[i]);
        UploadRgbTexture(TEX_HEIGHT_INV, GL_DECAL, image.width, image.height, scratch);
        free(scratch);
    }

    const DWORD elapsed = timeGetTime() - start;
    appLog.LogPrintf("Time to load textures: %.2f sec.\n", elapsed * 0.001);
}
