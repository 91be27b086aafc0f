// emboss_textures.h -- the three texture objects the emboss renderers draw with.
#pragma once

// Fixed texture object names.
enum : unsigned int {
    TEX_BASE = 19,        // "basetex.bmp"
    TEX_HEIGHT = 20,      // from "bump.bmp": (h + 1) / 2 per channel
    TEX_HEIGHT_INV = 21,  // from "bump.bmp": (256 - h) / 2 per channel
};

// Defines the three textures; needs a current context. Logs the loading time.
void LoadEmbossTextures();
