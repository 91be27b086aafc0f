// png_file.cpp -- PNG files through libpng, rows turned top-down as the format stores them,
// written under a name of their own and given theirs once whole.
#include "image/png_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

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
// without a copy): path + ".<pid>-<n>.part", the first n not taken. The descriptor, or -1
// with errno.
int CreateBeside(const char* path, std::string* temporary) {
    for (int n = 0; n < 100; ++n) {
        *temporary =
            std::string(path) + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".part";
        const int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;  // errno is EEXIST
}

// Gives the whole file its name, never in place of what has that name already, even one made
// a moment ago: a rename that refuses an existing name, or a hard link and the removal of the
// temporary name where the file system takes no such rename. False with errno (EEXIST when
// the name is taken).
bool NameWithoutReplacing(const std::string& temporary, const char* path) {
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (link(temporary.c_str(), path) != 0) return false;
    unlink(temporary.c_str());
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
    // Written under a name of its own: a write that fails (a full disk, a file-size limit)
    // or a process that ends half-way leaves no cut picture under path.
    std::string temporary;
    const int fd = CreateBeside(path, &temporary);
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        *error = std::strerror(errno);
        if (fd >= 0) {
            close(fd);
            unlink(temporary.c_str());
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
    if (written && !NameWithoutReplacing(temporary, path)) {
        *error = std::strerror(errno);
        written = false;
    }
    if (!written) unlink(temporary.c_str());
    return written;
}
