// png_file.cpp -- PNG files through libpng, rows turned top-down as the format stores them.
#include "image/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// libpng reports its errors through a longjmp to the setjmp below; the message is kept.
void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The rows into the open file; false with libpng's reason. Nothing set before the setjmp
// changes after it.
bool WriteRows(std::FILE* file, int width, int height, png_bytepp rows, std::string* error) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        *error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, rows, static_cast<png_uint_32>(height));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePngFile(const char* path, int width, int height, const unsigned char* rgb,
                  std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (width <= 0 || height <= 0 || !rgb) {
        *error = "no picture";
        return false;
    }
    // "x": made new, never through an existing name.
    std::FILE* file = std::fopen(path, "wbx");
    if (!file) {
        *error = std::strerror(errno);
        return false;
    }
    // PNG stores the top row first; libpng only reads the rows.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(rgb + static_cast<size_t>(height - 1 - y) * width * 3);
    bool written = WriteRows(file, width, height, rows.data(), error);
    if (std::fclose(file) != 0 && written) {
        *error = std::strerror(errno);
        written = false;
    }
    if (!written) std::remove(path);
    return written;
}
