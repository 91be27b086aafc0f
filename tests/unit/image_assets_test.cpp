// image_assets_test.cpp -- the committed pictures are what the generator
// makes, and they read as the program expects: 512 x 512, the colour texture
// at 24 bits, the height map at 8 bits through a grey palette. The carving
// lives in the height map: it rises and falls steeply in every direction,
// while the colours hardly follow it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/bitmap_image.h"
#include "tests/support/pictures.h"
#include "tests/unit/image_test_util.h"

namespace {

const std::string kAssets = std::string(RELIEVO_SOURCE_DIR) + "/assets/";
const int kSide = 512;

using image_test::ReadFile;

TEST(Assets, CommittedPicturesAreTheGeneratorsOutput) {
    EXPECT_TRUE(ReadFile(kAssets + "basetex.bmp") == bmp::Bytes(pictures::BaseTexture()))
        << "assets/basetex.bmp is stale: run `make assets`";
    EXPECT_TRUE(ReadFile(kAssets + "bump.bmp") == bmp::Bytes(pictures::BumpMap()))
        << "assets/bump.bmp is stale: run `make assets`";
}

double Luma(const uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = double(a.size());
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sa += a[i], sb += b[i], saa += a[i] * a[i], sbb += b[i] * b[i], sab += a[i] * b[i];
    }
    const double covariance = sab / n - (sa / n) * (sb / n);
    return covariance /
           std::sqrt((saa / n - (sa / n) * (sa / n)) * (sbb / n - (sb / n) * (sb / n)));
}

TEST(Assets, BaseTextureIs24BitsOfStoneWithoutTheCarvingPaintedIn) {
    BitmapImage image, bump;
    ASSERT_EQ(image.Decode((kAssets + "basetex.bmp").c_str()), 1);
    ASSERT_EQ(bump.Decode((kAssets + "bump.bmp").c_str()), 1);
    EXPECT_EQ(image.info.biBitCount, 24);
    ASSERT_EQ(image.width, kSide);
    ASSERT_EQ(image.height, kSide);
    EXPECT_EQ(image.palette, nullptr);
    ASSERT_EQ(bump.width, kSide);
    ASSERT_EQ(bump.height, kSide);

    // A pale, warm stone of many shades...
    const int n = kSide * kSide;
    int warm = 0, distinct = 0;
    double sumLuma = 0;
    std::vector<bool> seen(1 << 15);
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = image.rgb + 3 * i;
        warm += p[0] >= p[2];
        sumLuma += Luma(p);
        const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
        if (!seen[key]) seen[key] = true, ++distinct;
    }
    EXPECT_GT(warm, n * 9 / 10);
    EXPECT_GT(sumLuma / n, 150.0);
    EXPECT_LT(sumLuma / n, 215.0);
    EXPECT_GT(distinct, 40);  // of 15-bit colours

    // ...whose brightness does not follow the carving: no shading is painted
    // in, neither a light from one side (the slopes across and down) nor
    // shadowed hollows; only the mortar in the joints, at the bottom of the
    // relief, is darker than the stone.
    auto height = [&](int x, int y) {
        return double(bump.rgb[3 * (((y + kSide) % kSide) * kSide + (x + kSide) % kSide)]);
    };
    std::vector<double> luma, heights, across, down;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            luma.push_back(Luma(image.rgb + 3 * (y * kSide + x)));
            heights.push_back(height(x, y));
            across.push_back(height(x + 1, y) - height(x - 1, y));
            down.push_back(height(x, y + 1) - height(x, y - 1));
        }
    }
    EXPECT_LT(std::fabs(Correlation(luma, heights)), 0.4);
    EXPECT_LT(std::fabs(Correlation(luma, across)), 0.1);
    EXPECT_LT(std::fabs(Correlation(luma, down)), 0.1);
}

// The relief a pixel shows is half the height's fall over the emboss shift,
// 0.004 of the picture (about two texels here), toward the light: for the
// relief to stand clearly off mid-grey wherever the light is, the height
// changes by 24 levels or more on average over two texels in every
// direction, and by 32 or more on at least 30 % of the picture.
TEST(Assets, BumpMapIsGreyAndSteepInEveryDirection) {
    BitmapImage image;
    ASSERT_EQ(image.Decode((kAssets + "bump.bmp").c_str()), 1);
    EXPECT_EQ(image.info.biBitCount, 8);
    EXPECT_EQ(image.paletteCount, 256);
    ASSERT_NE(image.palette, nullptr);
    ASSERT_EQ(image.width, kSide);
    ASSERT_EQ(image.height, kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        const uint8_t* p = image.rgb + 3 * i;
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "pixel " << i << " is not grey";
    }
    auto h = [&](int x, int y) {
        return int(
            image.rgb[3 * (((y % kSide + kSide) % kSide) * kSide + (x % kSide + kSide) % kSide)]);
    };
    const struct {
        int dx, dy;
    } directions[] = {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {-2, 2}, {-2, 1}};
    for (const auto& d : directions) {
        const double length = std::sqrt(double(d.dx * d.dx + d.dy * d.dy));
        double sum = 0;
        int steep = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double fall = std::abs(h(x, y) - h(x + d.dx, y + d.dy)) * 2 / length;
                sum += fall;
                steep += fall >= 32;
            }
        }
        EXPECT_GE(sum / (kSide * kSide), 24.0) << "direction " << d.dx << ", " << d.dy;
        EXPECT_GE(steep, kSide * kSide * 3 / 10) << "direction " << d.dx << ", " << d.dy;
    }
}

}  // namespace
