// png_reader.h -- a PNG file read back with libpng, for the tests that check the pictures the
// program writes and compare frames with the committed reference pictures.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

namespace png_test {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top-down, as the file stores them
};

// An 8-bit RGB file of any filtering or compression; false for anything else or a broken file
// (libpng checks every chunk's CRC and the image data's length).
inline bool ReadPng(const std::string& path, Picture* picture, std::string* error = nullptr) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_stdio(&image, file) != 0;
    // Only what the program writes: 8-bit RGB without alpha or a palette.
    ok = ok && image.format == PNG_FORMAT_RGB;
    if (ok) {
        picture->width = static_cast<int>(image.width);
        picture->height = static_cast<int>(image.height);
        picture->rgb.resize(PNG_IMAGE_SIZE(image));
        ok = png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
    }
    if (!ok && error) *error = image.message[0] ? image.message : "not an 8-bit RGB PNG";
    png_image_free(&image);
    std::fclose(file);
    return ok;
}

}  // namespace png_test
