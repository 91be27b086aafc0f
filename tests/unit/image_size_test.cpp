// image_size_test.cpp -- very large pictures through BitmapImage::Load on a
// headless Mesa context: one too large to resample is refused before its pixel
// data is read, one far larger than the largest texture is resampled holding
// little more than its file's pixel data and the picture it leaves, and that
// picture is the one the scaler makes of the whole converted image.
//
// Most files here are sparse: their headers, then a hole up to the length the
// headers claim, which reads as zeros and takes no disk.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "image/bitmap_image.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/offscreen_gl.h"
#include "tests/unit/image_allocations.h"
#include "tests/unit/image_test_util.h"

namespace {

const size_t kMiB = size_t(1) << 20;

// The headers of an uncompressed width x height file of bitCount bits (a grey
// palette below 16 bits), and its pixel data as a hole: the file is as long as
// the headers say. Its pixel data's length goes to pixelBytes.
bool WriteSparse(const std::string& path, int32_t width, int32_t height, uint16_t bitCount,
                 size_t* pixelBytes) {
    bmp::File file;
    file.info = bmp::InfoHeader(width, height, bitCount);
    if (bitCount < 16) file.palette = bmp::GreyPalette(1 << bitCount);
    const std::vector<uint8_t> headers = bmp::Bytes(file);
    *pixelBytes = size_t(bmp::RowStride(width, bitCount)) * size_t(height);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool written = write(fd, headers.data(), headers.size()) == ssize_t(headers.size()) &&
                         ftruncate(fd, off_t(headers.size() + *pixelBytes)) == 0;
    return close(fd) == 0 && written;
}

class LargePictures : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(offscreen_gl::MakeCurrent()); }
    void SetUp() override {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
        ASSERT_GE(maxSize_, 1024);
    }
    void TearDown() override { image_allocations::refuseAbove = 0; }

    // Loads path while counting: the most held at once above what was held before.
    long long LoadCounting(BitmapImage& image, const std::string& path, int* result) {
        const long long before = image_allocations::held.load();
        image_allocations::Reset();
        *result = image.Load(path.c_str());
        return image_allocations::PeakAbove(before);
    }

    GLint maxSize_ = 0;
};

struct HugeCase {
    const char* name;
    int32_t width, height;
    uint16_t bitCount;
};

// Pictures that need resampling and have more pixels than the scaler takes (its 16-bit
// copy of the whole picture, 6 bytes a pixel, must stay within 2 GiB), among them the
// one-row 1-bit file of 128 MiB whose conversion alone once took 3 GiB: each is refused
// with that reason, before any buffer of its size is asked for. Requests above 256 MiB
// are refused meanwhile, so that a reader that would allocate the converted picture
// fails at once.
TEST_F(LargePictures, PictureTooLargeToResampleIsRefusedBeforeItsPixelsAreRead_ErrorPath) {
    const HugeCase cases[] = {
        {"one_row_1bit", 1073741792, 1, 1},
        {"square_1bit", 32768, 32768, 1},
        {"square_8bit", 20000, 20000, 8},
    };
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(std::max(c.width, c.height), maxSize_) << "the case needs resampling";
        const std::string path = std::string(c.name) + ".bmp";
        size_t pixelBytes = 0;
        ASSERT_TRUE(WriteSparse(path, c.width, c.height, c.bitCount, &pixelBytes));
        image_allocations::refuseAbove = 256 * kMiB;
        BitmapImage image;
        int loaded = -1;
        const long long peak = LoadCounting(image, path, &loaded);
        image_allocations::refuseAbove = 0;
        EXPECT_EQ(loaded, 0);
        image_test::ExpectEmpty(image);
        EXPECT_EQ(image.DescribeFailure(), "too large to resample (" + std::to_string(c.width) +
                                               " x " + std::to_string(c.height) + " pixels)");
        EXPECT_LT(peak, (long long)kMiB) << "bytes held at once while refusing";
        unlink(path.c_str());
    }
}

// Pictures far larger than the largest texture in one direction or a little larger in
// both: the load holds no more at once than the file's pixel data and the resampled
// picture, and a few mebibytes besides (large buffers are counted as the allocator gives
// them, rounded to 2 MiB pages and more). The whole picture converted at its stored size,
// and the scaler's two 16-bit copies, once made the peak three to sixty times that.
TEST_F(LargePictures, LargePictureIsResampledHoldingLittleMoreThanItsFileAndItsResult) {
    const HugeCase cases[] = {
        {"one_pixel_wider_24bit", maxSize_ / 4 + 1, maxSize_ / 4, 24},
        {"long_rows_1bit", maxSize_ * 2048, 2, 1},
        {"wide_8bit", maxSize_ + maxSize_ / 4, 1000, 8},
    };
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(c.name) + ".bmp";
        size_t pixelBytes = 0;
        ASSERT_TRUE(WriteSparse(path, c.width, c.height, c.bitCount, &pixelBytes));
        const int32_t width = PowerOfTwoSize(c.width, maxSize_);
        const int32_t height = PowerOfTwoSize(c.height, maxSize_);
        const size_t result = size_t(width) * size_t(height) * 3;
        image_allocations::refuseAbove = 1024 * kMiB;
        BitmapImage image;
        int loaded = -1;
        const long long peak = LoadCounting(image, path, &loaded);
        image_allocations::refuseAbove = 0;
        ASSERT_EQ(loaded, 1) << image.DescribeFailure();
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.imageSize, int32_t(pixelBytes));
        EXPECT_LE(peak, (long long)(pixelBytes + result + 8 * kMiB))
            << pixelBytes / kMiB << " MiB of pixel data, " << result / kMiB << " MiB resampled";
        unlink(path.c_str());
    }
}

// What the load of a large picture leaves is what the scaler makes of the picture as
// converted at its stored size (BitmapImage::Decode), byte for byte: an 8-bit picture of
// 3000 x 3000 (to 2048 x 2048) and a 24-bit one a pixel wider than a power of two (to
// the power below, across; to itself, down).
TEST_F(LargePictures, LargePictureIsResampledAsTheScalerResamplesItsConversion) {
    struct Case {
        const char* name;
        bmp::File file;
    };
    std::vector<Case> cases;
    {
        bmp::File grey = bmp::GreyFile(3000, 3000, [](int32_t x, int32_t y) {
            return uint8_t((x * 7 + y * 13 + (x * y) % 251) & 0xFF);
        });
        for (size_t i = 0; i < grey.palette.size(); i += 4) grey.palette[i + 1] ^= 0x5A;
        cases.push_back({"grey_8bit_3000", grey});
    }
    {
        bmp::File rgb;
        rgb.info = bmp::InfoHeader(4097, 2048, 24);
        rgb.pixels.resize(size_t(bmp::RowStride(4097, 24)) * 2048);
        uint32_t state = 7;
        for (uint8_t& p : rgb.pixels) {
            state = state * 1664525u + 1013904223u;
            p = uint8_t(state >> 24);
        }
        cases.push_back({"noise_24bit_4097", rgb});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(c.name) + ".bmp";
        ASSERT_TRUE(bmp::Write(path, c.file));
        BitmapImage converted;
        ASSERT_EQ(converted.Decode(path.c_str()), 1);
        const int32_t width = PowerOfTwoSize(converted.width, maxSize_);
        const int32_t height = PowerOfTwoSize(converted.height, maxSize_);
        std::vector<uint8_t> expected(size_t(width) * height * 3);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        ASSERT_EQ(gluScaleImage(GL_RGB, converted.width, converted.height, GL_UNSIGNED_BYTE,
                                converted.rgb, width, height, GL_UNSIGNED_BYTE, expected.data()),
                  0);
        converted.Free();

        BitmapImage image;
        ASSERT_EQ(image.Load(path.c_str()), 1) << image.DescribeFailure();
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        size_t differ = 0;
        for (size_t i = 0; i < expected.size(); ++i) differ += image.rgb[i] != expected[i];
        EXPECT_EQ(differ, 0u) << "bytes unlike the scaler's";
        unlink(path.c_str());
    }
}

}  // namespace
