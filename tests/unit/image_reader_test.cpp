// image_reader_test.cpp -- BitmapImage's reading and conversion on small
// files made here, the stride and palette rules, and the power-of-two and
// emboss value rules.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/bitmap_image.h"
#include "image/emboss_textures.h"
#include "tests/support/bmp_writer.h"
#include "tests/unit/image_test_util.h"

namespace {

using image_test::ExpectEmpty;

std::vector<uint8_t> Rgb(const BitmapImage& image) {
    return std::vector<uint8_t>(image.rgb, image.rgb + size_t(image.width) * image.height * 3);
}

std::vector<uint8_t> Quads(std::initializer_list<uint32_t> rgbColours) {
    std::vector<uint8_t> palette;
    for (uint32_t c : rgbColours) {
        palette.insert(palette.end(),
                       {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});  // blue, green, red
    }
    return palette;
}

// ---------------------------------------------------------------------------
// Stride and palette rules

struct StrideCase {
    int32_t width;
    uint16_t bitCount;
    int32_t stride;
};

TEST(BitmapImageRules, StrideIsTheRowRoundedUpToWholeWords) {
    const StrideCase cases[] = {
        {1, 24, 4},  // 3 data bytes and 1 fill byte
        {5, 4, 4},   // 20 bits
        {9, 4, 8},   // 36 bits
        {3, 8, 4},  {5, 8, 8},  {1, 1, 4},  {33, 1, 8},
        {2, 16, 4}, {3, 16, 8}, {1, 32, 4}, {4, 24, 12},
    };
    for (const StrideCase& c : cases) {
        BitmapImage image;
        image.info = bmp::InfoHeader(c.width, 7, c.bitCount);
        image.ComputeStride();
        EXPECT_EQ(image.stride, c.stride) << c.width << " pixels of " << c.bitCount << " bits";
        EXPECT_EQ(image.imageSize, 7 * c.stride) << "biSizeImage 0 means biHeight x stride";
    }
}

TEST(BitmapImageRules, NonZeroSizeImageIsTakenAsItStands) {
    BitmapImage image;
    image.info = bmp::InfoHeader(1, 2, 24);
    image.info.biSizeImage = 1000;
    image.ComputeStride();
    EXPECT_EQ(image.stride, 4);
    EXPECT_EQ(image.imageSize, 1000);
}

TEST(BitmapImageRules, StrideThatDoesNotFit32BitsIsZero) {
    BitmapImage image;
    image.info = bmp::InfoHeader(0x7FFFFFFF, 0x7FFFFFFF, 32);
    image.ComputeStride();
    EXPECT_EQ(image.stride, 0);
    EXPECT_EQ(image.imageSize, 0);
}

TEST(BitmapImageRules, PaletteCountIsClrUsedOrTheFullCountBelow16Bits) {
    const struct {
        uint16_t bitCount;
        uint32_t clrUsed;
        int32_t count;
    } cases[] = {{1, 0, 2},          {4, 0, 16}, {8, 0, 256}, {8, 16, 16}, {16, 0, 0},
                 {16, 65537, 65537}, {24, 0, 0}, {24, 5, 5},  {32, 0, 0}};
    for (const auto& c : cases) {
        BitmapImage image;
        image.info = bmp::InfoHeader(1, 1, c.bitCount);
        image.info.biClrUsed = c.clrUsed;
        image.ComputePaletteCount();
        EXPECT_EQ(image.paletteCount, c.count) << c.bitCount << " bits, biClrUsed " << c.clrUsed;
    }
}

// ---------------------------------------------------------------------------
// Conversion of each depth

struct DepthCase {
    const char* name;
    bmp::File file;
    int32_t stride;
    int32_t paletteCount;
    std::vector<uint8_t> rgb;  // expected, rows in file order
};

DepthCase OneBit() {
    DepthCase c{"OneBit10x1", {}, 4, 2, {}};
    c.file.info = bmp::InfoHeader(10, 1, 1);
    c.file.palette = Quads({0x102030, 0xA0B0C0});
    c.file.pixels = {0xB4, 0x40, 0xFF, 0xFF};  // 1011 0100 01: the rest is fill
    for (int bit : {1, 0, 1, 1, 0, 1, 0, 0, 0, 1}) {
        if (bit) c.rgb.insert(c.rgb.end(), {0xA0, 0xB0, 0xC0});
        else c.rgb.insert(c.rgb.end(), {0x10, 0x20, 0x30});
    }
    return c;
}

// Five pixels of 4 bits: nibbles high, low of bytes 0 and 1, high of byte 2;
// the second row starts 4 bytes on.
DepthCase FourBitFiveWide() {
    DepthCase c{"FourBit5x2", {}, 4, 16, {}};
    c.file.info = bmp::InfoHeader(5, 2, 4);
    std::vector<uint8_t> palette;
    for (int i = 0; i < 16; ++i)
        palette.insert(palette.end(), {uint8_t(i), uint8_t(16 * i), 200, 0});
    c.file.palette = palette;
    c.file.pixels = {0x12, 0x34, 0x5F, 0xFF, 0xAB, 0xCD, 0xEF, 0xFF};
    for (int i : {1, 2, 3, 4, 5, 10, 11, 12, 13, 14}) {
        c.rgb.insert(c.rgb.end(), {200, uint8_t(16 * i), uint8_t(i)});
    }
    return c;
}

// biClrUsed 16: 64 palette bytes, so the pixel data starts at offset 118.
DepthCase EightBitSixteenColours() {
    DepthCase c{"EightBitClrUsed16", {}, 4, 16, {}};
    c.file.info = bmp::InfoHeader(3, 2, 8);
    c.file.info.biClrUsed = 16;
    c.file.palette = bmp::GreyPalette(16);  // entry i is 17 * i
    c.file.pixels = {0, 15, 7, 0xEE, 8, 1, 2, 0xEE};
    for (int i : {0, 15, 7, 8, 1, 2}) c.rgb.insert(c.rgb.end(), 3, uint8_t(17 * i));
    return c;
}

// Indices at or beyond the palette's end give black.
DepthCase EightBitIndexBeyondPalette() {
    DepthCase c{"EightBitIndexBeyondPalette", {}, 4, 2, {}};
    c.file.info = bmp::InfoHeader(4, 1, 8);
    c.file.info.biClrUsed = 2;
    c.file.palette = Quads({0xFF0000, 0x00FF00});
    c.file.pixels = {1, 2, 255, 0};
    c.rgb = {0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0};
    return c;
}

// 5-5-5 with bit 15 ignored; 31 widens to 255.
DepthCase SixteenBit() {
    DepthCase c{"SixteenBit3x2", {}, 8, 0, {}};
    c.file.info = bmp::InfoHeader(3, 2, 16);
    c.file.pixels = {0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0x7C, 0xEE, 0xEE,   // 7FFF FFFF 7C00
                     0x00, 0xFC, 0xE0, 0x03, 0x21, 0x04, 0xEE, 0xEE};  // FC00 03E0 0421
    c.rgb = {255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 8, 8, 8};
    return c;
}

// Bit-field masks are not honoured: the 12 mask bytes after the header are
// read as the start of the pixel data, and the pixels as 5-5-5.
DepthCase SixteenBitBitFields() {
    DepthCase c{"SixteenBitBitFieldsRead555", {}, 4, 0, {}};
    c.file.info = bmp::InfoHeader(2, 4, 16);
    c.file.info.biCompression = 3;
    c.file.pixels = {0x00, 0xF8, 0,    0,   0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0,  // 5-6-5 masks
                     0xFF, 0x7F, 0x00, 0x7C};
    c.rgb = {247, 0, 0, 0, 0, 0, 8, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    return c;
}

// From 16 bits on no palette is read, so a biClrUsed above what the depth can show
// (taken as the palette count at every depth) changes nothing.
DepthCase SixteenBitClrUsedAboveTheDepth() {
    DepthCase c = SixteenBit();
    c.name = "SixteenBitClrUsed65537";
    c.file.info.biClrUsed = 65537;
    c.paletteCount = 65537;
    return c;
}

// Blue, green, red in the file; the fill bytes of each row never reach rgb.
DepthCase TwentyFourBit() {
    DepthCase c{"TwentyFourBit2x2", {}, 8, 0, {}};
    c.file.info = bmp::InfoHeader(2, 2, 24);
    c.file.pixels = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    c.rgb = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    return c;
}

DepthCase TwentyFourBitOneWide() {
    DepthCase c{"TwentyFourBit1x3", {}, 4, 0, {}};
    c.file.info = bmp::InfoHeader(1, 3, 24);
    c.file.pixels = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE, 7, 8, 9, 0xEE};
    c.rgb = {3, 2, 1, 6, 5, 4, 9, 8, 7};
    return c;
}

DepthCase ThirtyTwoBit() {
    DepthCase c{"ThirtyTwoBitFourthByteIgnored", {}, 8, 0, {}};
    c.file.info = bmp::InfoHeader(2, 1, 32);
    c.file.pixels = {10, 20, 30, 0xAB, 40, 50, 60, 0x00};
    c.rgb = {30, 20, 10, 60, 50, 40};
    return c;
}

DepthCase ThirtyTwoBitClrUsedAboveTrueColour() {
    DepthCase c = ThirtyTwoBit();
    c.name = "ThirtyTwoBitClrUsedAboveTrueColour";
    c.file.info.biClrUsed = (1u << 24) + 1;
    c.paletteCount = (1 << 24) + 1;
    return c;
}

// bfOffBits is not used: the data is read right after the palette, so a
// gap before the pixels shifts the picture by the gap.
DepthCase GapBeforePixels() {
    DepthCase c{"OffBitsIgnored", {}, 4, 0, {}};
    c.file.info = bmp::InfoHeader(1, 2, 24);
    c.file.offBits = 54 + 4;
    c.file.pixels = {0xAA, 0xBB, 0xCC, 0xDD, 1, 2, 3, 0, 4, 5, 6, 0};
    c.file.info.biSizeImage = 12;  // the whole of what follows the header
    c.rgb = {0xCC, 0xBB, 0xAA, 3, 2, 1};
    return c;
}

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class BitmapImageDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(BitmapImageDepth, ConvertsByTheTable) {
    const DepthCase& c = GetParam();
    const std::string path = std::string(c.name) + ".bmp";
    ASSERT_TRUE(bmp::Write(path, c.file));
    BitmapImage image;
    ASSERT_EQ(image.Decode(path.c_str()), 1);
    EXPECT_EQ(image.width, c.file.info.biWidth);
    EXPECT_EQ(image.height, c.file.info.biHeight);
    EXPECT_EQ(image.stride, c.stride);
    EXPECT_EQ(image.paletteCount, c.paletteCount);
    EXPECT_EQ(image.palette != nullptr, c.file.info.biBitCount < 16);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + image.imageSize),
              std::vector<uint8_t>(c.file.pixels.begin(), c.file.pixels.begin() + image.imageSize))
        << "pixels holds the data as stored";
    EXPECT_EQ(Rgb(image), c.rgb);
}

INSTANTIATE_TEST_SUITE_P(
    , BitmapImageDepth,
    testing::Values(OneBit(), FourBitFiveWide(), EightBitSixteenColours(),
                    EightBitIndexBeyondPalette(), SixteenBit(), SixteenBitBitFields(),
                    TwentyFourBit(), TwentyFourBitOneWide(), ThirtyTwoBit(), GapBeforePixels(),
                    SixteenBitClrUsedAboveTheDepth(), ThirtyTwoBitClrUsedAboveTrueColour()),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

// 24-bit rows without fill bytes (a width that is a multiple of 4) are converted in the
// file's own buffer, which becomes rgb's: pixels is null then, and Free gives it back once.
TEST(BitmapImageRules, TwentyFourBitRowsWithoutFillAreConvertedInTheirOwnBuffer) {
    bmp::File file;
    file.info = bmp::InfoHeader(4, 2, 24);
    for (uint8_t i = 1; i <= 24; ++i) file.pixels.push_back(i);
    ASSERT_TRUE(bmp::Write("nofill.bmp", file));
    BitmapImage image;
    ASSERT_EQ(image.Decode("nofill.bmp"), 1);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_NE(image.rgb, nullptr);
    EXPECT_EQ(Rgb(image), (std::vector<uint8_t>{3,  2,  1,  6,  5,  4,  9,  8,  7,  12, 11, 10,
                                                15, 14, 13, 18, 17, 16, 21, 20, 19, 24, 23, 22}));
    ASSERT_EQ(image.Decode("nofill.bmp"), 1);  // the first image's one buffer goes first
    image.Free();
    ExpectEmpty(image);
}

// TakeRgb hands over rgb's block without a copy, whether the rows were converted in the
// file's own block (which became rgb's) or into one apart (pixels stays the image's); each
// block is then released once, by whoever holds it.
TEST(BitmapImageRules, TakeRgbHandsOverItsBlockWithoutACopy) {
    for (const int32_t width : {4, 3}) {  // rows without fill bytes, and with them
        bmp::File file;
        file.info = bmp::InfoHeader(width, 2, 24);
        file.pixels.assign(size_t(bmp::RowStride(width, 24)) * 2, 5);
        ASSERT_TRUE(bmp::Write("take.bmp", file));
        ImageBuffer taken;
        {
            BitmapImage image;
            ASSERT_EQ(image.Decode("take.bmp"), 1);
            uint8_t* const rgb = image.rgb;
            uint8_t* const pixels = image.pixels;
            EXPECT_EQ(pixels == nullptr, width == 4) << width;
            taken = image.TakeRgb();
            EXPECT_EQ(taken.Data(), rgb) << width;
            EXPECT_EQ(image.rgb, nullptr);
            EXPECT_EQ(image.pixels, pixels) << width;
            EXPECT_EQ(image.width, width);
            image.Free();
            ExpectEmpty(image);
        }
        ASSERT_FALSE(taken.Empty());
        EXPECT_EQ(taken.Data()[0], 5) << "the block outlives the image";
    }
}

// Pointers a caller sets point into the caller's memory, which stays the caller's: the image
// neither releases it nor hands it over.
TEST(BitmapImageRules, ACallersOwnBytesStayTheCallers) {
    std::vector<uint8_t> pixels(8, 1), palette(8, 2), rgb(12, 3);
    {
        BitmapImage image;
        image.pixels = pixels.data();
        image.palette = palette.data();
        image.rgb = rgb.data();
        image.width = 2;
        image.height = 2;
        EXPECT_TRUE(image.TakeRgb().Empty());
        image.rgb = rgb.data();
        image.Free();
        ExpectEmpty(image);
        image.rgb = rgb.data();
    }  // and the destructor's Free
    EXPECT_EQ(rgb, std::vector<uint8_t>(12, 3));
}

TEST(BitmapImageRules, LargerSizeImageIsReadWhole) {
    bmp::File file;
    file.info = bmp::InfoHeader(1, 1, 24);
    file.info.biSizeImage = 10;
    file.pixels = {1, 2, 3, 0, 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(bmp::Write("larger.bmp", file));
    BitmapImage image;
    ASSERT_EQ(image.Decode("larger.bmp"), 1);
    EXPECT_EQ(image.imageSize, 10);
    EXPECT_EQ(image.pixels[9], 9);
    EXPECT_EQ(Rgb(image), (std::vector<uint8_t>{3, 2, 1}));
}

// ---------------------------------------------------------------------------
// Loading again, and loading without a context

TEST(BitmapImageReload, SecondLoadReplacesTheFirstAndAFailedOneLeavesItEmpty) {
    bmp::File big;
    big.info = bmp::InfoHeader(3, 2, 24);
    big.pixels.assign(24, 7);
    bmp::File small;
    small.info = bmp::InfoHeader(1, 1, 32);
    small.pixels = {1, 2, 3, 4};
    ASSERT_TRUE(bmp::Write("big.bmp", big));
    ASSERT_TRUE(bmp::Write("small.bmp", small));

    BitmapImage image;
    ASSERT_EQ(image.Decode("big.bmp"), 1);
    ASSERT_EQ(image.Decode("small.bmp"), 1);
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.imageSize, 4);
    EXPECT_EQ(Rgb(image), (std::vector<uint8_t>{3, 2, 1}));

    EXPECT_EQ(image.Decode("no such file.bmp"), 0);
    ExpectEmpty(image);
    image.Free();  // again, on an empty object
    ExpectEmpty(image);
}

TEST(BitmapImageReload, LoadWithoutCurrentContextFails_ErrorPath) {
    bmp::File file;
    file.info = bmp::InfoHeader(3, 2, 24);
    file.pixels.assign(24, 7);
    ASSERT_TRUE(bmp::Write("nocontext.bmp", file));
    BitmapImage image;
    EXPECT_EQ(image.Load("nocontext.bmp"), 0);
    ExpectEmpty(image);
    EXPECT_EQ(image.LoadTexture("nocontext.bmp", 19), 0);
    ExpectEmpty(image);
}

// ---------------------------------------------------------------------------
// The power-of-two rule and the emboss texel values

TEST(PowerOfTwoSize, NearerPowerTiesToTheSmallerCappedAtTheMaximum) {
    const struct {
        int32_t size, maxSize, result;
    } cases[] = {
        {1, 256, 1},       {3, 256, 2},        {5, 256, 4},
        {96, 256, 64},     {97, 256, 128},     {200, 256, 256},
        {256, 256, 256},   {300, 256, 256},    {1000, 256, 256},
        {300, 1024, 256},  {200, 1024, 256},   {100, 1024, 128},
        {40, 1024, 32},    {3000, 1024, 1024}, {0x7FFFFFFF, 16384, 16384},
        {1000, 1000, 512},  // a maximum that is no power of two is never passed
        {0, 256, 0},       {5, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PowerOfTwoSize(c.size, c.maxSize), c.result)
            << c.size << " with a maximum of " << c.maxSize;
    }
}

TEST(EmbossTexels, HalfIntensityValues) {
    const struct {
        int h, height, inverse;
    } cases[] = {{0, 0, 128},   {1, 1, 127},   {2, 1, 127},
                 {127, 64, 64}, {128, 64, 64}, {255, 128, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HeightTexel(uint8_t(c.h)), c.height) << "h " << c.h;
        EXPECT_EQ(InverseHeightTexel(uint8_t(c.h)), c.inverse) << "h " << c.h;
    }
}

TEST(EmbossTexels, SumIs128ForEveryHeight) {
    for (int h = 0; h < 256; ++h) {
        EXPECT_EQ(HeightTexel(uint8_t(h)) + InverseHeightTexel(uint8_t(h)), 128) << "h " << h;
        EXPECT_EQ(HeightTexel(uint8_t(h)), (h + 1) / 2) << "h " << h;
    }
}

}  // namespace
