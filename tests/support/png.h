// png.h -- PNG files through libpng for the tests and the tools: the pictures they compare
// (the golden references, the pictures the program writes) read back, and the pictures they
// write (the README's, the golden references, a failed test's screenshots). Unlike the
// program's own writer (image/png_file.h, which never replaces a file), these replace
// whatever the path names: a tool writes its pictures again on purpose.
#pragma once

#include <string>
#include <vector>

namespace png_io {

// An RGB picture, 8 bits a channel, rows top-down as PNG stores them.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3
    const unsigned char* At(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

// How hard zlib works on the file.
enum class Effort {
    // Its best, every row filtered as suits it best, one IDAT chunk: the committed pictures
    // (the README's, the golden references), the same bytes as they have always had.
    Smallest,
    // Its fastest, rows unfiltered: the screenshots a test keeps to be looked at.
    Fastest,
};

// Writes width x height RGB pixels, rows top-down, as an 8-bit RGB PNG at path, replacing a
// file of that name. False with the reason in error ("no picture", libpng's message, the
// system's) when it cannot.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rgb,
              Effort effort = Effort::Smallest, std::string* error = nullptr);
inline bool WritePng(const std::string& path, const Picture& picture,
                     Effort effort = Effort::Smallest, std::string* error = nullptr) {
    return WritePng(path, picture.width, picture.height, picture.rgb.data(), effort, error);
}

// An 8-bit RGB file of any filtering or compression; false for anything else or a broken file
// (libpng checks every chunk's CRC and the image data's length), the picture then empty.
bool ReadPng(const std::string& path, Picture* picture, std::string* error = nullptr);

}  // namespace png_io
