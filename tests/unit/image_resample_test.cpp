// image_resample_test.cpp -- the reader's own resampling (image_local.h), which
// large pictures take in place of GLU's scaler, against the scaler itself on a
// headless Mesa context: the same bytes for every size and every depth.
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "image/bitmap_image.h"
#include "image/image_local.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/offscreen_gl.h"

namespace {

std::vector<uint8_t> Scaled(const uint8_t* rgb, int32_t width, int32_t height, int32_t newWidth,
                            int32_t newHeight) {
    std::vector<uint8_t> out(size_t(newWidth) * newHeight * 3);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    EXPECT_EQ(gluScaleImage(GL_RGB, width, height, GL_UNSIGNED_BYTE, rgb, newWidth, newHeight,
                            GL_UNSIGNED_BYTE, out.data()),
              0);
    return out;
}

size_t Differ(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class OwnResampling : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(offscreen_gl::MakeCurrent()); }
};

// The sizes that take each of the scaler's ways: exactly half each way (its own
// averaging), smaller or larger each way on its own, one pixel wide or high, far
// smaller, the same size, large; then random sizes. Noise, bands of black and white, and
// near-flat grey, since the filter's rounding shows differently on each.
TEST_F(OwnResampling, PackedRgbComesOutAsTheScalerMakesIt) {
    struct Size {
        int32_t width, height, newWidth, newHeight;
    };
    std::vector<Size> sizes = {
        {8, 6, 4, 3},
        {300, 200, 256, 256},
        {301, 201, 256, 256},
        {3, 5, 2, 4},
        {100, 40, 128, 32},
        {2, 3, 2, 2},
        {1, 3, 1, 2},
        {1, 1, 4, 4},
        {7, 1, 2, 1},
        {1000, 3, 16, 2},
        {5, 5, 5, 5},
        {4097, 2, 4096, 2},
        {9, 9, 1, 1},
        {2, 2, 1, 1},
        // Large enough to be made by several threads: bands of rows, and of columns where
        // there are fewer rows than threads.
        {2000, 1500, 1024, 2048},
        {3000000, 1, 4096, 1},
        {1, 2500000, 1, 2},
    };
    std::mt19937 random(20);
    for (int i = 0; i < 400; ++i) {
        const int range = i % 3 == 0 ? 8 : i % 3 == 1 ? 64 : 400;
        sizes.push_back({int32_t(1 + random() % range), int32_t(1 + random() % range),
                         int32_t(1 + random() % range), int32_t(1 + random() % range)});
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Size& s = sizes[i];
        std::vector<uint8_t> rgb(size_t(s.width) * s.height * 3);
        for (size_t b = 0; b < rgb.size(); ++b) {
            switch (i % 3) {
            case 0: rgb[b] = uint8_t(random()); break;
            case 1: rgb[b] = (b / 3 / 5) % 2 ? 255 : 0; break;
            default: rgb[b] = uint8_t(127 + random() % 3); break;
            }
        }
        std::vector<uint8_t> ours(size_t(s.newWidth) * s.newHeight * 3);
        ResampleRgb(rgb.data(), s.width, s.height, s.newWidth, s.newHeight, ours.data());
        EXPECT_EQ(Differ(ours, Scaled(rgb.data(), s.width, s.height, s.newWidth, s.newHeight)), 0u)
            << s.width << " x " << s.height << " to " << s.newWidth << " x " << s.newHeight;
    }
}

// Straight from a file's stored rows, at each depth (palette indices, 5-5-5 words, blue
// first, a fourth byte, fill at the rows' ends): what the scaler makes of the picture as
// Decode converts it.
TEST_F(OwnResampling, StoredRowsOfEveryDepthComeOutAsTheScalerMakesTheirConversion) {
    std::mt19937 random(21);
    int cases = 0;
    for (uint16_t bitCount : {1, 4, 8, 16, 24, 32}) {
        for (int i = 0; i < 30; ++i) {
            const int32_t width = int32_t(1 + random() % 90), height = int32_t(1 + random() % 70);
            int32_t newWidth = int32_t(1 + random() % 128), newHeight = int32_t(1 + random() % 128);
            if (i == 0) {  // exactly half, where widths that are no multiple of 4 leave fill
                newWidth = (width + 1) / 2;
                newHeight = (height + 1) / 2;
            }
            const int32_t fileWidth = i == 0 ? newWidth * 2 : width;
            const int32_t fileHeight = i == 0 ? newHeight * 2 : height;
            bmp::File file;
            file.info = bmp::InfoHeader(fileWidth, fileHeight, bitCount);
            if (bitCount < 16) {
                // Fewer entries than the depth can index: the indices past them give black.
                const int entries = bitCount == 1 ? 2 : int(1 + random() % (1 << bitCount));
                for (int e = 0; e < entries; ++e) {
                    for (int c = 0; c < 3; ++c) file.palette.push_back(uint8_t(random()));
                    file.palette.push_back(0);
                }
                if (entries != (1 << bitCount)) file.info.biClrUsed = uint32_t(entries);
            }
            file.pixels.resize(size_t(bmp::RowStride(fileWidth, bitCount)) * fileHeight);
            for (uint8_t& p : file.pixels) p = uint8_t(random());
            const std::string path = "stored_" + std::to_string(bitCount) + ".bmp";
            ASSERT_TRUE(bmp::Write(path, file));
            BitmapImage converted;
            ASSERT_EQ(converted.Decode(path.c_str()), 1);
            // The rows as stored (Decode turns 24-bit rows without fill into RGB in place),
            // in the file's own vectors: the image points into them and holds nothing.
            BitmapImage stored;
            stored.info = file.info;
            stored.ComputeStride();
            stored.ComputePaletteCount();
            stored.pixels = file.pixels.data();
            if (!file.palette.empty()) stored.palette = file.palette.data();
            std::vector<uint8_t> ours(size_t(newWidth) * newHeight * 3);
            ResampleStoredRows(stored, newWidth, newHeight, ours.data());
            EXPECT_EQ(
                Differ(ours, Scaled(converted.rgb, fileWidth, fileHeight, newWidth, newHeight)), 0u)
                << bitCount << " bits, " << fileWidth << " x " << fileHeight << " to " << newWidth
                << " x " << newHeight;
            ++cases;
        }
    }
    EXPECT_EQ(cases, 180);
}

}  // namespace
