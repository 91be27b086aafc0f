// emboss_textures.cpp -- the base texture and the two half-intensity height
// textures of the emboss effect, defined once per rendering context.
#include "image/emboss_textures.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <GL/gl.h>

#include "image/bitmap_image.h"
#include "image/image_local.h"
#include "log/log_file.h"
#include "state/state.h"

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

// The two height textures from a buffer of inverse texels, which it leaves as it found it:
// a texel and its inverse add up to 128, so each is what 128 leaves of the other.
void UploadHeightTexturesFromInverse(int width, int height, unsigned char* inverse) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    for (size_t i = 0; i < bytes; ++i) inverse[i] = static_cast<unsigned char>(128 - inverse[i]);
    UploadRgbTexture(TEX_HEIGHT, GL_DECAL, width, height, inverse);
    for (size_t i = 0; i < bytes; ++i) inverse[i] = static_cast<unsigned char>(128 - inverse[i]);
    UploadRgbTexture(TEX_HEIGHT_INV, GL_DECAL, width, height, inverse);
}

// "Cannot use <name>: <reason>." within the log's limit: the name gives way.
void LogUnusable(const std::string& opening, const std::string& name, const std::string& closing,
                 const std::string& reason) {
    const size_t fixed = std::strlen("Cannot use ") + opening.size() + closing.size() +
                         std::strlen(": ") + reason.size() + std::strlen(".\n");
    const size_t room = LOG_MESSAGE_MAX > fixed ? LOG_MESSAGE_MAX - fixed : 0;
    appLog.LogError("Cannot use %s%s%s: %s.\n", opening.c_str(),
                    ShortenInMiddle(name, room).c_str(), closing.c_str(), reason.c_str());
}

}  // namespace

// A picture that cannot be used says so, with the reason: at start-up the textures it would
// have made stay without an image (the plane then shows white), and nothing else does; a
// picture of the user's leaves the textures as they were.
void LogUnusablePicture(const std::string& path, const std::string& reason) {
    LogUnusable("", path, "", reason);
}

void LogUnusableEntry(const std::string& entry, const std::string& reason) {
    LogUnusable("dropped entry \"", entry, "\"", reason);
}

namespace {

// The start-up pictures, by EmbossPicture, as the last load found them.
StartupPicture startupPictures[2] = {{"bump.bmp", ""}, {"basetex.bmp", ""}};

// The load's outcome for the picture: logged when it could not be used, and kept.
void NoteStartupPicture(EmbossPicture which, bool loaded, const BitmapImage& image) {
    StartupPicture& picture = startupPictures[which];
    picture.problem = loaded ? "" : image.DescribeFailure();
    if (!loaded) LogUnusablePicture(picture.file, picture.problem);
}

}  // namespace

const StartupPicture& StartupPictureOf(int which) {
    return startupPictures[which == PICTURE_BASE_TEXTURE ? PICTURE_BASE_TEXTURE
                                                         : PICTURE_HEIGHT_MAP];
}

void LoadEmbossTextures() {
    BitmapImage image;
    appLog.LogPrintf("Loading Textures...\n");
    const DWORD start = timeGetTime();

    // basetex.bmp and bump.bmp, or the files the options named.
    startupPictures[PICTURE_BASE_TEXTURE].file = baseTextureFile;
    startupPictures[PICTURE_HEIGHT_MAP].file = heightMapFile;
    NoteStartupPicture(PICTURE_BASE_TEXTURE, image.LoadTexture(baseTextureFile, TEX_BASE), image);
    // A missing or unreadable height map leaves the object empty: both height
    // textures are then defined as 0 x 0.
    NoteStartupPicture(PICTURE_HEIGHT_MAP, image.Load(heightMapFile), image);
    // The height map's own buffer serves as the scratch buffer: nothing else needs it.
    UploadHeightTexturesInPlace(image.width, image.height, image.rgb);

    const DWORD elapsed = timeGetTime() - start;
    appLog.LogPrintf("Time to load textures: %.2f sec.\n", elapsed * 0.001);
}

KeptPicture& KeptPicture::operator=(KeptPicture&& other) noexcept {
    if (this == &other) return *this;
    Clear();
    std::swap(which_, other.which_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(texels_, other.texels_);
    return *this;
}

void KeptPicture::Upload() {
    if (texels_.Empty()) return;
    if (which_ == PICTURE_BASE_TEXTURE) {
        UploadRgbTexture(TEX_BASE, GL_MODULATE, width_, height_, texels_.Data());
    } else {
        UploadHeightTexturesFromInverse(width_, height_, texels_.Data());
    }
}

void KeptPicture::Clear() {
    texels_.Release();
    width_ = height_ = 0;
}

bool LoadEmbossPicture(const char* path, EmbossPicture which, KeptPicture* kept,
                       std::string* reason) {
    BitmapImage image;
    if (!image.Load(path)) {
        *reason = image.DescribeFailure();
        LogUnusablePicture(path, *reason);
        return false;
    }
    if (which == PICTURE_BASE_TEXTURE) {
        UploadRgbTexture(TEX_BASE, GL_MODULATE, image.width, image.height, image.rgb);
    } else {
        UploadHeightTexturesInPlace(image.width, image.height, image.rgb);  // leaves inverses
    }
    KeptPicture loaded;
    loaded.which_ = which;
    loaded.width_ = image.width;
    loaded.height_ = image.height;
    loaded.texels_ = image.TakeRgb();
    *kept = std::move(loaded);
    return true;
}
