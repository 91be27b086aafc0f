// bmp_writer.h -- builds BMP files byte by byte, well-formed or deliberately
// not: for the picture generator, the benchmark, the fuzz seeds and the tests.
// The program itself only reads BMP files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/bitmap_image.h"

namespace bmp {

// Bytes per stored row: the row's bits rounded up to whole 32-bit words.
inline int32_t RowStride(int32_t width, int bitCount) {
    return static_cast<int32_t>((int64_t{width} * bitCount + 31) / 32 * 4);
}

// An uncompressed bottom-up header with biSizeImage and biClrUsed 0.
inline BitmapInfoHeader InfoHeader(int32_t width, int32_t height, uint16_t bitCount) {
    BitmapInfoHeader info = {};
    info.biSize = 40;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = bitCount;
    info.biXPelsPerMeter = 2835;  // 72 dpi
    info.biYPelsPerMeter = 2835;
    return info;
}

// The parts of a file in the order they are stored. offBits 0 means "right
// after the palette"; type is normally "BM".
//
// headerSize is the info header's length as stored, and its biSize: 40 writes info;
// more writes info and then headerTail, zeros where it is shorter (the masks, colour
// space and profile fields of the later headers, 52 to 124 bytes); 12 writes the
// OS/2 1.x header (16-bit width and height, planes, bit count) and its palette of
// 3-byte entries (blue, green, red) from the 4-byte ones given; 16 writes the OS/2 2.x
// short header (the first 16 bytes of info).
struct File {
    BitmapInfoHeader info = {};
    std::vector<uint8_t> palette;  // 4 bytes an entry: blue, green, red, 0
    std::vector<uint8_t> pixels;   // rows as stored, fill bytes included
    uint16_t type = 0x4D42;
    uint32_t offBits = 0;
    uint32_t headerSize = 40;
    std::vector<uint8_t> headerTail;
};

inline void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline std::vector<uint8_t> Bytes(const File& file) {
    std::vector<uint8_t> header, palette;
    BitmapInfoHeader info = file.info;
    info.biSize = file.headerSize;
    const uint8_t* infoBytes = reinterpret_cast<const uint8_t*>(&info);
    if (file.headerSize == 12) {
        PutLE(header, 12, 4);
        PutLE(header, static_cast<uint32_t>(info.biWidth), 2);
        PutLE(header, static_cast<uint32_t>(info.biHeight), 2);
        PutLE(header, info.biPlanes, 2);
        PutLE(header, info.biBitCount, 2);
        for (size_t i = 0; i + 3 < file.palette.size(); i += 4)
            palette.insert(palette.end(), file.palette.begin() + i, file.palette.begin() + i + 3);
    } else {
        const size_t kept = file.headerSize < sizeof info ? file.headerSize : sizeof info;
        header.assign(infoBytes, infoBytes + kept);
        header.insert(header.end(), file.headerTail.begin(), file.headerTail.end());
        if (header.size() < file.headerSize) header.resize(file.headerSize, 0);
        palette = file.palette;
    }
    const uint32_t dataStart = static_cast<uint32_t>(14 + header.size() + palette.size());
    std::vector<uint8_t> out;
    out.reserve(dataStart + file.pixels.size());
    PutLE(out, file.type, 2);
    PutLE(out, static_cast<uint32_t>(dataStart + file.pixels.size()), 4);
    PutLE(out, 0, 4);
    PutLE(out, file.offBits ? file.offBits : dataStart, 4);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), file.pixels.begin(), file.pixels.end());
    return out;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return fclose(out) == 0 && written;
}

inline bool Write(const std::string& path, const File& file) {
    return WriteBytes(path, Bytes(file));
}

// A grey ramp palette of `entries` entries (0 black, the last one white).
inline std::vector<uint8_t> GreyPalette(int entries) {
    std::vector<uint8_t> palette;
    for (int i = 0; i < entries; ++i) {
        const uint8_t v = static_cast<uint8_t>(entries > 1 ? i * 255 / (entries - 1) : 0);
        palette.insert(palette.end(), {v, v, v, 0});
    }
    return palette;
}

// An uncompressed 8-bit file through a 256-entry grey palette, width x height:
// value(column, row) gives each pixel, row 0 being the bottom row as stored.
template <typename Value>
File GreyFile(int32_t width, int32_t height, Value value) {
    File file;
    file.info = InfoHeader(width, height, 8);
    file.palette = GreyPalette(256);
    const int32_t stride = RowStride(width, 8);
    file.pixels.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            file.pixels[static_cast<size_t>(row) * stride + column] = value(column, row);
        }
    }
    return file;
}

}  // namespace bmp
