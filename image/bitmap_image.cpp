// bitmap_image.cpp -- reading a BMP file into RGB, resampling it to powers of
// two, and uploading it as a texture.
//
// The file is read strictly in sequence: file header, info header, palette
// (below 16 bits), pixel data. Before anything is allocated, the sizes the
// headers claim are checked against the file's real size, so a damaged or
// hostile file is refused without a large allocation, and every index the
// conversion uses is in range by construction.
#include "image/bitmap_image.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "image/image_local.h"

namespace {

const uint16_t BMP_TYPE = 19778;               // "BM"
const uint32_t BMP_COMPRESSION_NONE = 0;       // BI_RGB
const uint32_t BMP_COMPRESSION_BITFIELDS = 3;  // BI_BITFIELDS: masks are not honoured
const int64_t BMP_HEADERS_SIZE = 14 + 40;

class ScopedFile {
public:
    explicit ScopedFile(FILE* file) : file_(file) {}
    ~ScopedFile() {
        if (file_) fclose(file_);
    }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    FILE* get() const { return file_; }

private:
    FILE* file_;
};

// Buffers of many megabytes are placed on 2 MiB boundaries and offered
// transparent huge pages: filling them then takes a few dozen page faults
// instead of thousands, which is most of the time a large file costs.
// Released with free() like any other.
void* AllocateBuffer(size_t size) {
    const size_t MEMORY_HUGE_PAGE = size_t(2) << 20;
    if (size < 4 * MEMORY_HUGE_PAGE) return malloc(size);
    const size_t rounded = (size + MEMORY_HUGE_PAGE - 1) / MEMORY_HUGE_PAGE * MEMORY_HUGE_PAGE;
    void* block = aligned_alloc(MEMORY_HUGE_PAGE, rounded);
    if (block) madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

bool IsSupportedDepth(uint16_t bitCount) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
    }
}

// What the reader accepts before it looks at any size: positive dimensions
// (a negative height is a top-down file), one of the six depths, no
// compression (bit-field files of 16 and 32 bits are read as 5-5-5 and
// B-G-R-x), and below 16 bits, where the palette is read, no more entries than
// a pixel can index. From 16 bits on no palette is read, so biClrUsed (taken
// as the palette count at every depth) is not limited there.
BitmapFailure HeaderFailure(const BITMAPINFOHEADER& info) {
    if (info.biHeight < 0) return BitmapFailure::TopDown;
    if (info.biWidth <= 0 || info.biHeight == 0) return BitmapFailure::NoPixels;
    if (!IsSupportedDepth(info.biBitCount)) return BitmapFailure::UnsupportedDepth;
    const bool bitFieldsDepth = info.biBitCount == 16 || info.biBitCount == 32;
    if (info.biCompression != BMP_COMPRESSION_NONE &&
        !(info.biCompression == BMP_COMPRESSION_BITFIELDS && bitFieldsDepth)) {
        return BitmapFailure::Compressed;
    }
    if (info.biBitCount < 16 && info.biClrUsed > (1u << info.biBitCount))
        return BitmapFailure::TooManyColours;
    return BitmapFailure::None;
}

// Opens a file for reading without blocking (a FIFO with no writer would hold the
// open for ever) and only when it is a regular file, the one kind with a size to
// check the headers against. Null with the reason set otherwise.
FILE* OpenRegularFile(const char* fileName, struct stat* status, BitmapFailure* failure,
                      int* error) {
    const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        *failure = (errno == ENOENT || errno == ENOTDIR) ? BitmapFailure::NotFound
                                                         : BitmapFailure::Unreadable;
        return nullptr;
    }
    if (fstat(fd, status) != 0 || !S_ISREG(status->st_mode)) {
        close(fd);
        *failure = BitmapFailure::NotRegularFile;
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        *error = errno;
        *failure = BitmapFailure::NoMemory;
        close(fd);
    }
    return file;
}

// A 5-bit channel widened to 8 bits: 0 stays 0 and 31 becomes 255.
inline uint8_t Widen5(unsigned value) { return static_cast<uint8_t>((value << 3) | (value >> 2)); }

// Converts palette-indexed rows of 1, 4 or 8 bits. Indices at or beyond the
// palette's end give black.
void ConvertIndexed(const BitmapImage& image, uint8_t* out) {
    const int bits = image.info.biBitCount;
    const int entries = 1 << bits;
    uint8_t colour[256][3] = {};
    for (int i = 0; i < entries && i < image.paletteCount; ++i) {
        const uint8_t* quad = image.palette + 4 * i;
        colour[i][0] = quad[2];
        colour[i][1] = quad[1];
        colour[i][2] = quad[0];
    }
    const unsigned mask = static_cast<unsigned>(entries - 1);
    for (int32_t k = 0; k < image.height; ++k) {
        const uint8_t* row = image.pixels + static_cast<size_t>(k) * image.stride;
        for (int32_t j = 0; j < image.width; ++j) {
            unsigned index;
            if (bits == 8) {
                index = row[j];
            } else {
                // 1 and 4 bits: the first pixel of a byte is in its high bits.
                const int perByte = 8 / bits;
                const int shift = 8 - bits * (j % perByte + 1);
                index = (row[j / perByte] >> shift) & mask;
            }
            memcpy(out, colour[index], 3);
            out += 3;
        }
    }
}

void Convert16(const BitmapImage& image, uint8_t* out) {
    for (int32_t k = 0; k < image.height; ++k) {
        const uint8_t* row = image.pixels + static_cast<size_t>(k) * image.stride;
        for (int32_t j = 0; j < image.width; ++j) {
            const unsigned w = row[2 * j] | (row[2 * j + 1] << 8);
            out[0] = Widen5((w >> 10) & 31);
            out[1] = Widen5((w >> 5) & 31);
            out[2] = Widen5(w & 31);
            out += 3;
        }
    }
}

// 24 and 32 bits: blue, green, red (and an ignored fourth byte) per pixel.
template <int BYTES_PER_PIXEL>
void ConvertDirect(const BitmapImage& image, uint8_t* out) {
    for (int32_t k = 0; k < image.height; ++k) {
        const uint8_t* in = image.pixels + static_cast<size_t>(k) * image.stride;
        for (int32_t j = 0; j < image.width; ++j) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            in += BYTES_PER_PIXEL;
            out += 3;
        }
    }
}

}  // namespace

BitmapImage::BitmapImage()
    : pixels(nullptr),
      info(),
      imageSize(0),
      stride(0),
      palette(nullptr),
      paletteCount(0),
      width(0),
      height(0),
      rgb(nullptr),
      failure(BitmapFailure::None),
      failureError(0) {}

BitmapImage::~BitmapImage() { Free(); }

int BitmapImage::Load(const char* fileName) {
    if (!Decode(fileName)) return 0;
    if (ResizeToPowerOfTwo()) return 1;
    Free();
    failure = BitmapFailure::NotResampled;
    return 0;
}

int BitmapImage::Decode(const char* fileName) {
    Free();
    failureError = 0;
    // Every failure empties the object and names its reason.
    auto fail = [this](BitmapFailure why) {
        Free();
        failure = why;
        return 0;
    };
    // A read that stops short: the file ended (truncated), or reading it failed.
    auto readFailed = [&](FILE* stream, BitmapFailure whenShort) {
        if (!ferror(stream)) return fail(whenShort);
        failureError = errno;
        return fail(BitmapFailure::Unreadable);
    };
    struct stat status;
    BitmapFailure opened = BitmapFailure::None;
    ScopedFile file(OpenRegularFile(fileName, &status, &opened, &failureError));
    if (!file.get()) return fail(opened);

    uint8_t fileHeader[14];
    if (fread(fileHeader, 1, sizeof fileHeader, file.get()) != sizeof fileHeader)
        return readFailed(file.get(), BitmapFailure::NotBitmap);
    if ((fileHeader[0] | (fileHeader[1] << 8)) != BMP_TYPE) return fail(BitmapFailure::NotBitmap);
    // bfSize, the reserved words and bfOffBits are not used: the pixel data
    // is read right after the palette.

    if (fread(&info, sizeof info, 1, file.get()) != 1)
        return readFailed(file.get(), BitmapFailure::Truncated);
    if (BitmapFailure header = HeaderFailure(info); header != BitmapFailure::None)
        return fail(header);
    ComputeStride();
    ComputePaletteCount();
    const bool indexed = info.biBitCount < 16;
    const int64_t paletteBytes = indexed ? int64_t{paletteCount} * 4 : 0;
    const int64_t available = static_cast<int64_t>(status.st_size) - BMP_HEADERS_SIZE;
    // stride and imageSize are 0 when they do not fit 32 bits; a non-zero
    // biSizeImage smaller than the rows would leave rows unread.
    if (stride == 0 || imageSize == 0) return fail(BitmapFailure::TooLarge);
    if (imageSize < int64_t{info.biHeight} * stride) return fail(BitmapFailure::SizesDisagree);
    if (paletteBytes + imageSize > available) return fail(BitmapFailure::Truncated);

    if (indexed) {
        palette = static_cast<uint8_t*>(malloc(static_cast<size_t>(paletteBytes)));
        if (!palette) return fail(BitmapFailure::NoMemory);
        if (fread(palette, 4, static_cast<size_t>(paletteCount), file.get()) !=
            static_cast<size_t>(paletteCount))
            return readFailed(file.get(), BitmapFailure::Truncated);
    }
    pixels = static_cast<uint8_t*>(AllocateBuffer(static_cast<size_t>(imageSize)));
    if (!pixels) return fail(BitmapFailure::NoMemory);
    if (fread(pixels, 1, static_cast<size_t>(imageSize), file.get()) !=
        static_cast<size_t>(imageSize))
        return readFailed(file.get(), BitmapFailure::Truncated);

    failure = BitmapFailure::None;
    width = info.biWidth;
    height = info.biHeight;
    const size_t rgbBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    // 24-bit rows without fill bytes are the RGB image already but for the order of each
    // pixel's bytes: the conversion is made in the file's own buffer, which rgb then
    // shares, instead of in a second buffer as large (a 16384 x 16384 map is 768 MiB).
    if (info.biBitCount == 24 && static_cast<size_t>(stride) * height == rgbBytes) {
        for (uint8_t* p = pixels; p < pixels + rgbBytes; p += 3) std::swap(p[0], p[2]);
        rgb = pixels;
        return 1;
    }
    rgb = static_cast<uint8_t*>(AllocateBuffer(rgbBytes));
    if (!rgb) return fail(BitmapFailure::NoMemory);
    switch (info.biBitCount) {
    case 16: Convert16(*this, rgb); break;
    case 24: ConvertDirect<3>(*this, rgb); break;
    case 32: ConvertDirect<4>(*this, rgb); break;
    default: ConvertIndexed(*this, rgb); break;
    }
    return 1;
}

std::string BitmapImage::DescribeFailure() const {
    switch (failure) {
    case BitmapFailure::None: return "loaded";
    case BitmapFailure::NotFound: return "not found";
    case BitmapFailure::NotRegularFile: return "not a regular file";
    case BitmapFailure::Unreadable:
        return std::string("cannot be read (") + strerror(failureError) + ")";
    case BitmapFailure::NotBitmap: return "not a BMP file";
    case BitmapFailure::Truncated: return "shorter than its headers say";
    case BitmapFailure::NoPixels: return "a width or height of zero or less";
    case BitmapFailure::TopDown: return "rows stored top-down (negative height)";
    case BitmapFailure::UnsupportedDepth:
        return "unsupported depth of " + std::to_string(info.biBitCount) + " bits";
    case BitmapFailure::Compressed:
        return "unsupported compression " + std::to_string(info.biCompression);
    case BitmapFailure::TooManyColours:
        return std::to_string(info.biClrUsed) + " palette entries at " +
               std::to_string(info.biBitCount) + " bits";
    case BitmapFailure::TooLarge: return "too large";
    case BitmapFailure::SizesDisagree: return "pixel data smaller than its rows";
    case BitmapFailure::NoMemory: return "not enough memory";
    case BitmapFailure::NotResampled: return "cannot be resampled to powers of two";
    }
    return "unknown failure";
}

void BitmapImage::ComputeStride() {
    const int64_t rowBits = int64_t{info.biWidth} * info.biBitCount;
    const int64_t rowBytes = (rowBits + 31) / 32 * 4;
    stride = (info.biWidth > 0 && rowBytes <= INT32_MAX) ? static_cast<int32_t>(rowBytes) : 0;
    int64_t size = info.biSizeImage;
    if (size == 0) size = info.biHeight > 0 ? int64_t{info.biHeight} * stride : 0;
    imageSize = size <= INT32_MAX ? static_cast<int32_t>(size) : 0;
}

void BitmapImage::ComputePaletteCount() {
    if (info.biClrUsed != 0) {
        paletteCount = info.biClrUsed <= INT32_MAX ? static_cast<int32_t>(info.biClrUsed) : 0;
    } else if (info.biBitCount < 16) {
        paletteCount = 1 << info.biBitCount;
    } else {
        paletteCount = 0;
    }
}

void BitmapImage::Free() {
    if (rgb != pixels) free(rgb);  // one buffer when converted in place
    free(pixels);
    free(palette);
    pixels = nullptr;
    palette = nullptr;
    rgb = nullptr;
    imageSize = 0;
    stride = 0;
    paletteCount = 0;
    width = 0;
    height = 0;
}

int32_t PowerOfTwoSize(int32_t size, int32_t maxSize) {
    if (size < 1 || maxSize < 1) return 0;
    const int64_t m = size < maxSize ? size : maxSize;
    int64_t lower = 1;
    while (lower * 2 <= m) lower *= 2;
    const int64_t upper = lower * 2;
    // A maximum that is not itself a power of two must still not be passed.
    const bool takeUpper = (upper - m) < (m - lower) && upper <= maxSize;
    return static_cast<int32_t>(takeUpper ? upper : lower);
}

int BitmapImage::ResizeToPowerOfTwo() {
    // Without a current context the query leaves maxSize at 0.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize < 1 || !rgb || width < 1 || height < 1) return 0;

    const int32_t newWidth = PowerOfTwoSize(width, maxSize);
    const int32_t newHeight = PowerOfTwoSize(height, maxSize);
    if (newWidth == width && newHeight == height) return 1;

    // The scaler sizes its 16-bit working copy of the input in a GLint.
    if (int64_t{width} * height * 3 * 2 > INT_MAX) return 0;
    uint8_t* scaled = static_cast<uint8_t*>(
        AllocateBuffer(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 3));
    if (!scaled) return 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (gluScaleImage(GL_RGB, width, height, GL_UNSIGNED_BYTE, rgb, newWidth, newHeight,
                      GL_UNSIGNED_BYTE, scaled) != 0) {
        free(scaled);
        return 0;
    }
    if (rgb != pixels) free(rgb);  // converted in place: the buffer is pixels' still
    rgb = scaled;
    width = newWidth;
    height = newHeight;
    return 1;
}

void UploadRgbTexture(unsigned int textureName, int envMode, int32_t width, int32_t height,
                      const uint8_t* data) {
    glBindTexture(GL_TEXTURE_2D, textureName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(envMode));
    glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
}

int BitmapImage::LoadTexture(const char* fileName, unsigned int textureName) {
    if (!Load(fileName)) return 0;
    UploadRgbTexture(textureName, GL_MODULATE, width, height, rgb);
    Free();
    return 1;
}
