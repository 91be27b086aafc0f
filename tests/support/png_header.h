// png_header.h -- PNG files' headers for the files the reader's tests and the fuzz target's
// seeds make: what libpng's simplified writer is told of a picture, and a file's header changed
// byte by byte to make it damaged or hostile on purpose (the size IHDR declares set, with the
// chunk's CRC made right again so that only the size is wrong).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

namespace png_header {

// A picture of width x height in format (PNG_FORMAT_...), with colours palette entries when the
// format is a palette's, for png_image_write_*.
inline png_image Described(int width, int height, png_uint_32 format, int colours = 0) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colours);
    return image;
}

// The CRC of a PNG chunk's bytes (its type and data).
inline uint32_t ChunkCrc(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A big-endian 32-bit field at byte at.
inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The PNG (IHDR first, as every writer puts it) with IHDR's width and height set and its CRC
// right.
inline std::vector<uint8_t> OfSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    Put32(png, 16, width);
    Put32(png, 20, height);
    Put32(png, 29, ChunkCrc(&png[12], 17));
    return png;
}

}  // namespace png_header
