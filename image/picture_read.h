// picture_read.h -- which kind of picture a file holds, told by its first bytes (never by its
// name), and the decoder that reads a PNG or a JPEG into packed RGB. BMP files keep the reader
// of bitmap_image.cpp. The decoder is the build's: libpng and TurboJPEG on Linux
// (picture_read_libs.cpp), stb_image on Windows (picture_read_stb.cpp), for which Debian builds
// neither library; image/CMakeLists.txt chooses one of the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "image/image_buffer.h"

enum class PictureFormat { Bmp, Png, Jpeg, Unknown };

// The bytes a file's start is read for to tell its format: PNG's signature is the longest.
constexpr size_t PICTURE_SIGNATURE_BYTES = 8;

// The format the first count bytes of a file say: PNG's eight-byte signature, JPEG's start of
// image followed by a marker's first byte (FF D8 FF), or "BM"; Unknown when they say none (or
// are too few).
inline PictureFormat PictureFormatOf(const uint8_t* bytes, size_t count) {
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count >= sizeof PNG_SIGNATURE && std::memcmp(bytes, PNG_SIGNATURE, 8) == 0)
        return PictureFormat::Png;
    if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

// Given the picture's width and height once its header has been read, before anything of its
// size is asked for: the buffer for its width x height x 3 bytes of RGB, or null to refuse it
// (the caller then knows why).
using RgbAllocator = std::function<uint8_t*(int32_t width, int32_t height)>;

// What a decoder came to.
enum class DecodeResult {
    Decoded,   // the buffer holds the picture, rows packed, top row first
    Refused,   // the allocator refused it (gave null)
    Malformed  // the decoder could not read it: *error holds its words
};

// The PNG or JPEG (format) from the start of stream, which holds size bytes, as 8-bit RGB into
// the buffer allocate gives: any PNG colour type and depth (16-bit channels narrowed, grey and
// palette pictures widened), transparency composited on black in linear light; greyscale and
// colour JPEGs. A stream that ends early or holds damaged data is Malformed, never a picture
// partly filled.
DecodeResult DecodePicture(std::FILE* stream, int64_t size, PictureFormat format,
                           const RgbAllocator& allocate, std::string* error);

// For a decoder that reads from memory: the size bytes of stream from where it stands, the
// whole file, within 32 bits (stb_image takes its sizes as ints, TurboJPEG as unsigned longs,
// 32 bits on Windows; and the RGB decoded is larger than the file anyway). Empty with *error
// in words when the file is empty or larger, no block can be had, or it reads short.
inline ImageBuffer ReadWholePicture(std::FILE* stream, int64_t size, std::string* error) {
    if (size <= 0 || size > INT32_MAX) {
        *error = size <= 0 ? "an empty file" : "a file too large to read";
        return ImageBuffer();
    }
    ImageBuffer bytes(static_cast<size_t>(size));
    if (bytes.Empty()) {
        *error = "no memory for the file";
        return bytes;
    }
    if (std::fread(bytes.Data(), 1, static_cast<size_t>(size), stream) !=
        static_cast<size_t>(size)) {
        *error = "shorter than its size said";
        bytes.Release();
    }
    return bytes;
}
