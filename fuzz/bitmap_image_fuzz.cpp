// bitmap_image_fuzz.cpp -- fuzz target: BitmapImage::Load on arbitrary bytes, BMP, PNG and
// JPEG alike (the reader tells them by their first bytes).
//
// Each input is written to a memory file and loaded by name, as the program
// loads its pictures, on a headless Mesa context so that the resampling step
// runs for real. Besides the sanitizers' own checks, every result is held to
// the reader's contract: a refused file leaves the object empty and names its
// reason, a loaded one has power-of-two dimensions and buffers of the sizes its
// fields give, and neither holds more at once than it may (see CheckPeak).
//
// Large files from small inputs: where the file header's first reserved word
// (which the reader never looks at) holds "ZZ", the memory file is made as long
// as the header's bfSize says (never shorter than the input, at most 16 MiB),
// the rest zeros that take no memory. A few bytes of headers so describe a
// picture of many megabytes, and the fuzzer reaches the reader's decisions on
// large pictures: the refusals before reading, the resampling straight from the
// stored rows. Inputs without the mark are files as they stand.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <GL/gl.h>

#include "image/bitmap_image.h"
#include "image/picture_read.h"
#include "tests/support/offscreen_gl.h"

// The target is always built with AddressSanitizer, whose allocator reports every
// request and release to these hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);

namespace {

int memoryFile = -1;
char memoryFilePath[64];
GLint maxTextureSize = 0;

const uint16_t LARGE_FILE_MARK = 0x5A5A;  // "ZZ"
// Enough for every way the reader takes, at every depth; a 1-bit picture of this size is
// 134 million pixels, which the instrumented reader takes about 5 s to load.
const size_t LARGEST_FILE = size_t(16) << 20;

// What is held at once: the bytes allocated and not yet released, and the most since
// the last reset.
std::atomic<long long> held{0}, peak{0};

void OnMalloc(const volatile void*, size_t size) {
    const long long now = held += static_cast<long long>(size);
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
void OnFree(const volatile void* block) {
    held -= static_cast<long long>(__sanitizer_get_allocated_size(block));
}

void Require(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "bitmap_image_fuzz: broken contract: %s\n", what);
        abort();
    }
}

bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// Reads every byte of the buffer, so that a buffer shorter than its fields
// claim is reported by the address sanitizer.
unsigned Touch(const uint8_t* data, size_t size) {
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i) sum += data[i];
    return sum;
}

void CheckEmpty(const BitmapImage& image) {
    Require(!image.pixels && !image.palette && !image.rgb, "a refused load holds a buffer");
    Require(image.imageSize == 0 && image.stride == 0 && image.paletteCount == 0 &&
                image.width == 0 && image.height == 0,
            "a refused load leaves a count set");
    const std::string words = image.DescribeFailure();
    Require(image.failure != BitmapFailure::None && !words.empty() && words != "loaded" &&
                words != "unknown failure",
            "a refusal without its reason");
}

// The most a load held at once above what was held before it. A refusal comes before
// any buffer of the picture's size: a mebibyte covers the stream and the palette. A
// load holds the file's pixel data, its palette and the resampled picture, and, where
// the picture went through GLU's scaler, its working copies, which the reader keeps
// within 64 MiB; another mebibyte covers the rest. A PNG or a JPEG (compressed) may hold
// the whole file, the RGB its header declared (given before its data is decoded, also when
// the data then proves damaged) and the decoder's rows besides; a progressive JPEG also holds
// all its coefficients until the last scan, 2 bytes a sample of its MCUs (up to 32 pixels a
// side) for each of up to 3 components.
void CheckPeak(const BitmapImage& image, int loaded, long long before, bool compressed, bool jpeg,
               long long fileSize) {
    const long long mib = 1 << 20;
    const long long most = peak.load() - before;
    if (compressed) {
        const long long width = image.info.biWidth > 0 ? image.info.biWidth : 0;
        const long long height = image.info.biHeight > 0 ? image.info.biHeight : 0;
        const long long declared = 3 * width * height;
        const long long coefficients = jpeg ? 6 * (width + 32) * (height + 32) : 0;
        const long long decoder = 16 * width + 2 * mib + coefficients;
        const long long result = loaded ? 3LL * image.width * image.height + 65 * mib : 0;
        Require(most <= fileSize + declared + decoder + result,
                "a PNG or JPEG held more than its file, its RGB, the decoder's rows and the "
                "result");
        return;
    }
    if (!loaded) {
        Require(most <= mib, "a refusal held more than a mebibyte");
        return;
    }
    const long long result = 3LL * image.width * image.height;
    Require(most <= image.imageSize + 4LL * image.paletteCount + result + 65 * mib,
            "a load held more than its file, its result and the scaler's copies");
}

int CountedLoad(BitmapImage& image, PictureFormat format, long long fileSize) {
    const long long before = held.load();
    peak = before;
    const int loaded = image.Load(memoryFilePath);
    const bool jpeg = format == PictureFormat::Jpeg;
    CheckPeak(image, loaded, before, jpeg || format == PictureFormat::Png, jpeg, fileSize);
    return loaded;
}

void CheckLoaded(const BitmapImage& image, bool compressed) {
    Require(IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height),
            "loaded dimensions are not powers of two");
    Require(image.width <= maxTextureSize && image.height <= maxTextureSize,
            "loaded dimensions exceed the maximum texture size");
    if (compressed) {
        // Decoded into rgb alone: no stored rows, no palette.
        Require(image.rgb && !image.pixels && !image.palette && image.imageSize == 0 &&
                    image.stride == 0,
                "a decoded PNG or JPEG holds more than its RGB");
        volatile unsigned sum = Touch(image.rgb, size_t(image.width) * image.height * 3);
        (void)sum;
        return;
    }
    // 24-bit rows without fill bytes may have been converted in their own block, which then
    // became rgb's: pixels is null only then.
    const bool convertedInTheirOwnBlock =
        image.info.biBitCount == 24 && int64_t{image.stride} == int64_t{image.info.biWidth} * 3;
    Require(image.rgb && (image.pixels || convertedInTheirOwnBlock) && image.imageSize > 0 &&
                image.stride > 0,
            "a loaded image lacks a buffer");
    Require(image.rgb != image.pixels, "rgb and pixels share a buffer");
    Require((image.palette != nullptr) == (image.info.biBitCount < 16),
            "palette present at the wrong depth");
    Require(int64_t{image.stride} * image.info.biHeight <= image.imageSize,
            "fewer pixel bytes than rows");
    volatile unsigned sum = Touch(image.rgb, size_t(image.width) * image.height * 3);
    if (image.pixels) sum += Touch(image.pixels, size_t(image.imageSize));
    if (image.palette) sum += Touch(image.palette, size_t(image.paletteCount) * 4);
    (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!offscreen_gl::MakeCurrent()) abort();
    if (!__sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree)) abort();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    memoryFile = memfd_create("bitmap_image_fuzz", 0);
    if (memoryFile < 0) abort();
    snprintf(memoryFilePath, sizeof memoryFilePath, "/proc/self/fd/%d", memoryFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ftruncate(memoryFile, 0) != 0 ||
        (size && pwrite(memoryFile, data, size, 0) != static_cast<ssize_t>(size))) {
        abort();
    }
    long long fileSize = static_cast<long long>(size);
    if (size >= 8 && (data[6] | (data[7] << 8)) == LARGE_FILE_MARK) {
        size_t length = data[2] | (data[3] << 8) | (data[4] << 16) | (size_t(data[5]) << 24);
        if (length > LARGEST_FILE) length = LARGEST_FILE;
        if (length > size && ftruncate(memoryFile, static_cast<off_t>(length)) != 0) abort();
        if (length > size) fileSize = static_cast<long long>(length);
    }
    const PictureFormat format = PictureFormatOf(data, size);
    const bool compressed = format == PictureFormat::Png || format == PictureFormat::Jpeg;
    BitmapImage image;
    if (CountedLoad(image, format, fileSize)) CheckLoaded(image, compressed);
    else CheckEmpty(image);
    // A second load into the same object: loaded or empty, it must come out the same.
    const int32_t width = image.width, height = image.height;
    if (CountedLoad(image, format, fileSize)) {
        CheckLoaded(image, compressed);
        Require(image.width == width && image.height == height, "a reload differs");
    } else {
        CheckEmpty(image);
    }
    return 0;
}
