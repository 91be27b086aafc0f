// image_malformed_test.cpp -- damaged and hostile BMP files are refused
// cleanly: 0, the object empty, and no allocation beyond a small multiple of
// what the file really holds. The largest request made while a file is read is
// taken from image_allocations.h.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/bitmap_image.h"
#include "tests/support/bmp_writer.h"
#include "tests/unit/image_allocations.h"
#include "tests/unit/image_test_util.h"

namespace {

// The reader's own buffers may reach 24 bytes of RGB per byte of 1-bit
// pixels; the stdio stream and its buffer come on top.
const size_t kAllocationPerFileByte = 24;
const size_t kAllocationOverhead = 16384;

bmp::File Valid(int32_t width, int32_t height, uint16_t bitCount) {
    bmp::File file;
    file.info = bmp::InfoHeader(width, height, bitCount);
    if (bitCount < 16) file.palette = bmp::GreyPalette(1 << bitCount);
    file.pixels.assign(size_t(bmp::RowStride(width, bitCount)) * height, 0x42);
    return file;
}

std::vector<uint8_t> With(bmp::File file, const std::function<void(bmp::File&)>& change) {
    change(file);
    return bmp::Bytes(file);
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// A valid picture's file with an info header of headerSize bytes (12 and 16: the OS/2
// headers, see bmp::File).
std::vector<uint8_t> WithHeader(uint32_t headerSize, int32_t width, int32_t height,
                                uint16_t bitCount) {
    bmp::File file = Valid(width, height, bitCount);
    file.headerSize = headerSize;
    return bmp::Bytes(file);
}

struct Malformed {
    const char* name;
    std::vector<uint8_t> bytes;
    BitmapFailure reason;  // what the reader names as the cause
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

std::vector<Malformed> Cases() {
    using F = BitmapFailure;
    const bmp::File rgb = Valid(4, 4, 24);
    const bmp::File grey = Valid(4, 4, 8);
    const bmp::File nibbles = Valid(5, 3, 4);
    const std::vector<uint8_t> whole = bmp::Bytes(rgb);
    return {
        {"NotBM", With(rgb, [](bmp::File& f) { f.type = 0x4142; }), F::NotBitmap},  // "BA"
        {"EmptyFile", {}, F::NotBitmap},
        {"FileHeaderOnly", Cut(whole, 14), F::Truncated},
        {"InfoHeaderShort", Cut(whole, 14 + 39), F::Truncated},
        {"PixelDataOneByteShort", Cut(whole, whole.size() - 1), F::Truncated},
        {"PaletteShort", Cut(bmp::Bytes(grey), 54 + 255 * 4), F::Truncated},
        {"ZeroWidth", With(rgb, [](bmp::File& f) { f.info.biWidth = 0; }), F::NoPixels},
        {"ZeroHeight", With(rgb, [](bmp::File& f) { f.info.biHeight = 0; }), F::NoPixels},
        {"NegativeWidth", With(rgb, [](bmp::File& f) { f.info.biWidth = -4; }), F::NoPixels},
        {"TopDown", With(rgb, [](bmp::File& f) { f.info.biHeight = -4; }), F::TopDown},
        {"WidthTimesBitsOverflows",
         With(rgb,
              [](bmp::File& f) {
                  f.info.biWidth = 0x7FFFFFFF;
                  f.info.biBitCount = 32;
              }),
         F::TooLarge},
        {"WidthTimesHeightTimes3Overflows",
         With(grey,
              [](bmp::File& f) {
                  f.info.biWidth = 65536;
                  f.info.biHeight = 65536;
              }),
         F::TooLarge},
        {"MaximalDimensions",
         With(rgb,
              [](bmp::File& f) {
                  f.info.biWidth = 0x7FFFFFFF;
                  f.info.biHeight = 0x7FFFFFFF;
              }),
         F::TooLarge},
        {"FarShorterThanClaimed",
         With(rgb,
              [](bmp::File& f) {
                  f.info.biWidth = 4096;
                  f.info.biHeight = 4096;
              }),
         F::Truncated},
        {"SizeImageLargerThanTheFile",
         With(rgb, [](bmp::File& f) { f.info.biSizeImage = 100000000; }), F::Truncated},
        {"SizeImageBeyond32Bits", With(rgb, [](bmp::File& f) { f.info.biSizeImage = 0xFFFFFFFF; }),
         F::TooLarge},
        {"SizeImageSmallerThanTheRows", With(rgb, [](bmp::File& f) { f.info.biSizeImage = 47; }),
         F::SizesDisagree},
        {"ClrUsedAboveTheDepth", With(nibbles, [](bmp::File& f) { f.info.biClrUsed = 17; }),
         F::TooManyColours},
        {"ClrUsedBeyondTheFile",
         Cut(With(grey, [](bmp::File& f) { f.info.biClrUsed = 256; }), 54 + 64), F::Truncated},
        {"ClrUsedHuge", With(grey, [](bmp::File& f) { f.info.biClrUsed = 0xFFFFFFFF; }),
         F::TooManyColours},
        {"DepthZero", With(rgb, [](bmp::File& f) { f.info.biBitCount = 0; }), F::UnsupportedDepth},
        {"DepthTwo", With(nibbles, [](bmp::File& f) { f.info.biBitCount = 2; }),
         F::UnsupportedDepth},
        {"DepthFifteen", With(rgb, [](bmp::File& f) { f.info.biBitCount = 15; }),
         F::UnsupportedDepth},
        {"DepthFortyEight", With(rgb, [](bmp::File& f) { f.info.biBitCount = 48; }),
         F::UnsupportedDepth},
        {"Rle8", With(grey, [](bmp::File& f) { f.info.biCompression = 1; }), F::Compressed},
        {"Rle4", With(nibbles, [](bmp::File& f) { f.info.biCompression = 2; }), F::Compressed},
        {"BitFieldsAt24Bits", With(rgb, [](bmp::File& f) { f.info.biCompression = 3; }),
         F::Compressed},
        {"BitFieldsAt8Bits", With(grey, [](bmp::File& f) { f.info.biCompression = 3; }),
         F::Compressed},
        {"Jpeg", With(rgb, [](bmp::File& f) { f.info.biCompression = 4; }), F::Compressed},
        {"Png", With(rgb, [](bmp::File& f) { f.info.biCompression = 5; }), F::Compressed},
        // A JPEG or PNG inside a BMP has a bit count of 0: the compression is the reason.
        {"JpegAtZeroBits",
         With(rgb,
              [](bmp::File& f) {
                  f.info.biBitCount = 0;
                  f.info.biCompression = 4;
              }),
         F::Compressed},
        {"FileHeaderCutAfterBM", Cut(whole, 6), F::Truncated},
        {"InfoHeaderCutInItsSize", Cut(whole, 16), F::Truncated},
        {"Os2CoreHeader", WithHeader(12, 4, 4, 8), F::Os2Header},
        // 36 bytes in all: shorter than the usual two headers.
        {"Os2CoreHeaderOfOnePixel", WithHeader(12, 1, 1, 1), F::Os2Header},
        {"Os2ShortHeader", WithHeader(16, 4, 4, 24), F::Os2Header},
    };
}

class BitmapImageMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(BitmapImageMalformed, IsRefusedCleanly_ErrorPath) {
    const Malformed& m = GetParam();
    const std::string path = std::string(m.name) + ".bmp";
    ASSERT_TRUE(bmp::WriteBytes(path, m.bytes));

    BitmapImage image;
    // Loaded first, so that the refusal also has an image to drop.
    // (Each case has files of its own: the cases run in parallel in one folder.)
    const std::string valid = std::string(m.name) + ".valid.bmp";
    ASSERT_TRUE(bmp::Write(valid, Valid(3, 2, 24)));
    ASSERT_EQ(image.Decode(valid.c_str()), 1);

    image_allocations::Reset();
    EXPECT_EQ(image.Decode(path.c_str()), 0);
    EXPECT_LE(image_allocations::largest.load(),
              kAllocationPerFileByte * m.bytes.size() + kAllocationOverhead);
    image_test::ExpectEmpty(image);
    EXPECT_EQ(image.failure, m.reason) << image.DescribeFailure();
}

INSTANTIATE_TEST_SUITE_P(, BitmapImageMalformed, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Malformed>& info) {
                             return std::string(info.param.name);
                         });

// What is not a readable regular file is refused without being read, each with its
// reason: a FIFO without a writer is not waited on.
TEST(BitmapImageRefusal, MissingFileFolderFifoAndFailingReadsAreRefused_ErrorPath) {
    mkdir("a folder.bmp", 0755);
    unlink("a fifo.bmp");
    ASSERT_EQ(mkfifo("a fifo.bmp", 0644), 0);
    unlink("a failing read.bmp");
    // A regular file (to stat) whose reading fails: this process's memory at address 0.
    ASSERT_EQ(symlink("/proc/self/mem", "a failing read.bmp"), 0);
    const struct {
        const char* path;
        BitmapFailure reason;
        const char* words;
    } cases[] = {
        {"no such file.bmp", BitmapFailure::NotFound, "not found"},
        {"no such folder/file.bmp", BitmapFailure::NotFound, "not found"},
        {"a folder.bmp", BitmapFailure::NotRegularFile, "not a regular file"},
        {"a fifo.bmp", BitmapFailure::NotRegularFile, "not a regular file"},
        {"a failing read.bmp", BitmapFailure::Unreadable, "cannot be read (Input/output error)"},
    };
    for (const auto& c : cases) {
        BitmapImage image;
        EXPECT_EQ(image.Decode(c.path), 0) << c.path;
        image_test::ExpectEmpty(image);
        EXPECT_EQ(image.failure, c.reason) << c.path;
        EXPECT_EQ(image.DescribeFailure(), c.words) << c.path;
    }
}

// Each refusal in words, as the log names it ("Cannot use bump.bmp: <words>."): the real
// reason, never one read from bytes that are not what the reader takes them for (an OS/2
// header's palette read as a bit count, a JPEG's bit count of 0 named as the fault).
TEST(BitmapImageRefusal, EachRefusalNamesItsRealReason_ErrorPath) {
    const bmp::File rgb = Valid(4, 4, 24);
    const bmp::File nibbles = Valid(5, 3, 4);
    const std::vector<uint8_t> whole = bmp::Bytes(rgb);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* words;
    } cases[] = {
        {"text", {'h', 'i', '\n'}, "not a BMP, PNG or JPEG file"},
        {"cut after BM", Cut(whole, 6), "shorter than its headers say"},
        {"cut in the pixels", Cut(whole, whole.size() - 1), "shorter than its headers say"},
        {"OS2 1.x", WithHeader(12, 4, 4, 8), "an OS/2 header of 12 bytes"},
        {"OS2 1.x, one pixel", WithHeader(12, 1, 1, 1), "an OS/2 header of 12 bytes"},
        {"OS2 2.x short", WithHeader(16, 4, 4, 24), "an OS/2 header of 16 bytes"},
        {"zero width", With(rgb, [](bmp::File& f) { f.info.biWidth = 0; }),
         "a width or height of zero or less"},
        {"top-down", With(rgb, [](bmp::File& f) { f.info.biHeight = -4; }),
         "rows stored top-down (negative height)"},
        {"2 bits", With(nibbles, [](bmp::File& f) { f.info.biBitCount = 2; }),
         "unsupported depth of 2 bits"},
        {"RLE8", With(rgb, [](bmp::File& f) { f.info.biCompression = 1; }),
         "unsupported compression 1 (RLE8)"},
        {"JPEG",
         With(rgb,
              [](bmp::File& f) {
                  f.info.biBitCount = 0;
                  f.info.biCompression = 4;
              }),
         "unsupported compression 4 (JPEG)"},
        {"PNG",
         With(rgb,
              [](bmp::File& f) {
                  f.info.biBitCount = 0;
                  f.info.biCompression = 5;
              }),
         "unsupported compression 5 (PNG)"},
        {"bit fields at 24 bits", With(rgb, [](bmp::File& f) { f.info.biCompression = 3; }),
         "unsupported compression 3 (bit fields) at 24 bits"},
        {"compression 9", With(rgb, [](bmp::File& f) { f.info.biCompression = 9; }),
         "unsupported compression 9"},
        {"17 colours at 4 bits", With(nibbles, [](bmp::File& f) { f.info.biClrUsed = 17; }),
         "17 palette entries at 4 bits"},
        {"rows beyond 32 bits",
         With(rgb,
              [](bmp::File& f) {
                  f.info.biWidth = 0x7FFFFFFF;
                  f.info.biBitCount = 32;
              }),
         "too large"},
        {"size image below the rows", With(rgb, [](bmp::File& f) { f.info.biSizeImage = 47; }),
         "pixel data smaller than its rows"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("words ") + c.name + ".bmp";
        ASSERT_TRUE(bmp::WriteBytes(path, c.bytes));
        BitmapImage image;
        EXPECT_EQ(image.Decode(path.c_str()), 0) << c.name;
        EXPECT_EQ(image.DescribeFailure(), c.words) << c.name;
    }
}

// The wrappers see the reader's requests, small and large: a valid file's
// buffers are counted.
TEST(BitmapImageRefusal, AllocationWrapperSeesTheReader) {
    for (int32_t width : {2000, 4000}) {
        ASSERT_TRUE(bmp::Write("wide.bmp", Valid(width, 1000, 24)));
        BitmapImage image;
        image_allocations::Reset();
        ASSERT_EQ(image.Decode("wide.bmp"), 1);
        EXPECT_GE(image_allocations::largest.load(), size_t(width) * 1000 * 3);
    }
}

}  // namespace
