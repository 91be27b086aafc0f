// emboss_textures.h -- the three texture objects the emboss renderers draw with.
#pragma once

#include <string>
#include <utility>

#include "image/image_buffer.h"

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
    // Exact: (255 - h) * 0.5 + 0.5 is a whole or half number below 256, which float holds.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<unsigned char>((255 - h) * 0.5f + 0.5f);
}

// Defines the three textures; needs a current context. Logs the loading time.
void LoadEmbossTextures();

// What the last LoadEmbossTextures made of a start-up picture: its file (basetex.bmp, bump.bmp,
// or the file an option named), and why it could not be used ("not found"), empty when it was.
// For the window's notes and the panel.
struct StartupPicture {
    std::string file;
    std::string problem;
};
// PICTURE_HEIGHT_MAP or PICTURE_BASE_TEXTURE (below); before the first load, each file with
// no problem.
const StartupPicture& StartupPictureOf(int which);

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

// A picture of the user's as its textures were made from it, kept so that a new context (a
// display-mode switch makes one) gets the same textures again without the file, which may have
// changed or gone since: the base texture's resampled RGB as uploaded, or the height map's
// inverse texels (what preparing the two height textures leaves in its buffer), width x
// height x 3 bytes in either case.
class KeptPicture {
public:
    KeptPicture() = default;
    ~KeptPicture() { Clear(); }
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;
    KeptPicture(KeptPicture&& other) noexcept { *this = std::move(other); }
    KeptPicture& operator=(KeptPicture&& other) noexcept;

    bool Empty() const { return texels_.Empty(); }
    EmbossPicture Which() const { return which_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Defines its textures again, in the current context, as they were made at the load; the
    // buffer is the same afterwards. Nothing when empty.
    void Upload();
    void Clear();

private:
    friend bool LoadEmbossPicture(const char*, EmbossPicture, KeptPicture*, std::string*);
    EmbossPicture which_ = PICTURE_HEIGHT_MAP;
    int width_ = 0, height_ = 0;
    ImageBuffer texels_;  // the reader's own block, taken over
};

// A picture file of the user's (BMP, PNG or JPEG), read, resampled and prepared as the start-up
// pictures are (BitmapImage::Load, then the base texture's upload, or the two height textures) into
// the current context's textures, and kept in memory (the reader's own buffer, no copy) for later
// contexts. On a refusal the textures and kept stay as they were: false with why in reason ("not a
// BMP, PNG or JPEG file"), which the log names as it names a start-up picture that cannot be used.
// Needs a current context.
bool LoadEmbossPicture(const char* path, EmbossPicture which, KeptPicture* kept,
                       std::string* reason);

// The log's line for a picture that cannot be used: "Cannot use <path>: <reason>.". A path too
// long for the line is shortened in its middle, so the line keeps its reason.
void LogUnusablePicture(const std::string& path, const std::string& reason);
// The same for an entry of a drop that names no file: "Cannot use dropped entry "<entry>":
// <reason>.".
void LogUnusableEntry(const std::string& entry, const std::string& reason);
