// png_write_stb.cpp -- a picture's PNG encoding into an open stream through stb_image_write:
// the Windows build's encoder (Debian builds no libpng for MinGW; png_write_libpng.cpp is the
// Linux build's). image/CMakeLists.txt chooses one of the two.
//
// stb_image_write encodes the whole picture in memory and hands the bytes over in one piece;
// they are written to the stream as they come, and a stream that takes them short gives the
// same reason libpng's writer gives.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC  // the encoder's functions are this file's own
#define STBI_WRITE_NO_STDIO     // the stream is the caller's; stb opens no file
#include <stb_image_write.h>

#include "image/image_local.h"

namespace {

struct Destination {
    std::FILE* file;
    bool failed;
};

void WriteBytes(void* context, void* data, int size) {
    auto* destination = static_cast<Destination*>(context);
    if (destination->failed || size <= 0) return;
    if (std::fwrite(data, 1, static_cast<size_t>(size), destination->file) !=
        static_cast<size_t>(size))
        destination->failed = true;
}

}  // namespace

bool WritePngPixels(std::FILE* file, int width, int height, const unsigned char* rgb,
                    std::string* error) {
    Destination destination = {file, false};
    // The rows come bottom-up, as glReadPixels gives them; PNG stores the top row first.
    stbi_flip_vertically_on_write(1);
    const int encoded =
        stbi_write_png_to_func(WriteBytes, &destination, width, height, 3, rgb, width * 3);
    if (!encoded) {
        *error = "out of memory";
        return false;
    }
    if (destination.failed || std::fflush(file) != 0) {
        *error = "Write Error";
        return false;
    }
    return true;
}
