// picture_read_libs.cpp -- PNG and JPEG pictures decoded by libpng's simplified reader and by
// TurboJPEG (libjpeg-turbo): the Linux build's decoder (picture_read_stb.cpp is the Windows
// build's). image/CMakeLists.txt chooses one of the two.
#include <cstring>
#include <memory>

#include <png.h>
#include <turbojpeg.h>

#include "image/image_buffer.h"
#include "image/picture_read.h"

namespace {

DecodeResult DecodePng(std::FILE* stream, const RgbAllocator& allocate, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads the header; libpng refuses a size past its own limits (a million pixels a side).
    if (!png_image_begin_read_from_stdio(&image, stream)) {
        *error = image.message;
        png_image_free(&image);
        return DecodeResult::Malformed;
    }
    uint8_t* rgb = allocate(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
    if (!rgb) {
        png_image_free(&image);
        return DecodeResult::Refused;
    }
    image.format = PNG_FORMAT_RGB;
    // A 16-bit file that says nothing of its gamma holds sRGB values, as the painting and terrain
    // programs that write one mean them (and as stb_image reads them on Windows), not linear
    // light, which libpng would otherwise take them for and brighten.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    const png_color black = {0, 0, 0};
    // Rows packed (a stride of 0); the call frees the reader's state, also when it fails.
    if (!png_image_finish_read(&image, &black, rgb, 0, nullptr)) {
        *error = image.message;
        return DecodeResult::Malformed;
    }
    return DecodeResult::Decoded;
}

struct TurboJpegHandle {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// TurboJPEG decodes from memory: the whole file is read first.
DecodeResult DecodeJpeg(std::FILE* stream, int64_t size, const RgbAllocator& allocate,
                        std::string* error) {
    const ImageBuffer bytes = ReadWholePicture(stream, size, error);
    if (bytes.Empty()) return DecodeResult::Malformed;
    std::unique_ptr<void, TurboJpegHandle> handle(tjInitDecompress());
    if (!handle) {
        *error = tjGetErrorStr2(nullptr);
        return DecodeResult::Malformed;
    }
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const unsigned long length = static_cast<unsigned long>(size);
    if (tjDecompressHeader3(handle.get(), bytes.Data(), length, &width, &height, &subsampling,
                            &colourspace) != 0) {
        *error = tjGetErrorStr2(handle.get());
        return DecodeResult::Malformed;
    }
    // A stream that ends before its frame header leaves no size (and no error) behind.
    if (width < 1 || height < 1) {
        *error = "no frame header";
        return DecodeResult::Malformed;
    }
    uint8_t* rgb = allocate(width, height);
    if (!rgb) return DecodeResult::Refused;
    // Damaged or missing data past the header is an error, not a picture filled with grey.
    if (tjDecompress2(handle.get(), bytes.Data(), length, rgb, width, 0, height, TJPF_RGB,
                      TJFLAG_STOPONWARNING) != 0) {
        *error = tjGetErrorStr2(handle.get());
        return DecodeResult::Malformed;
    }
    return DecodeResult::Decoded;
}

}  // namespace

DecodeResult DecodePicture(std::FILE* stream, int64_t size, PictureFormat format,
                           const RgbAllocator& allocate, std::string* error) {
    if (format == PictureFormat::Png) return DecodePng(stream, allocate, error);
    return DecodeJpeg(stream, size, allocate, error);
}
