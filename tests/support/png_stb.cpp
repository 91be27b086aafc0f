// png_stb.cpp -- the tests' PNG files in the Windows build, through stb's
// header-only encoder and decoder (Debian builds no libpng for MinGW; png.cpp
// is the Linux build's). As there, a write replaces the file, and only 8-bit
// files of three channels are read; unlike libpng, stb takes a palette's
// colours for three channels and checks no chunk's CRC, so a damaged file may
// read as another picture, which the comparison then shows.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC  // the decoder's functions are this file's own
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC  // the program's encoder (image/) has its own copy
#define STBI_WRITE_NO_STDIO
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "tests/support/png.h"

namespace png_io {
namespace {

void Collect(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* first = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// The PNG file's bytes, in memory. Smallest: zlib's best level, each row's filter chosen;
// Fastest: the lowest level, rows unfiltered.
bool Encode(int width, int height, const unsigned char* rgb, Effort effort,
            std::vector<unsigned char>* bytes, std::string* error) {
    if (width <= 0 || height <= 0 || !rgb) {
        *error = "no picture";
        return false;
    }
    stbi_write_png_compression_level = effort == Effort::Smallest ? 9 : 1;
    stbi_write_force_png_filter = effort == Effort::Smallest ? -1 : 0;
    if (!stbi_write_png_to_func(Collect, bytes, width, height, 3, rgb, width * 3)) {
        *error = "out of memory";
        return false;
    }
    return true;
}

// The bytes as the whole file at path, replacing one of that name.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes,
                    std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written) *error = std::strerror(errno);
    if (file && std::fclose(file) != 0 && written) {
        *error = std::strerror(errno);
        written = false;
    }
    return written;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const unsigned char* rgb,
              Effort effort, std::string* error) {
    std::string ignored;
    std::vector<unsigned char> bytes;
    return Encode(width, height, rgb, effort, &bytes, error ? error : &ignored) &&
           WriteWholeFile(path, bytes, error ? error : &ignored);
}

bool ReadPng(const std::string& path, Picture* picture, std::string* error) {
    *picture = Picture();
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Only what the program and the tools write: 8-bit RGB without alpha.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels) || channels != 3 ||
        stbi_is_16_bit_from_memory(bytes.data(), size)) {
        if (error) *error = "not an 8-bit RGB PNG";
        return false;
    }
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 3);
    if (!pixels) {
        if (error) *error = stbi_failure_reason();
        return false;
    }
    picture->width = width;
    picture->height = height;
    picture->rgb.assign(pixels, pixels + size_t(width) * height * 3);
    stbi_image_free(pixels);
    return true;
}

}  // namespace png_io
