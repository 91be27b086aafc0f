// image_formats_test.cpp -- PNG and JPEG pictures through BitmapImage, as the program reads
// them: told from a BMP by their first bytes whatever their name, decoded into the same
// bottom-up RGB rows, resampled to powers of two as a BMP is; F12's pictures read back; and a
// table of malformed ones, each refused with its reason and the object left empty. Built twice
// (tests/unit/image.cmake): on the Linux build's decoder (libpng, TurboJPEG), and on the
// Windows build's (stb_image, RELIEVO_STB_DECODER), which must read and refuse alike.
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>  // the tests' own PNG files
#include <turbojpeg.h>

#include "image/bitmap_image.h"
#include "image/png_file.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/png_header.h"
#include "tests/unit/image_test_util.h"

namespace {

namespace fs = std::filesystem;
using image_test::ExpectEmpty;
using image_test::ReadFile;

// A picture of width x height whose pixel (x, y), y counted from the top, is a colour made of
// its place, so that a row or a column out of place shows.
std::vector<uint8_t> Pattern(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = uint8_t(y * 255 / std::max(1, height - 1));
            p[2] = uint8_t((x / 4 + y / 4) % 2 ? 200 : 40);
        }
    return rgb;
}

// The top-first rows as BitmapImage holds them, bottom row first.
std::vector<uint8_t> BottomUp(const std::vector<uint8_t>& topFirst, int width, int height) {
    std::vector<uint8_t> out(topFirst.size());
    const size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[(height - 1 - y) * row], &topFirst[y * row], row);
    return out;
}

class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/relievo-formats-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override { fs::remove_all(directory_); }
    std::string Path(const std::string& name) const { return directory_ + "/" + name; }

    // Writes a PNG with libpng's simplified writer: the pixels given in its format, top first.
    bool WritePng(const std::string& name, int width, int height, png_uint_32 format,
                  const void* pixels, const void* colormap = nullptr, int colours = 0) {
        png_image image = png_header::Described(width, height, format, colours);
        return png_image_write_to_file(&image, Path(name).c_str(), 0, pixels, 0, colormap) != 0;
    }
    // Writes a JPEG with TurboJPEG, at full quality and without chroma subsampling.
    bool WriteJpeg(const std::string& name, int width, int height, const uint8_t* pixels,
                   int pixelFormat = TJPF_RGB, int subsampling = TJSAMP_444) {
        tjhandle handle = tjInitCompress();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        const bool made = tjCompress2(handle, pixels, width, 0, height, pixelFormat, &out, &size,
                                      subsampling, 100, 0) == 0;
        tjDestroy(handle);
        if (made) WriteBytes(name, std::vector<uint8_t>(out, out + size));
        tjFree(out);
        return made;
    }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        FILE* f = fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }

    std::string directory_;
};

// Writes 16-bit RGB samples (top row first, host order) as a 16-bit PNG, marked sRGB as painting
// programs save one, or with no word of its gamma as many other programs do.
bool WritePng16(const std::string& path, int width, int height, const std::vector<uint16_t>& rgb,
                bool markedSrgb) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (markedSrgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * 6);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width * 3; ++i) {
            const uint16_t v = rgb[size_t(y) * width * 3 + i];
            row[2 * i] = uint8_t(v >> 8);  // PNG's samples are big-endian
            row[2 * i + 1] = uint8_t(v);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0;
}

// The largest difference of any channel between two pictures of the same size.
int LargestDifference(const uint8_t* a, const uint8_t* b, size_t bytes) {
    int largest = 0;
    for (size_t i = 0; i < bytes; ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

using Formats = Scratch;

// Each good file is read into the rows a BMP of the same picture gives, at its stored size:
// exactly for PNG, within JPEG's loss for JPEG. The name says nothing: a PNG named .bmp and a
// JPEG named .png are read for what they hold.
TEST_F(Formats, GoodPngAndJpegFilesDecodeToTheSameRowsAsABmp) {
    const int w = 37, h = 23;
    const std::vector<uint8_t> rgb = Pattern(w, h);
    std::vector<uint8_t> rgba, grey, linear;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
        grey.push_back(rgb[i + 1]);
    }
    // Two colours through a palette: the top half red, the bottom half blue.
    const uint8_t palette[6] = {250, 10, 10, 10, 10, 250};
    std::vector<uint8_t> indices(size_t(w) * h), indexedRgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            indices[size_t(y) * w + x] = y < h / 2 ? 0 : 1;
            const uint8_t* c = &palette[3 * indices[size_t(y) * w + x]];
            indexedRgb.insert(indexedRgb.end(), c, c + 3);
        }
    std::vector<uint8_t> greyRgb;
    for (uint8_t g : grey) greyRgb.insert(greyRgb.end(), {g, g, g});
    // 16 bits a channel: each 8-bit value's 257 times, moved by a quarter of a step, which the
    // narrowing may round either way (by one).
    std::vector<uint16_t> deep(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i)
        deep[i] = uint16_t(rgb[i] * 257 + (rgb[i] < 255 ? 60 : -60));
    // Half-transparent white over black: half the light, 188 in sRGB (the blend is made in
    // linear light, as the library's simplified reader makes it).
    std::vector<uint8_t> halfWhite(size_t(w) * h * 4), halfGrey(size_t(w) * h * 3);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        std::memcpy(&halfWhite[i * 4], "\xff\xff\xff\x80", 4);
        std::memset(&halfGrey[i * 3], 188, 3);
    }

    ASSERT_TRUE(WritePng("rgb.bmp", w, h, PNG_FORMAT_RGB, rgb.data()));
    ASSERT_TRUE(WritePng("rgba.png", w, h, PNG_FORMAT_RGBA, rgba.data()));
    ASSERT_TRUE(WritePng("grey.png", w, h, PNG_FORMAT_GRAY, grey.data()));
    ASSERT_TRUE(WritePng("indexed.png", w, h, PNG_FORMAT_RGB_COLORMAP, indices.data(), palette, 2));
    ASSERT_TRUE(WritePng("halfwhite.png", w, h, PNG_FORMAT_RGBA, halfWhite.data()));
    ASSERT_TRUE(WritePng16(Path("deep.png"), w, h, deep, true));
    ASSERT_TRUE(WritePng16(Path("deep_no_gamma.png"), w, h, deep, false));
    ASSERT_TRUE(WriteJpeg("colour.png", w, h, rgb.data()));
    ASSERT_TRUE(WriteJpeg("grey.jpg", w, h, grey.data(), TJPF_GRAY, TJSAMP_GRAY));

    const struct {
        const char* file;
        const std::vector<uint8_t>* expected;  // top first
        int tolerance;
    } cases[] = {
        {"rgb.bmp", &rgb, 0},
        {"rgba.png", &rgb, 0},
        {"grey.png", &greyRgb, 0},
        {"indexed.png", &indexedRgb, 0},
        {"deep.png", &rgb, 1},
        {"deep_no_gamma.png", &rgb, 1},
        {"halfwhite.png", &halfGrey, 2},
        {"colour.png", &rgb, 12},
        {"grey.jpg", &greyRgb, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        BitmapImage image;
        ASSERT_EQ(image.Decode(Path(c.file).c_str()), 1) << image.DescribeFailure();
        EXPECT_EQ(image.failure, BitmapFailure::None);
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        ASSERT_NE(image.rgb, nullptr);
        const std::vector<uint8_t> expected = BottomUp(*c.expected, w, h);
        EXPECT_LE(LargestDifference(image.rgb, expected.data(), expected.size()), c.tolerance);
    }
}

// A PNG written by F12's writer reads back as the frame it was made from, row for row.
TEST_F(Formats, APictureF12SavedLoadsBackAsTheFrame) {
    const int w = 64, h = 48;
    const std::vector<uint8_t> frame = BottomUp(Pattern(w, h), w, h);  // as glReadPixels
    std::string error;
    ASSERT_TRUE(
        WritePngFile(Path("relievo-20270103-070000.png").c_str(), w, h, frame.data(), &error))
        << error;
    BitmapImage image;
    ASSERT_EQ(image.Decode(Path("relievo-20270103-070000.png").c_str()), 1)
        << image.DescribeFailure();
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    EXPECT_EQ(std::memcmp(image.rgb, frame.data(), frame.size()), 0);
}

// Load resamples a PNG or a JPEG as it does a BMP: 300 x 200 to 256 x 256, and one of powers
// of two as it is.
TEST_F(Formats, LoadResamplesThemToPowersOfTwoAsABmp) {
    ASSERT_TRUE(offscreen_gl::MakeCurrent());
    const std::vector<uint8_t> odd = Pattern(300, 200), even = Pattern(64, 32);
    ASSERT_TRUE(WritePng("odd.png", 300, 200, PNG_FORMAT_RGB, odd.data()));
    ASSERT_TRUE(WriteJpeg("odd.jpg", 300, 200, odd.data()));
    ASSERT_TRUE(WritePng("even.png", 64, 32, PNG_FORMAT_RGB, even.data()));
    const struct {
        const char* file;
        int width, height;
    } cases[] = {{"odd.png", 256, 256}, {"odd.jpg", 256, 256}, {"even.png", 64, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        BitmapImage image;
        ASSERT_EQ(image.Load(Path(c.file).c_str()), 1) << image.DescribeFailure();
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
    BitmapImage image;
    ASSERT_EQ(image.Load(Path("even.png").c_str()), 1);
    const std::vector<uint8_t> expected = BottomUp(even, 64, 32);
    EXPECT_EQ(std::memcmp(image.rgb, expected.data(), expected.size()), 0);
}

// The bytes of a small good PNG and JPEG, for the malformed cases to start from.
struct Good {
    std::vector<uint8_t> png, jpeg;
};

// Each malformed file is refused with the reason its content gives, and the object is empty.
TEST_F(Formats, MalformedFilesAreRefusedWithTheirReason_ErrorPath) {
    const std::vector<uint8_t> rgb = Pattern(16, 16);
    ASSERT_TRUE(WritePng("good.png", 16, 16, PNG_FORMAT_RGB, rgb.data()));
    ASSERT_TRUE(WriteJpeg("good.jpg", 16, 16, rgb.data()));
    const Good good = {ReadFile(Path("good.png")), ReadFile(Path("good.jpg"))};
    ASSERT_GT(good.png.size(), 60u);
    ASSERT_GT(good.jpeg.size(), 200u);

    std::vector<uint8_t> badCrc = good.png;
    badCrc[29] ^= 0xFF;  // IHDR's CRC
    std::vector<uint8_t> badData = good.png;
    for (size_t i = 45; i < badData.size() - 20; ++i) badData[i] ^= 0x5A;  // inside IDAT
    std::vector<uint8_t> jpegGarbage = good.jpeg;
    for (size_t i = jpegGarbage.size() / 2; i < jpegGarbage.size() - 2; ++i) jpegGarbage[i] = 0xFF;
    const auto cut = [](const std::vector<uint8_t>& bytes, size_t size) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + size);
    };

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        BitmapFailure failure;
        const char* words;  // in DescribeFailure's text
    } cases[] = {
        {"signature_only.png", cut(good.png, 8), BitmapFailure::Undecodable, "PNG: "},
        {"cut_in_header.png", cut(good.png, 20), BitmapFailure::Undecodable, "PNG: "},
        {"cut_in_data.png", cut(good.png, good.png.size() - 20), BitmapFailure::Undecodable,
         "PNG: "},
        {"bad_crc.png", badCrc, BitmapFailure::Undecodable, "PNG: "},
        {"bad_data.png", badData, BitmapFailure::Undecodable, "PNG: "},
        // Sizes judged before the pixels are asked for: 40000 x 40000 x 3 passes 32 bits.
        {"huge.png", png_header::OfSize(good.png, 40000, 40000), BitmapFailure::TooLarge,
         "too large"},
        {"zero_width.png", png_header::OfSize(good.png, 0, 16), BitmapFailure::Undecodable,
         "PNG: "},
        {"soi_only.jpg", cut(good.jpeg, 3), BitmapFailure::Undecodable, "JPEG: "},
        {"cut_in_header.jpg", cut(good.jpeg, 100), BitmapFailure::Undecodable, "JPEG: "},
        {"cut_in_data.jpg", cut(good.jpeg, good.jpeg.size() - 40), BitmapFailure::Undecodable,
         "JPEG: "},
        {"cut_before_its_end.jpg", cut(good.jpeg, good.jpeg.size() - 2), BitmapFailure::Undecodable,
         "JPEG: "},
#ifndef RELIEVO_STB_DECODER
        // Fill bytes in place of the second half of the data: TurboJPEG's warning that the
        // data ended early is an error here. stb_image reads the rest as zeros, so the
        // Windows build shows such a picture with its lower part flat.
        {"garbage_data.jpg", jpegGarbage, BitmapFailure::Undecodable, "JPEG: "},
#endif
        // Neither signature: the BMP reader's own refusal, as before.
        {"text.png", {'h', 'e', 'l', 'l', 'o', '\n'}, BitmapFailure::NotBitmap, "not a BMP"},
        {"almost.png", cut(good.png, 7), BitmapFailure::NotBitmap, "not a BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.name, c.bytes);
        BitmapImage image;
        EXPECT_EQ(image.Decode(Path(c.name).c_str()), 0);
        EXPECT_EQ(image.failure, c.failure) << image.DescribeFailure();
        EXPECT_NE(image.DescribeFailure().find(c.words), std::string::npos)
            << image.DescribeFailure();
        ExpectEmpty(image);
    }
}

// With a context, a picture that needs resampling and has more pixels than the scaler takes
// is refused before its pixels are decoded, as a BMP is.
TEST_F(Formats, APngTooLargeToResampleIsRefusedUndecoded_ErrorPath) {
    ASSERT_TRUE(offscreen_gl::MakeCurrent());
    const std::vector<uint8_t> rgb = Pattern(16, 16);
    ASSERT_TRUE(WritePng("good.png", 16, 16, PNG_FORMAT_RGB, rgb.data()));
    // 30000 x 19000: within 32 bits at 3 bytes a pixel, past the scaler at 6.
    WriteBytes("wide.png", png_header::OfSize(ReadFile(Path("good.png")), 30000, 19000));
    BitmapImage image;
    EXPECT_EQ(image.Load(Path("wide.png").c_str()), 0);
    EXPECT_EQ(image.failure, BitmapFailure::TooLargeToResample) << image.DescribeFailure();
    EXPECT_EQ(image.DescribeFailure(), "too large to resample (30000 x 19000 pixels)");
    ExpectEmpty(image);
}

}  // namespace
