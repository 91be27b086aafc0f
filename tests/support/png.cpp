// png.cpp -- the tests' and the tools' PNG files through libpng.
#include "tests/support/png.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <zlib.h>

namespace png_io {
namespace {

// libpng's errors come here and jump back to the setjmp of Encode, the message kept.
void Fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// libpng's two write structures, given back however the write ends.
struct Writer {
    explicit Writer(std::string* error)
        : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, error, Fail, nullptr)),
          info(png ? png_create_info_struct(png) : nullptr) {}
    ~Writer() { png_destroy_write_struct(&png, &info); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    png_structp png;
    png_infop info;
};

// The picture into the open file through the writer, whose structures outlive the jump back
// from an error: nothing in here has a destructor for the jump to skip.
bool Encode(const Writer& writer, std::FILE* file, int width, int height, const unsigned char* rgb,
            Effort effort) {
    png_structp png = writer.png;
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    const size_t stride = size_t(width) * 3;
    if (effort == Effort::Smallest) {
        // What zlib's compress2 at its best makes of rows filtered by the least sum of
        // their bytes' magnitudes: the pictures' bytes as they were first written. The whole
        // stream fits the buffer, so it goes out as one IDAT chunk.
        png_set_compression_level(png, Z_BEST_COMPRESSION);
        png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
        const size_t filtered = size_t(height) * (stride + 1);
        png_set_compression_buffer_size(png, filtered + filtered / 8 + 1024);
    } else {
        png_set_compression_level(png, Z_BEST_SPEED);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_set_IHDR(png, writer.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, writer.info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb + size_t(y) * stride);
    png_write_end(png, writer.info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const unsigned char* rgb,
              Effort effort, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (width <= 0 || height <= 0 || !rgb) {
        *error = "no picture";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = std::strerror(errno);
        return false;
    }
    const Writer writer(error);
    bool written = false;
    if (writer.info) written = Encode(writer, file, width, height, rgb, effort);
    else *error = "out of memory";
    if (std::fclose(file) != 0 && written) {
        *error = std::strerror(errno);
        written = false;
    }
    return written;
}

bool ReadPng(const std::string& path, Picture* picture, std::string* error) {
    *picture = Picture();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_stdio(&image, file) != 0;
    // Only what the program and the tools write: 8-bit RGB without alpha or a palette.
    ok = ok && image.format == PNG_FORMAT_RGB;
    if (ok) {
        picture->width = int(image.width);
        picture->height = int(image.height);
        picture->rgb.resize(PNG_IMAGE_SIZE(image));
        ok = png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
    }
    if (!ok && error) *error = image.message[0] ? image.message : "not an 8-bit RGB PNG";
    png_image_free(&image);
    std::fclose(file);
    if (!ok) *picture = Picture();
    return ok;
}

}  // namespace png_io
