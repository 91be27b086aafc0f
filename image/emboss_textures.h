// emboss_textures.h -- the three texture objects the emboss renderers draw with.
#pragma once

#include <string>

// Fixed texture object names.
enum : unsigned int {
    TEX_BASE = 19,        // "basetex.bmp"
    TEX_HEIGHT = 20,      // from "bump.bmp": (h + 1) / 2 per channel
    TEX_HEIGHT_INV = 21,  // from "bump.bmp": (256 - h) / 2 per channel
};

// The height textures' texel for a height-map channel h, computed in floating
// point and truncated: (h + 1) / 2 and (256 - h) / 2 rounded down, so that the
// two add up to 128 for every h and a flat surface comes out mid-grey.
inline unsigned char HeightTexel(unsigned char h) {
    return static_cast<unsigned char>((h + 1) * 0.5f);
}
inline unsigned char InverseHeightTexel(unsigned char h) {
    return static_cast<unsigned char>((255 - h) * 0.5f + 0.5f);
}

// Defines the three textures; needs a current context. Logs the loading time.
void LoadEmbossTextures();

// The two height textures from a height map of width x height RGB pixels (rows packed,
// powers of two, as BitmapImage::Load leaves them): HeightTexel and InverseHeightTexel of
// each channel, uploaded as TEX_HEIGHT and TEX_HEIGHT_INV (GL_DECAL). A map of 0 x 0 defines
// both as 0 x 0. Needs a current context; false (textures untouched) when the scratch buffer
// cannot be had.
bool UploadHeightTextures(int width, int height, const unsigned char* rgb);
// The same from a height map whose buffer may be overwritten: it is the scratch buffer (the
// heights, then their inverses), so no other is needed.
void UploadHeightTexturesInPlace(int width, int height, unsigned char* rgb);

// Which texture a picture of the user's takes the place of.
enum EmbossPicture { PICTURE_HEIGHT_MAP, PICTURE_BASE_TEXTURE };

// A BMP file of the user's, read, resampled and prepared as the start-up pictures are
// (BitmapImage::Load, then the base texture's upload, or the two height textures) into the
// current context's textures. Its size after resampling goes to width and height. On a
// refusal the textures stay as they were: false with why in reason ("not a BMP file"), which
// the log names as it names a start-up picture that cannot be used. Needs a current context.
bool LoadEmbossPicture(const char* path, EmbossPicture which, int* width, int* height,
                       std::string* reason);
