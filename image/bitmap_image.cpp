// bitmap_image.cpp -- reading a BMP file into RGB, resampling it to powers of
// two, and uploading it as a texture.
//
// The file is read strictly in sequence: file header, info header, palette
// (below 16 bits), pixel data. Before anything is allocated, the sizes the
// headers claim are checked against the file's real size and against what the
// resampling can take, and what the load will hold is decided from them, so a
// damaged, hostile or merely huge file is refused without a large allocation,
// and every index the conversion uses is in range by construction.
//
// Resampling is GLU's scaler (gluScaleImage) where its working copies are small.
// A larger picture is resampled by ScaleBox, which makes the scaler's bytes
// reading the file's rows where they are: it holds only the file's pixel data
// and the resampled picture.
#include "image/bitmap_image.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

#include "image/image_local.h"
#include "image/picture_read.h"
#include "platform/files.h"

// The blocks a BitmapImage owns, for the reading and the resampling below. Each pointer gets a
// block of its own (null when it cannot be had), and the block it had is released.
struct BitmapBlocks {
    static uint8_t* NewPixels(BitmapImage& image, size_t bytes) {
        image.pixelsBlock_ = ImageBuffer(bytes);
        return image.pixels = image.pixelsBlock_.Data();
    }
    static uint8_t* NewPalette(BitmapImage& image, size_t bytes) {
        image.paletteBlock_ = ImageBuffer(bytes);
        return image.palette = image.paletteBlock_.Data();
    }
    static uint8_t* NewRgb(BitmapImage& image, ImageBuffer&& block) {
        image.rgbBlock_ = std::move(block);
        return image.rgb = image.rgbBlock_.Data();
    }
    // The stored rows, converted to RGB in their own block, become rgb: the block goes over
    // with no byte copied, and pixels is null (what it held is there no more).
    static void PixelsBecomeRgb(BitmapImage& image) {
        NewRgb(image, std::move(image.pixelsBlock_));
        image.pixels = nullptr;
    }
};

namespace {

const uint16_t BMP_TYPE = 19778;               // "BM"
const uint32_t BMP_COMPRESSION_NONE = 0;       // BI_RGB
const uint32_t BMP_COMPRESSION_BITFIELDS = 3;  // BI_BITFIELDS: masks are not honoured
const int64_t BMP_HEADERS_SIZE = 14 + 40;
const uint32_t OS2_HEADER_SIZE = 12;        // OS/2 1.x: 16-bit width and height
const uint32_t OS2_SHORT_HEADER_SIZE = 16;  // OS/2 2.x, cut after the bit count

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
// as the palette count at every depth) is not limited there. A compression is
// named before the depth: a JPEG or PNG inside a BMP has a bit count of 0.
BitmapFailure HeaderFailure(const BitmapInfoHeader& info) {
    if (info.biHeight < 0) return BitmapFailure::TopDown;
    if (info.biWidth <= 0 || info.biHeight == 0) return BitmapFailure::NoPixels;
    if (info.biCompression != BMP_COMPRESSION_NONE &&
        info.biCompression != BMP_COMPRESSION_BITFIELDS)
        return BitmapFailure::Compressed;
    if (!IsSupportedDepth(info.biBitCount)) return BitmapFailure::UnsupportedDepth;
    const bool bitFieldsDepth = info.biBitCount == 16 || info.biBitCount == 32;
    if (info.biCompression == BMP_COMPRESSION_BITFIELDS && !bitFieldsDepth)
        return BitmapFailure::Compressed;
    if (info.biBitCount < 16 && info.biClrUsed > (1u << info.biBitCount))
        return BitmapFailure::TooManyColours;
    return BitmapFailure::None;
}

// Opens a file for reading without blocking (a FIFO with no writer would hold the
// open for ever) and only when it is a regular file, the one kind with a size to
// check the headers against (*size). Null with the reason set otherwise.
FILE* OpenRegularFile(const char* fileName, int64_t* size, BitmapFailure* failure, int* error) {
    files::Refusal refusal = files::Refusal::None;
    files::File file = files::OpenRegularForReading(fileName, &refusal, error);
    switch (refusal) {
    case files::Refusal::None: break;
    case files::Refusal::Missing: *failure = BitmapFailure::NotFound; return nullptr;
    case files::Refusal::NotRegular: *failure = BitmapFailure::NotRegularFile; return nullptr;
    case files::Refusal::Failed: *failure = BitmapFailure::Unreadable; return nullptr;
    }
    *size = file.Size();
    FILE* stream = file.IntoStream("rb", error);
    if (!stream) *failure = BitmapFailure::NoMemory;
    return stream;
}

// A 5-bit channel widened to 8 bits: 0 stays 0 and 31 becomes 255.
inline uint8_t Widen5(unsigned value) { return static_cast<uint8_t>((value << 3) | (value >> 2)); }

// ---------------------------------------------------------------------------
// Stored pixels. Each kind of stored row has a reader: Row(y) is where row y
// starts, Get(row, x, rgb) gives the red, green and blue of its pixel x. The
// conversion at the stored size and the resampling straight from the file's
// data both read pixels through them.

// Palette-indexed rows of 1, 4 or 8 bits. Indices at or beyond the palette's
// end give black.
template <int BITS>
struct IndexedPixels {
    const uint8_t* pixels;
    size_t stride;
    uint8_t colour[256][3];

    IndexedPixels(const BitmapImage& image)
        : pixels(image.pixels), stride(static_cast<size_t>(image.stride)), colour() {
        for (int i = 0; i < (1 << BITS) && i < image.paletteCount; ++i) {
            const uint8_t* quad = image.palette + 4 * static_cast<size_t>(i);
            colour[i][0] = quad[2];
            colour[i][1] = quad[1];
            colour[i][2] = quad[0];
        }
    }
    const uint8_t* Row(int32_t y) const { return pixels + static_cast<size_t>(y) * stride; }
    void Get(const uint8_t* row, int32_t x, uint8_t* rgb) const {
        unsigned index;
        if (BITS == 8) {
            index = row[x];
        } else {
            // 1 and 4 bits: the first pixel of a byte is in its high bits.
            const int perByte = 8 / BITS;
            const int shift = 8 - BITS * (x % perByte + 1);
            index = (row[x / perByte] >> shift) & ((1u << BITS) - 1);
        }
        memcpy(rgb, colour[index], 3);
    }
};

// 16 bits: 5-5-5, bit 15 ignored.
struct Rgb555Pixels {
    const uint8_t* pixels;
    size_t stride;
    const uint8_t* Row(int32_t y) const { return pixels + static_cast<size_t>(y) * stride; }
    void Get(const uint8_t* row, int32_t x, uint8_t* rgb) const {
        const uint8_t* p = row + 2 * static_cast<size_t>(x);
        const unsigned w = p[0] | (p[1] << 8);
        rgb[0] = Widen5((w >> 10) & 31);
        rgb[1] = Widen5((w >> 5) & 31);
        rgb[2] = Widen5(w & 31);
    }
};

// 24 and 32 bits: blue, green, red (and an ignored fourth byte) per pixel.
template <int BYTES_PER_PIXEL>
struct BgrPixels {
    const uint8_t* pixels;
    size_t stride;
    const uint8_t* Row(int32_t y) const { return pixels + static_cast<size_t>(y) * stride; }
    void Get(const uint8_t* row, int32_t x, uint8_t* rgb) const {
        const uint8_t* p = row + static_cast<size_t>(x) * BYTES_PER_PIXEL;
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
    }
};

// An RGB image already converted: rows of width x 3 bytes, packed.
struct RgbPixels {
    const uint8_t* rgb;
    size_t rowBytes;
    const uint8_t* Row(int32_t y) const { return rgb + static_cast<size_t>(y) * rowBytes; }
    void Get(const uint8_t* row, int32_t x, uint8_t* out) const {
        memcpy(out, row + static_cast<size_t>(x) * 3, 3);
    }
};

// Calls use(reader) with the reader of image's stored rows (its depth is one of the six).
// Always inlined: GCC declines where the caller's own frame is small beside the readers'
// palettes, and the conversion's loops then run some 10 % slower in a function of their
// own (bmpbench, 8-bit 4096 x 4096: 1640 MB/s against 1830).
template <typename Use>
__attribute__((always_inline)) inline void WithStoredPixels(const BitmapImage& image, Use&& use) {
    const size_t stride = static_cast<size_t>(image.stride);
    switch (image.info.biBitCount) {
    case 1: use(IndexedPixels<1>(image)); break;
    case 4: use(IndexedPixels<4>(image)); break;
    case 8: use(IndexedPixels<8>(image)); break;
    case 16: use(Rgb555Pixels{image.pixels, stride}); break;
    case 24: use(BgrPixels<3>{image.pixels, stride}); break;
    default: use(BgrPixels<4>{image.pixels, stride}); break;
    }
}

// The stored rows converted at their size into width x height packed RGB pixels.
template <typename Pixels>
void ConvertRows(const Pixels& source, int32_t width, int32_t height, uint8_t* out) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = source.Row(y);
        for (int32_t x = 0; x < width; ++x, out += 3) source.Get(row, x, out);
    }
}

// ---------------------------------------------------------------------------
// Resampling

// The scaler keeps a 16-bit copy of its whole input, 6 bytes a pixel, sized in a
// GLint: no picture whose copy would pass that is resampled, by either path.
const int64_t SCALER_LARGEST_COPY = INT_MAX;

// What the scaler's path may hold besides the file's pixel data and the resampled
// picture: the picture converted at its stored size (unless it is converted in the
// file's own buffer) and the scaler's 16-bit copies of its input and output. Beyond
// this the picture is resampled by ScaleBox straight from its stored rows instead,
// which gives the same bytes and holds nothing more.
const int64_t SCALER_WORKING_BUDGET = int64_t{64} << 20;

bool TooLargeToResample(int32_t width, int32_t height) {
    return int64_t{width} * height * 6 > SCALER_LARGEST_COPY;
}

int64_t ScalerWorkingBytes(int32_t width, int32_t height, int32_t newWidth, int32_t newHeight,
                           bool convertedApart) {
    const int64_t in = int64_t{width} * height, out = int64_t{newWidth} * newHeight;
    return (convertedApart ? 3 * in : 0) + 6 * in + 6 * out;
}

// floor(v) for the coordinates below (far inside the range of int), without a call.
inline int Floor(float v) {
    const int t = static_cast<int>(v);
    return t > v ? t - 1 : t;
}

// (v + n) % n, the scaler's index of column or row v of n reaching round the edge, for
// v from -n on; the boxes reach at most one pixel past either edge, so mostly without
// a division.
inline int Wrap(int v, int n) {
    if (v < 0) return v + n;
    if (v < n) return v;
    return v - n < n ? v - n : (v + n) % n;
}

// The part of the output a ScaleBox thread makes: rows [rowBegin, rowEnd) of
// columns [columnBegin, columnEnd).
struct OutputPart {
    int32_t rowBegin, rowEnd, columnBegin, columnEnd;
};

// GLU's gluScaleImage for GL_RGB and GL_UNSIGNED_BYTE, step for step and in the same
// floating-point operations, so that its bytes are the scaler's (the tests hold them
// against it): each channel widened to 16 bits (v * 257); a picture of exactly twice
// the size each way averaged two by two, rounded; any other a box filter, each output
// pixel the area-weighted mean of the input pixels its box covers (a box of one pixel
// where a dimension grows, reaching round the opposite edge); narrowed back by the top
// 8 bits. The input is read pixel by pixel through source, so neither the whole picture
// converted nor a 16-bit copy of it is ever held. Makes part of out (widthOut x heightOut
// packed RGB pixels); each output pixel depends on the input alone.
template <typename Pixels>
void ScaleBoxPart(const Pixels& source, int32_t widthIn, int32_t heightIn, uint8_t* out,
                  int32_t widthOut, int32_t heightOut, OutputPart part) {
    auto at = [&](int32_t i, int32_t j) {
        return out + (static_cast<size_t>(i) * static_cast<size_t>(widthOut) + j) * 3;
    };
    if (widthIn == widthOut * 2 && heightIn == heightOut * 2) {
        uint8_t a[3], b[3], c[3], d[3];
        for (int32_t i = part.rowBegin; i < part.rowEnd; ++i) {
            const uint8_t* top = source.Row(2 * i);
            const uint8_t* bottom = source.Row(2 * i + 1);
            uint8_t* o = at(i, part.columnBegin);
            for (int32_t j = part.columnBegin; j < part.columnEnd; ++j) {
                source.Get(top, 2 * j, a);
                source.Get(top, 2 * j + 1, b);
                source.Get(bottom, 2 * j, c);
                source.Get(bottom, 2 * j + 1, d);
                for (int k = 0; k < 3; ++k) {
                    const unsigned sum = (a[k] + b[k] + c[k] + d[k]) * 257u;
                    *o++ = static_cast<uint8_t>(((sum + 2) / 4) >> 8);
                }
            }
        }
        return;
    }
    const float convy = static_cast<float>(heightIn) / heightOut;
    const float convx = static_cast<float>(widthIn) / widthOut;
    const float halfconvx = convx / 2;
    const float halfconvy = convy / 2;
    uint8_t v[3];
    for (int32_t i = part.rowBegin; i < part.rowEnd; ++i) {
        float y = convy * (i + 0.5);
        float lowy, highy;
        if (heightIn > heightOut) {
            highy = y + halfconvy;
            lowy = y - halfconvy;
        } else {
            highy = y + 0.5;
            lowy = y - 0.5;
        }
        uint8_t* o = at(i, part.columnBegin);
        for (int32_t j = part.columnBegin; j < part.columnEnd; ++j) {
            float x = convx * (j + 0.5);
            float lowx, highx;
            if (widthIn > widthOut) {
                highx = x + halfconvx;
                lowx = x - halfconvx;
            } else {
                highx = x + 0.5;
                lowx = x - 0.5;
            }
            float totals[3] = {0, 0, 0};
            float area = 0;
            y = lowy;
            int yint = Floor(y);
            while (y < highy) {
                const int yindex = Wrap(yint, heightIn);
                const float ypercent = highy < yint + 1 ? highy - y : yint + 1 - y;
                const uint8_t* row = source.Row(yindex);
                x = lowx;
                int xint = Floor(x);
                while (x < highx) {
                    const int xindex = Wrap(xint, widthIn);
                    const float xpercent = highx < xint + 1 ? highx - x : xint + 1 - x;
                    const float percent = xpercent * ypercent;
                    area += percent;
                    source.Get(row, xindex, v);
                    for (int k = 0; k < 3; ++k) totals[k] += (v[k] * 257u) * percent;
                    ++xint;
                    x = static_cast<float>(xint);
                }
                ++yint;
                y = static_cast<float>(yint);
            }
            // The scaler stores the mean in 16 bits as the processor's conversion does (by
            // way of a 32-bit integer), which a mean a rounding above 65535 would wrap.
            for (int k = 0; k < 3; ++k) {
                const int mean = static_cast<int>((totals[k] + 0.5) / area);
                *o++ = static_cast<uint8_t>(static_cast<uint16_t>(mean) >> 8);
            }
        }
    }
}

// ScaleBoxPart over the whole output. A large one (the pictures that come here are) is
// made by several threads, each a band of rows, or of columns where the output has fewer
// rows than threads; any thread that cannot be started leaves its band to this one.
template <typename Pixels>
void ScaleBox(const Pixels& source, int32_t widthIn, int32_t heightIn, uint8_t* out,
              int32_t widthOut, int32_t heightOut) {
    const int64_t work = std::max(int64_t{widthIn} * heightIn, int64_t{widthOut} * heightOut);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Under the fuzzer's instrumentation every thread counts its branches in the same
    // counters, and the fight over them makes several threads twenty times slower than one.
    const unsigned cores = 1;
#else
    const unsigned cores = std::thread::hardware_concurrency();
#endif
    int threads = static_cast<int>(
        std::min<int64_t>(std::min(cores ? cores : 1, 8u), work / (int64_t{1} << 20) + 1));
    const bool byRows = heightOut >= threads;
    threads = static_cast<int>(std::min<int64_t>(threads, byRows ? heightOut : widthOut));
    std::vector<OutputPart> parts;
    for (int t = 0; t < threads; ++t) {
        const int32_t length = byRows ? heightOut : widthOut;
        const int32_t begin = static_cast<int32_t>(int64_t{length} * t / threads);
        const int32_t end = static_cast<int32_t>(int64_t{length} * (t + 1) / threads);
        parts.push_back(byRows ? OutputPart{begin, end, 0, widthOut}
                               : OutputPart{0, heightOut, begin, end});
    }
    std::vector<std::thread> started;
    started.reserve(parts.size());
    std::vector<OutputPart> left{parts[0]};
    for (size_t t = 1; t < parts.size(); ++t) {
        try {
            started.emplace_back([&, part = parts[t]] {
                ScaleBoxPart(source, widthIn, heightIn, out, widthOut, heightOut, part);
            });
        } catch (const std::system_error&) {
            left.push_back(parts[t]);
        }
    }
    for (const OutputPart& part : left)
        ScaleBoxPart(source, widthIn, heightIn, out, widthOut, heightOut, part);
    for (std::thread& thread : started) thread.join();
}

// The resampling of image's converted rgb (width x height) to powers of two, as
// ResizeToPowerOfTwo describes it: None, or why it failed (the object then unchanged).
BitmapFailure ResizeRgb(BitmapImage& image) {
    // Without a current context the query leaves maxSize at 0.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize < 1 || !image.rgb || image.width < 1 || image.height < 1)
        return BitmapFailure::NotResampled;

    const int32_t width = image.width, height = image.height;
    const int32_t newWidth = PowerOfTwoSize(width, maxSize);
    const int32_t newHeight = PowerOfTwoSize(height, maxSize);
    if (newWidth == width && newHeight == height) return BitmapFailure::None;
    if (TooLargeToResample(width, height)) return BitmapFailure::TooLargeToResample;

    ImageBuffer scaled(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 3);
    if (scaled.Empty()) return BitmapFailure::NoMemory;
    if (ScalerWorkingBytes(width, height, newWidth, newHeight, false) <= SCALER_WORKING_BUDGET) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const GLint result = gluScaleImage(GL_RGB, width, height, GL_UNSIGNED_BYTE, image.rgb,
                                           newWidth, newHeight, GL_UNSIGNED_BYTE, scaled.Data());
        if (result != 0) {
            return result == GLU_OUT_OF_MEMORY ? BitmapFailure::NoMemory
                                               : BitmapFailure::NotResampled;
        }
    } else {
        ResampleRgb(image.rgb, width, height, newWidth, newHeight, scaled.Data());
    }
    // The old rgb's block goes; bytes of a caller's own that rgb pointed to stay the caller's.
    BitmapBlocks::NewRgb(image, std::move(scaled));
    image.width = newWidth;
    image.height = newHeight;
    return BitmapFailure::None;
}

// ---------------------------------------------------------------------------
// Reading

const char* CompressionName(uint32_t compression) {
    switch (compression) {
    case 1: return "RLE8";
    case 2: return "RLE4";
    case 3: return "bit fields";
    case 4: return "JPEG";
    case 5: return "PNG";
    case 6: return "alpha bit fields";
    default: return nullptr;
    }
}

// The rows of a decoded PNG or JPEG, top first, turned to the bottom-up order of a BMP's rows
// and of the textures.
void FlipRows(uint8_t* rgb, int32_t width, int32_t height) {
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgb + rowBytes * static_cast<size_t>(top),
                         rgb + rowBytes * static_cast<size_t>(top + 1),
                         rgb + rowBytes * static_cast<size_t>(bottom));
}

// A PNG or a JPEG, from the start of file (of size bytes), into image: ReadBitmap's share for
// those formats. The picture's size, once the decoder has read it from the header, is judged
// as a BMP's is before rgb is asked for. None, or why the picture was refused.
BitmapFailure ReadCompressedPicture(BitmapImage& image, FILE* file, int64_t size,
                                    PictureFormat format, bool resample) {
    GLint maxSize = 0;
    if (resample) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);  // 0 without a current context
        if (maxSize < 1) return BitmapFailure::NotResampled;
    }
    if (fseek(file, 0, SEEK_SET) != 0) {
        image.failureError = errno;
        return BitmapFailure::Unreadable;
    }
    BitmapFailure refusal = BitmapFailure::None;
    const RgbAllocator allocate = [&](int32_t width, int32_t height) -> uint8_t* {
        image.info.biWidth = width;  // for the refusals' words
        image.info.biHeight = height;
        const int64_t bytes = int64_t{width} * height * 3;
        if (width <= 0 || height <= 0) refusal = BitmapFailure::NoPixels;
        else if (bytes > INT32_MAX) refusal = BitmapFailure::TooLarge;
        else if (resample &&
                 (PowerOfTwoSize(width, maxSize) != width ||
                  PowerOfTwoSize(height, maxSize) != height) &&
                 TooLargeToResample(width, height))
            refusal = BitmapFailure::TooLargeToResample;
        else if (!BitmapBlocks::NewRgb(image, ImageBuffer(static_cast<size_t>(bytes))))
            refusal = BitmapFailure::NoMemory;
        if (refusal != BitmapFailure::None) return nullptr;
        image.width = width;
        image.height = height;
        return image.rgb;
    };
    std::string error;
    switch (DecodePicture(file, size, format, allocate, &error)) {
    case DecodeResult::Decoded: break;
    case DecodeResult::Refused: return refusal;
    case DecodeResult::Malformed:
        image.failureDetail = (format == PictureFormat::Png ? "PNG: " : "JPEG: ") + error;
        return BitmapFailure::Undecodable;
    }
    FlipRows(image.rgb, image.width, image.height);
    return resample ? ResizeRgb(image) : BitmapFailure::None;
}

// The whole of Decode (resample false) and Load (true). Everything the load will hold
// at once is decided from the headers, before the first buffer of the picture's size is
// asked for: whether it can be resampled at all, and how (see SCALER_WORKING_BUDGET).
int ReadBitmap(BitmapImage& image, const char* fileName, bool resample) {
    image.Free();
    image.failureError = 0;
    image.failureDetail.clear();
    // Every failure empties the object and names its reason.
    auto fail = [&image](BitmapFailure why) {
        image.Free();
        image.failure = why;
        return 0;
    };
    // A read that stops short: the file ended (truncated), or reading it failed.
    auto readFailed = [&](FILE* stream, BitmapFailure whenShort) {
        if (!ferror(stream)) return fail(whenShort);
        image.failureError = errno;
        return fail(BitmapFailure::Unreadable);
    };
    int64_t fileSize = 0;
    BitmapFailure opened = BitmapFailure::None;
    ScopedFile file(OpenRegularFile(fileName, &fileSize, &opened, &image.failureError));
    if (!file.get()) return fail(opened);

    uint8_t fileHeader[14];
    static_assert(sizeof fileHeader >= PICTURE_SIGNATURE_BYTES, "the signatures are read whole");
    const size_t headerRead = fread(fileHeader, 1, sizeof fileHeader, file.get());
    // A PNG or a JPEG, told by its first bytes, goes to the decoder.
    const PictureFormat format = PictureFormatOf(fileHeader, headerRead);
    if (format == PictureFormat::Png || format == PictureFormat::Jpeg) {
        image.info = BitmapInfoHeader();
        const BitmapFailure why =
            ReadCompressedPicture(image, file.get(), fileSize, format, resample);
        if (why != BitmapFailure::None) return fail(why);
        image.failure = BitmapFailure::None;
        return 1;
    }
    const bool bm = headerRead >= 2 && (fileHeader[0] | (fileHeader[1] << 8)) == BMP_TYPE;
    if (headerRead != sizeof fileHeader)
        return readFailed(file.get(), bm ? BitmapFailure::Truncated : BitmapFailure::NotBitmap);
    if (!bm) return fail(BitmapFailure::NotBitmap);
    // bfSize, the reserved words and bfOffBits are not used: the pixel data
    // is read right after the palette.

    // The info header is read as the 40 bytes it has from Windows 3 on; the later, longer
    // ones begin with the same fields. The OS/2 headers of 12 and 16 bytes lay theirs out
    // otherwise (16-bit sizes; no compression field), so the bytes after them are no
    // header: such a file is refused for what it is.
    image.info = BitmapInfoHeader();
    uint8_t* infoBytes = reinterpret_cast<uint8_t*>(&image.info);
    if (fread(infoBytes, 1, sizeof image.info.biSize, file.get()) != sizeof image.info.biSize)
        return readFailed(file.get(), BitmapFailure::Truncated);
    if (image.info.biSize == OS2_HEADER_SIZE || image.info.biSize == OS2_SHORT_HEADER_SIZE)
        return fail(BitmapFailure::Os2Header);
    const size_t rest = sizeof image.info - sizeof image.info.biSize;
    if (fread(infoBytes + sizeof image.info.biSize, 1, rest, file.get()) != rest)
        return readFailed(file.get(), BitmapFailure::Truncated);
    if (BitmapFailure header = HeaderFailure(image.info); header != BitmapFailure::None)
        return fail(header);
    image.ComputeStride();
    image.ComputePaletteCount();
    const BitmapInfoHeader& info = image.info;
    const bool indexed = info.biBitCount < 16;
    const int64_t paletteBytes = indexed ? int64_t{image.paletteCount} * 4 : 0;
    // A size the system cannot give (-1) leaves nothing available: the file is taken as cut.
    const int64_t available = fileSize - BMP_HEADERS_SIZE;
    // stride and imageSize are 0 when they do not fit 32 bits; a non-zero
    // biSizeImage smaller than the rows would leave rows unread.
    if (image.stride == 0 || image.imageSize == 0) return fail(BitmapFailure::TooLarge);
    if (image.imageSize < int64_t{info.biHeight} * image.stride)
        return fail(BitmapFailure::SizesDisagree);

    // The plan: the picture the load leaves, and what it passes through. A picture with
    // more pixels than the scaler takes is refused for that whatever the file holds.
    const int32_t width = info.biWidth, height = info.biHeight;
    int32_t newWidth = width, newHeight = height;
    if (resample) {
        GLint maxSize = 0;  // 0 without a current context
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (maxSize < 1) return fail(BitmapFailure::NotResampled);
        newWidth = PowerOfTwoSize(width, maxSize);
        newHeight = PowerOfTwoSize(height, maxSize);
    }
    const bool resized = newWidth != width || newHeight != height;
    if (resized && TooLargeToResample(width, height))
        return fail(BitmapFailure::TooLargeToResample);
    if (paletteBytes + image.imageSize > available) return fail(BitmapFailure::Truncated);
    const size_t storedRgbBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    // 24-bit rows without fill bytes are the RGB image already but for the order of each
    // pixel's bytes: the conversion is made in the file's own block, which then becomes rgb's,
    // instead of in a second block as large (a 16384 x 16384 map is 768 MiB).
    const bool inPlace =
        info.biBitCount == 24 && static_cast<size_t>(image.stride) * height == storedRgbBytes;
    const bool fromStored = resized && ScalerWorkingBytes(width, height, newWidth, newHeight,
                                                          !inPlace) > SCALER_WORKING_BUDGET;

    if (indexed && !BitmapBlocks::NewPalette(image, static_cast<size_t>(paletteBytes)))
        return fail(BitmapFailure::NoMemory);
    if (!BitmapBlocks::NewPixels(image, static_cast<size_t>(image.imageSize)))
        return fail(BitmapFailure::NoMemory);
    // Converted in place, the rows become rgb once converted; until then rgb has no block.
    if (!inPlace || fromStored) {
        const size_t rgbBytes =
            fromStored ? static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 3
                       : storedRgbBytes;
        if (!BitmapBlocks::NewRgb(image, ImageBuffer(rgbBytes)))
            return fail(BitmapFailure::NoMemory);
    }

    if (indexed && fread(image.palette, 4, static_cast<size_t>(image.paletteCount), file.get()) !=
                       static_cast<size_t>(image.paletteCount))
        return readFailed(file.get(), BitmapFailure::Truncated);
    if (fread(image.pixels, 1, static_cast<size_t>(image.imageSize), file.get()) !=
        static_cast<size_t>(image.imageSize))
        return readFailed(file.get(), BitmapFailure::Truncated);

    if (fromStored) {
        ResampleStoredRows(image, newWidth, newHeight, image.rgb);
        image.width = newWidth;
        image.height = newHeight;
    } else {
        if (inPlace) {
            // The ends held apart from image, which the byte stores could otherwise change.
            uint8_t* const end = image.pixels + storedRgbBytes;
            for (uint8_t* p = image.pixels; p < end; p += 3) std::swap(p[0], p[2]);
            BitmapBlocks::PixelsBecomeRgb(image);
        } else {
            WithStoredPixels(
                image, [&](const auto& source) { ConvertRows(source, width, height, image.rgb); });
        }
        image.width = width;
        image.height = height;
        if (resized) {
            if (BitmapFailure why = ResizeRgb(image); why != BitmapFailure::None) return fail(why);
        }
    }
    image.failure = BitmapFailure::None;
    return 1;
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

int BitmapImage::Load(const char* fileName) { return ReadBitmap(*this, fileName, true); }

int BitmapImage::Decode(const char* fileName) { return ReadBitmap(*this, fileName, false); }

std::string BitmapImage::DescribeFailure() const {
    switch (failure) {
    case BitmapFailure::None: return "loaded";
    case BitmapFailure::NotFound: return "not found";
    case BitmapFailure::NotRegularFile: return "not a regular file";
    case BitmapFailure::Unreadable:
        return std::string("cannot be read (") + strerror(failureError) + ")";
    case BitmapFailure::NotBitmap: return "not a BMP, PNG or JPEG file";
    case BitmapFailure::Truncated: return "shorter than its headers say";
    case BitmapFailure::NoPixels: return "a width or height of zero or less";
    case BitmapFailure::TopDown: return "rows stored top-down (negative height)";
    case BitmapFailure::UnsupportedDepth:
        return "unsupported depth of " + std::to_string(info.biBitCount) + " bits";
    case BitmapFailure::Compressed: {
        std::string words = "unsupported compression " + std::to_string(info.biCompression);
        if (const char* name = CompressionName(info.biCompression))
            words += std::string(" (") + name + ")";
        // Bit fields are read at 16 and 32 bits: at any other depth the pair is the reason.
        if (info.biCompression == BMP_COMPRESSION_BITFIELDS)
            words += " at " + std::to_string(info.biBitCount) + " bits";
        return words;
    }
    case BitmapFailure::TooManyColours:
        return std::to_string(info.biClrUsed) + " palette entries at " +
               std::to_string(info.biBitCount) + " bits";
    case BitmapFailure::TooLarge: return "too large";
    case BitmapFailure::SizesDisagree: return "pixel data smaller than its rows";
    case BitmapFailure::NoMemory: return "not enough memory";
    case BitmapFailure::NotResampled: return "cannot be resampled to powers of two";
    case BitmapFailure::Undecodable: return "cannot be decoded (" + failureDetail + ")";
    case BitmapFailure::Os2Header:
        return "an OS/2 header of " + std::to_string(info.biSize) + " bytes";
    case BitmapFailure::TooLargeToResample:
        return "too large to resample (" + std::to_string(info.biWidth) + " x " +
               std::to_string(info.biHeight) + " pixels)";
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
    rgbBlock_.Release();
    pixelsBlock_.Release();
    paletteBlock_.Release();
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

int BitmapImage::ResizeToPowerOfTwo() { return ResizeRgb(*this) == BitmapFailure::None; }

ImageBuffer BitmapImage::TakeRgb() {
    ImageBuffer taken;
    if (rgb && rgb == rgbBlock_.Data()) taken = std::move(rgbBlock_);
    rgb = nullptr;
    return taken;
}

void ResampleStoredRows(const BitmapImage& image, int32_t newWidth, int32_t newHeight,
                        uint8_t* out) {
    WithStoredPixels(image, [&](const auto& source) {
        ScaleBox(source, image.info.biWidth, image.info.biHeight, out, newWidth, newHeight);
    });
}

void ResampleRgb(const uint8_t* rgb, int32_t width, int32_t height, int32_t newWidth,
                 int32_t newHeight, uint8_t* out) {
    ScaleBox(RgbPixels{rgb, static_cast<size_t>(width) * 3}, width, height, out, newWidth,
             newHeight);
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
