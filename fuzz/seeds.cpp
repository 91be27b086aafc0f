// seeds.cpp -- writes the fuzz target's seed corpus: one small well-formed
// file for each depth and for each reading path (palette sizes, fill bytes,
// bit fields, a larger biSizeImage, a gap before the pixels, resampled and
// power-of-two sizes), one for each info header's size and each compression,
// and a few large pictures given by their headers alone (the target makes the
// file as long as they say: see bitmap_image_fuzz.cpp); PNG files of each colour
// type and JPEG files of both kinds, good and damaged (libpng's simplified writer,
// TurboJPEG). The files the reader refuses are named refused_*.
// Usage: bitmap_image_seeds <folder>
#include <cstdio>
#include <cstring>
#include <string>

#include <png.h>
#include <turbojpeg.h>

#include "tests/support/bmp_writer.h"
#include "tests/support/png_header.h"

namespace {

// Pixel bytes that vary from byte to byte, for `rows` stored rows.
std::vector<uint8_t> Pattern(int32_t width, int32_t rows, int bitCount) {
    const size_t size = size_t(bmp::RowStride(width, bitCount)) * rows;
    std::vector<uint8_t> pixels(size);
    for (size_t i = 0; i < size; ++i) pixels[i] = uint8_t(i * 37 + 11);
    return pixels;
}

bmp::File Seed(int32_t width, int32_t height, uint16_t bitCount, int paletteEntries) {
    bmp::File file;
    file.info = bmp::InfoHeader(width, height, bitCount);
    if (paletteEntries) {
        file.palette = bmp::GreyPalette(paletteEntries);
        if (paletteEntries != (1 << bitCount)) file.info.biClrUsed = uint32_t(paletteEntries);
    }
    file.pixels = Pattern(width, height, bitCount);
    return file;
}

// Headers (and a palette) alone, marked for the fuzz target to make the file as long
// as bfSize says: the headers and rows of zeros.
std::vector<uint8_t> Large(int32_t width, int32_t height, uint16_t bitCount) {
    bmp::File file;
    file.info = bmp::InfoHeader(width, height, bitCount);
    if (bitCount < 16) file.palette = bmp::GreyPalette(1 << bitCount);
    std::vector<uint8_t> bytes = bmp::Bytes(file);
    const uint64_t length = bytes.size() + uint64_t(bmp::RowStride(width, bitCount)) * height;
    for (int i = 0; i < 4; ++i) bytes[2 + i] = uint8_t(length >> (8 * i));
    bytes[6] = bytes[7] = 'Z';
    return bytes;
}

// A PNG of width x height in the simplified writer's format, its samples varying.
std::vector<uint8_t> Png(int width, int height, png_uint_32 format) {
    const bool colormap = format & PNG_FORMAT_FLAG_COLORMAP;
    png_image image = png_header::Described(width, height, format, colormap ? 4 : 0);
    uint8_t palette[4 * 3] = {250, 10, 10, 10, 250, 10, 10, 10, 250, 128, 128, 128};
    const size_t bytes = colormap ? size_t(width) * height : PNG_IMAGE_SIZE(image);
    std::vector<uint8_t> pixels(bytes);
    for (size_t i = 0; i < bytes; ++i) pixels[i] = uint8_t(colormap ? i % 4 : i * 37 + 11);
    png_alloc_size_t size = 0;
    std::vector<uint8_t> out;
    if (png_image_write_get_memory_size(image, size, 0, pixels.data(), 0,
                                        colormap ? palette : nullptr)) {
        out.resize(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0,
                                       colormap ? palette : nullptr))
            out.clear();
        out.resize(size);
    }
    return out;
}

// A JPEG of width x height, colour (pixelFormat TJPF_RGB) or grey (TJPF_GRAY).
std::vector<uint8_t> Jpeg(int width, int height, int pixelFormat) {
    const int channels = pixelFormat == TJPF_GRAY ? 1 : 3;
    std::vector<uint8_t> pixels(size_t(width) * height * channels);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
    tjhandle handle = tjInitCompress();
    unsigned char* data = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> out;
    if (handle && tjCompress2(handle, pixels.data(), width, 0, height, pixelFormat, &data, &size,
                              pixelFormat == TJPF_GRAY ? TJSAMP_GRAY : TJSAMP_420, 90, 0) == 0)
        out.assign(data, data + size);
    tjFree(data);
    if (handle) tjDestroy(handle);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    struct Named {
        std::string name;
        bmp::File file;
    };
    // clang-format off
    std::vector<Named> seeds = {
        {"1bit_13x3", Seed(13, 3, 1, 2)},
        {"4bit_5x3", Seed(5, 3, 4, 16)},
        {"4bit_3colours_6x2", Seed(6, 2, 4, 3)},
        {"8bit_7x5", Seed(7, 5, 8, 256)},
        {"8bit_16colours_3x2", Seed(3, 2, 8, 16)},
        {"16bit_3x3", Seed(3, 3, 16, 0)},
        {"24bit_5x3", Seed(5, 3, 24, 0)},
        {"24bit_1x1", Seed(1, 1, 24, 0)},
        {"24bit_8x8", Seed(8, 8, 24, 0)},
        {"32bit_3x2", Seed(3, 2, 32, 0)},
    };
    // clang-format on
    Named bitFields16{"16bit_bitfields_4x2", Seed(4, 2, 16, 0)};
    bitFields16.file.info.biCompression = 3;
    Named bitFields32{"32bit_bitfields_2x3", Seed(2, 3, 32, 0)};
    bitFields32.file.info.biCompression = 3;
    Named largerSize{"24bit_larger_sizeimage_3x2", Seed(3, 2, 24, 0)};
    largerSize.file.pixels.resize(largerSize.file.pixels.size() + 10, 0x5A);
    largerSize.file.info.biSizeImage = uint32_t(largerSize.file.pixels.size());
    Named gap{"8bit_offbits_gap_4x4", Seed(4, 4, 8, 4)};
    gap.file.offBits = 54 + 16 + 8;
    for (Named* extra : {&bitFields16, &bitFields32, &largerSize, &gap}) seeds.push_back(*extra);

    // Every info header's size: the later ones (52 to 124 bytes) are read as their first
    // 40, the rest of them taken as the start of the palette or the pixels; the OS/2 ones
    // (12 bytes, here over an 8-bit palette of 3-byte entries, and 16) are refused.
    for (uint32_t size : {12u, 16u, 52u, 56u, 64u, 108u, 124u}) {
        const std::string name = (size <= 16 ? "refused_header" : "header") + std::to_string(size);
        Named header{name + "_4x3", Seed(4, 3, size == 16 ? 24 : 8, size == 16 ? 0 : 256)};
        header.file.headerSize = size;
        seeds.push_back(header);
    }
    // Depths and compressions the reader refuses.
    auto refused = [&](const char* name, int32_t width, int32_t height, uint16_t bitCount,
                       uint32_t compression, int paletteEntries) {
        Named seed{name, Seed(width, height, bitCount, paletteEntries)};
        seed.file.info.biCompression = compression;
        seeds.push_back(seed);
    };
    refused("refused_2bit_6x2", 6, 2, 2, 0, 4);
    refused("refused_rle8_4x4", 4, 4, 8, 1, 256);
    refused("refused_rle4_4x4", 4, 4, 4, 2, 16);
    refused("refused_bitfields_24bit_2x2", 2, 2, 24, 3, 0);
    refused("refused_jpeg_0bit_2x2", 2, 2, 0, 4, 0);
    refused("refused_png_0bit_2x2", 2, 2, 0, 5, 0);
    refused("refused_alpha_bitfields_32bit_2x2", 2, 2, 32, 6, 0);

    for (const Named& seed : seeds) {
        const std::string path = dir + "/" + seed.name + ".bmp";
        if (!bmp::Write(path, seed.file)) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }

    // Large pictures: resampled from the stored rows (far wider than the largest texture,
    // a pixel wider than a power of two, more pixels than the scaler's copies may hold),
    // converted whole at the largest texture's width, and refused unread (more pixels
    // than the scaler takes).
    const struct {
        const char* name;
        int32_t width, height;
        uint16_t bitCount;
    } large[] = {
        {"large_1bit_33554432x2", 33554432, 2, 1},
        {"large_24bit_2049x2560", 2049, 2560, 24},
        {"large_8bit_3000x3000", 3000, 3000, 8},
        {"large_4bit_16384x1024", 16384, 1024, 4},
        {"refused_large_1bit_536870912x1", 536870912, 1, 1},
    };
    for (const auto& l : large) {
        const std::string path = dir + "/" + l.name + ".bmp";
        if (!bmp::WriteBytes(path, Large(l.width, l.height, l.bitCount))) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // PNG and JPEG files, good and damaged: cut short, a wrong CRC, a size past 32 bits of RGB
    // in a header whose CRC is right.
    const std::vector<uint8_t> rgbPng = Png(5, 3, PNG_FORMAT_RGB);
    std::vector<uint8_t> badCrc = rgbPng;
    badCrc[29] ^= 0xFF;  // IHDR's
    const std::vector<uint8_t> huge = png_header::OfSize(rgbPng, 40000, 40000);
    const std::vector<uint8_t> colourJpeg = Jpeg(9, 7, TJPF_RGB);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } compressed[] = {
        {"png_rgb_5x3.png", rgbPng},
        {"png_grey_8x8.png", Png(8, 8, PNG_FORMAT_GRAY)},
        {"png_grey_alpha_3x3.png", Png(3, 3, PNG_FORMAT_GA)},
        {"png_rgba_4x4.png", Png(4, 4, PNG_FORMAT_RGBA)},
        {"png_palette_6x2.png", Png(6, 2, PNG_FORMAT_RGB_COLORMAP)},
        {"png_16bit_3x2.png", Png(3, 2, PNG_FORMAT_LINEAR_RGB)},
        {"jpeg_colour_9x7.jpg", colourJpeg},
        {"jpeg_grey_8x8.jpg", Jpeg(8, 8, TJPF_GRAY)},
        {"refused_png_cut.png", std::vector<uint8_t>(rgbPng.begin(), rgbPng.end() - 20)},
        {"refused_png_bad_crc.png", badCrc},
        {"refused_png_too_large_40000x40000.png", huge},
        {"refused_jpeg_cut.jpg", std::vector<uint8_t>(colourJpeg.begin(), colourJpeg.end() - 40)},
    };
    for (const auto& c : compressed) {
        const std::string path = dir + "/" + c.name;
        if (c.bytes.size() < 40 || !bmp::WriteBytes(path, c.bytes)) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
