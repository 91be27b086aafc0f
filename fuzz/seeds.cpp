// seeds.cpp -- writes the fuzz target's seed corpus: one small well-formed
// file for each depth and for each reading path (palette sizes, fill bytes,
// bit fields, a larger biSizeImage, a gap before the pixels, resampled and
// power-of-two sizes). Usage: bitmap_image_seeds <folder>
#include <cstdio>
#include <string>

#include "tools/common/bmp_writer.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    struct Named {
        const char* name;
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

    for (const Named& seed : seeds) {
        const std::string path = dir + "/" + seed.name + ".bmp";
        if (!bmp::Write(path, seed.file)) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
