// picture_read_stb.cpp -- PNG and JPEG pictures decoded by stb_image: the Windows build's
// decoder (Debian builds neither libpng nor libjpeg for MinGW; picture_read_libs.cpp is the
// Linux build's). image/CMakeLists.txt chooses one of the two.
//
// stb_image skips PNG's checksums, which libpng checks: so the file is read into memory and
// every chunk's CRC is checked first, up to IEND. A PNG's size is taken from its header here,
// so that a picture too large is refused for the reader's reasons before stb_image's own
// limit. Transparency is composited on black in linear light, as libpng's simplified reader
// does.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC  // the decoder's functions are this file's own
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO  // the file is read here, from the caller's stream
#include <cmath>
#include <cstdlib>
#include <memory>

#include <stb_image.h>

#include "image/image_buffer.h"
#include "image/picture_read.h"

namespace {

uint32_t Big32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t Crc32(const uint8_t* bytes, size_t size) {
    // The byte-at-a-time table, made once (a static's initialisation is thread-safe).
    struct Table {
        uint32_t entry[256];
        Table() {
            for (uint32_t n = 0; n < 256; ++n) {
                uint32_t c = n;
                for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                entry[n] = c;
            }
        }
    };
    static const Table table;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table.entry[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Every chunk whole and its CRC right, up to IEND; the reason in words otherwise.
const char* PngChunksProblem(const uint8_t* bytes, size_t size) {
    size_t at = PICTURE_SIGNATURE_BYTES;
    while (at + 12 <= size) {
        const uint32_t length = Big32(bytes + at);
        if (length > size - at - 12) return "a chunk longer than the file";
        const uint8_t* type = bytes + at + 4;
        if (Crc32(type, length + 4) != Big32(type + 4 + length)) return "CRC error";
        if (std::memcmp(type, "IEND", 4) == 0) return nullptr;
        at += 12 + length;
    }
    return "the file ends before IEND";
}

// An sRGB value in linear light, and back.
float Linear(uint8_t value) {
    const float v = value / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
uint8_t Encoded(float linear) {
    const float v =
        linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

DecodeResult DecodePicture(std::FILE* stream, int64_t size, PictureFormat format,
                           const RgbAllocator& allocate, std::string* error) {
    const ImageBuffer file = ReadWholePicture(stream, size, error);
    if (file.Empty()) return DecodeResult::Malformed;
    const size_t length = static_cast<size_t>(size);
    const bool png = format == PictureFormat::Png;
    if (const char* problem = png ? PngChunksProblem(file.Data(), length) : nullptr) {
        *error = problem;
        return DecodeResult::Malformed;
    }
    // A PNG's size from its header, IHDR, which comes first (stb_image's own check refuses
    // pictures of more than 1 GiB before the allocator could say why); a JPEG's from stb_image.
    int width = 0, height = 0, channels = 0;
    if (png) {
        // The chunks' walk found the file whole: an IHDR of 13 bytes first is all there.
        const uint8_t* ihdr = file.Data() + PICTURE_SIGNATURE_BYTES;
        if (std::memcmp(ihdr + 4, "IHDR", 4) != 0 || Big32(ihdr) != 13) {
            *error = "no IHDR first";
            return DecodeResult::Malformed;
        }
        const uint32_t w = Big32(ihdr + 8), h = Big32(ihdr + 12);
        if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX) {
            *error = "IHDR: a width or height out of range";
            return DecodeResult::Malformed;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    } else if (!stbi_info_from_memory(file.Data(), static_cast<int>(length), &width, &height,
                                      &channels) ||
               width < 1 || height < 1) {
        *error = stbi_failure_reason() ? stbi_failure_reason() : "no picture header";
        return DecodeResult::Malformed;
    }
    uint8_t* rgb = allocate(width, height);
    if (!rgb) return DecodeResult::Refused;
    // A PNG with alpha (a channel, or a palette's or a colour's transparency) is asked for with
    // its alpha, to be composited here; a JPEG has none.
    const int wanted = png ? 4 : 3;
    int decodedWidth = 0, decodedHeight = 0;
    const std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(
        file.Data(), static_cast<int>(length), &decodedWidth, &decodedHeight, &channels, wanted));
    if (!pixels || decodedWidth != width || decodedHeight != height) {
        *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded";
        return DecodeResult::Malformed;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!png) {
        std::memcpy(rgb, pixels.get(), count * 3);
        return DecodeResult::Decoded;
    }
    float linear[256];
    for (int v = 0; v < 256; ++v) linear[v] = Linear(static_cast<uint8_t>(v));
    const stbi_uc* in = pixels.get();
    for (size_t i = 0; i < count; ++i, in += 4, rgb += 3) {
        const uint8_t alpha = in[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = alpha == 255 ? in[c]
                     : alpha == 0 ? 0
                                  : Encoded(linear[in[c]] * (alpha / 255.0f));
    }
    return DecodeResult::Decoded;
}
