// png_write_libpng.cpp -- a picture's PNG encoding into an open stream through libpng: the
// Linux build's encoder (png_write_stb.cpp is the Windows build's). image/CMakeLists.txt
// chooses one of the two.
#include <csetjmp>
#include <vector>

#include <png.h>

#include "image/image_local.h"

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

bool WritePngPixels(std::FILE* file, int width, int height, const unsigned char* rgb,
                    std::string* error) {
    // PNG stores the top row first; libpng only reads the rows.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(rgb + static_cast<size_t>(height - 1 - y) * width * 3);
    return WriteRows(file, width, height, rows.data(), error);
}
