// png_file.cpp -- PNG files, written under a name of their own and given theirs once whole.
// The build's encoder (image_local.h's WritePngPixels) writes the picture into the file.
#include "image/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "image/image_local.h"
#include "platform/files.h"

namespace {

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
    bool written = WritePngPixels(file, width, height, rgb, error);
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
