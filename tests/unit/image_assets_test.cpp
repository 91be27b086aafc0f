// image_assets_test.cpp -- the committed pictures are what the generator
// makes, and they read as the program expects: 256 x 256, the colour
// texture at 24 bits, the height map at 8 bits through a grey palette.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image/bitmap_image.h"
#include "tests/unit/image_test_util.h"
#include "tools/assetgen/pictures.h"

namespace {

const std::string kAssets = std::string(RELIEVO_SOURCE_DIR) + "/assets/";

using image_test::ReadFile;

TEST(Assets, CommittedPicturesAreTheGeneratorsOutput) {
    EXPECT_TRUE(ReadFile(kAssets + "basetex.bmp") == bmp::Bytes(pictures::BaseTexture()))
        << "assets/basetex.bmp is stale: run `make assets`";
    EXPECT_TRUE(ReadFile(kAssets + "bump.bmp") == bmp::Bytes(pictures::BumpMap()))
        << "assets/bump.bmp is stale: run `make assets`";
}

TEST(Assets, BaseTextureIs24BitsWithColourVariation) {
    BitmapImage image;
    ASSERT_EQ(image.Decode((kAssets + "basetex.bmp").c_str()), 1);
    EXPECT_EQ(image.info.biBitCount, 24);
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    EXPECT_EQ(image.palette, nullptr);
    // Bricks are redder than the mortar, and not all of one colour.
    int redder = 0, distinct = 0;
    std::vector<bool> seen(1 << 15);
    for (int i = 0; i < 256 * 256; ++i) {
        const uint8_t* p = image.rgb + 3 * i;
        if (p[0] > p[2] + 40) ++redder;
        const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
        if (!seen[key]) seen[key] = true, ++distinct;
    }
    EXPECT_GT(redder, 256 * 256 / 2);
    EXPECT_LT(redder, 256 * 256 * 9 / 10);
    EXPECT_GT(distinct, 200);  // of 15-bit colours
}

TEST(Assets, BumpMapIsGreyThroughAFullPalette) {
    BitmapImage image;
    ASSERT_EQ(image.Decode((kAssets + "bump.bmp").c_str()), 1);
    EXPECT_EQ(image.info.biBitCount, 8);
    EXPECT_EQ(image.paletteCount, 256);
    ASSERT_NE(image.palette, nullptr);
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    int low = 0, high = 0;
    for (int i = 0; i < 256 * 256; ++i) {
        const uint8_t* p = image.rgb + 3 * i;
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "pixel " << i << " is not grey";
        if (p[0] < 90) ++low;       // mortar joints
        if (p[0] > 160) ++high;     // brick faces
    }
    EXPECT_GT(low, 256 * 256 / 10);
    EXPECT_GT(high, 256 * 256 * 2 / 5);
}

}  // namespace
