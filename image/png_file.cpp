// png_file.cpp -- PNG files through libpng, rows turned top-down as the format stores them,
// written under a name of their own and given theirs once whole.
#include "image/png_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

#include "platform/files.h"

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

// Creates the file the picture is written into, beside path (so it can take path's name
// without a copy): path + ".<pid>-<n>.part", the first n not taken. Closed with *error when
// none can be made (EEXIST when all are taken).
files::File CreateBeside(const char* path, std::string* temporary, int* error) {
    for (int n = 0; n < 100; ++n) {
        *temporary = std::string(path) + "." + std::to_string(files::ProcessNumber()) + "-" +
                     std::to_string(n) + ".part";
        files::File file = files::CreateNewForWriting(temporary->c_str(), error);
        if (file.IsOpen() || *error != EEXIST) return file;
    }
    return files::File();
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
    // Written under a name of its own: a write that fails (a full disk, a file-size limit)
    // or a process that ends half-way leaves no cut picture under path.
    std::string temporary;
    int failure = 0;
    files::File created = CreateBeside(path, &temporary, &failure);
    std::FILE* file = created.IsOpen() ? created.IntoStream("wb", &failure) : nullptr;
    if (!file) {
        *error = std::strerror(failure);
        if (created.IsOpen()) {
            created.Close();
            files::RemoveFile(temporary.c_str());
        }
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
    // Named whole, never in place of what has the name already, even one made a moment ago.
    if (written && !files::RenameWithoutReplacing(temporary.c_str(), path, &failure)) {
        *error = std::strerror(failure);
        written = false;
    }
    if (!written) files::RemoveFile(temporary.c_str());
    return written;
}
