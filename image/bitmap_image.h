// bitmap_image.h -- a picture file read into a 24-bit RGB buffer with power-of-two
// dimensions, and its upload as a texture: a BMP by the reader's own code, a PNG or a JPEG
// (told by their first bytes, never by the name) by the build's decoder (image/picture_read.h),
// held to the same limits.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_buffer.h"

// The file's info header as stored (40 bytes, little-endian fields): the format's
// BITMAPINFOHEADER, under a name of its own, since Windows' headers declare theirs.
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40, "BitmapInfoHeader is 40 bytes");

// Why a load failed, for the log: see BitmapImage::failure and DescribeFailure.
enum class BitmapFailure {
    None,            // the last load succeeded (or none was made)
    NotFound,        // no file of that name
    NotRegularFile,  // a folder, a FIFO, a device...
    Unreadable,      // opening or reading it failed (failureError says why)
    NotBitmap,       // it does not start with a file header and "BM"
    Truncated,       // shorter than its headers say (the file header's 14 bytes included)
    Os2Header,       // an info header of 12 or 16 bytes (OS/2), laid out unlike the 40 read
    NoPixels,        // a width or height of zero or less (but a negative height)
    TopDown,         // a negative height: rows stored top-down
    UnsupportedDepth,
    Compressed,
    TooManyColours,  // biClrUsed above what the palette of its depth can index
    TooLarge,        // rows or pixel data beyond 32-bit sizes
    SizesDisagree,   // biSizeImage smaller than its rows
    // It needs resampling and has more pixels than the scaler takes: its 16-bit copy of
    // the picture (6 bytes a pixel) would pass 2 GiB.
    TooLargeToResample,
    NoMemory,
    NotResampled,  // no current context, or the scaler failed
    // A PNG or a JPEG (told by its first bytes) that its decoder could not read:
    // failureDetail holds the format and the decoder's words.
    Undecodable,
};

// Each of the three pointers is null or points at a block of its own that the object owns
// (ImageBuffer), released by Free and by every load; no two share a block. A pointer a caller
// sets itself points into the caller's memory, which stays the caller's: Free forgets it and a
// resampling leaves it as it was.
class BitmapImage {
public:
    // Pixel data as stored in the file, imageSize bytes; null once converted to rgb in its own
    // block (below).
    uint8_t* pixels;
    BitmapInfoHeader info;  // the file's info header, as read
    int32_t imageSize;
    int32_t stride;    // bytes per stored row, a multiple of 4
    uint8_t* palette;  // paletteCount entries of blue, green, red, reserved
    int32_t paletteCount;
    int32_t width;  // of rgb
    int32_t height;
    // width * height * 3 bytes, red-green-blue, rows packed. A 24-bit file whose rows have
    // no fill bytes is converted in pixels' own block, with no second one as large, which then
    // becomes rgb's: pixels is null from then on.
    uint8_t* rgb;
    // Why the last Load, Decode or LoadTexture failed (None after a success), and the
    // system's error number where opening or reading the file failed. Free keeps them.
    BitmapFailure failure;
    int failureError;
    // For Undecodable: "PNG: <the decoder's words>" or "JPEG: <...>". Free keeps it.
    std::string failureDetail;

    BitmapImage();
    ~BitmapImage();
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    // 1 when loaded (and resampled to powers of two); 0 leaves the object empty.
    // Needs a current GL context (the resampling asks for the maximum texture size);
    // without one the load fails. Whether the picture can be used, and what the load
    // will hold, is decided from the headers before any buffer of the picture's size
    // is asked for: a picture that needs resampling and has more pixels than the
    // scaler takes (6 bytes a pixel within 2 GiB) is refused unread, and one whose
    // conversion at its stored size and the scaler's copies would take more than
    // 64 MiB is resampled straight from its stored rows into the result (the same
    // bytes), so that the load holds little more than the file's pixel data and the
    // resampled picture.
    int Load(const char* fileName);
    // Load without its last step: reads and converts the file into rgb at the
    // stored size. Needs no GL context. 1 on success; 0 leaves the object empty.
    // BMP files of 1, 4, 8, 16, 24 and 32 bits, uncompressed and bottom-up, are read;
    // anything else, and any file shorter than its headers say, is refused. PNG and JPEG
    // files are decoded into the same RGB rows, bottom row first (pixels and palette stay
    // null); their size, from their header, is held to a BMP's limits before rgb is asked
    // for (the RGB within 32 bits; in Load, the resampling's), and a file the decoder cannot
    // read is refused.
    int Decode(const char* fileName);
    // The reason of failure in words, for a log line: "not found", "not a BMP, PNG or JPEG file",
    // "unsupported depth of 2 bits", ...
    std::string DescribeFailure() const;
    void ComputeStride();
    void ComputePaletteCount();
    void Free();

    // 1 when width and height are (now) powers of two within the maximum
    // texture size; 0 (object unchanged) when there is no current context, the
    // picture has more pixels than the scaler takes, the new buffer cannot be
    // allocated or the scaler fails. Large pictures are resampled as Load does.
    int ResizeToPowerOfTwo();
    // Loads the file and makes it the image of texture textureName; 0 (and no
    // GL call at all) when the load fails.
    int LoadTexture(const char* fileName, unsigned int textureName);

    // rgb's block, now the caller's, with no byte copied (empty when rgb points at a caller's
    // own bytes, or is null); rgb is null afterwards, width, height and pixels stay.
    ImageBuffer TakeRgb();

private:
    friend struct BitmapBlocks;  // the reading and the resampling, which give out the blocks
    ImageBuffer pixelsBlock_, paletteBlock_, rgbBlock_;
};

// The power of two that a dimension of `size` pixels is resampled to: the
// nearer of the two around min(size, maxSize), ties to the smaller, never above
// maxSize. Both arguments at least 1; 0 otherwise.
int32_t PowerOfTwoSize(int32_t size, int32_t maxSize);
