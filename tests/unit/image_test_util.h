// image_test_util.h -- what the image tests share: the empty-object check
// and reading a whole file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/bitmap_image.h"

namespace image_test {

// The state every failed load and every Free leaves behind.
inline void ExpectEmpty(const BitmapImage& image) {
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.palette, nullptr);
    EXPECT_EQ(image.rgb, nullptr);
    EXPECT_EQ(image.imageSize, 0);
    EXPECT_EQ(image.stride, 0);
    EXPECT_EQ(image.paletteCount, 0);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        fclose(f);
    }
    return bytes;
}

}  // namespace image_test
