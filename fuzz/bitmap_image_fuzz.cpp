// bitmap_image_fuzz.cpp -- fuzz target: BitmapImage::Load on arbitrary bytes.
//
// Each input is written to a memory file and loaded by name, as the program
// loads its pictures, on a headless Mesa context so that the resampling step
// runs for real. Besides the sanitizers' own checks, every result is held to
// the reader's contract: a refused file leaves the object empty, a loaded one
// has power-of-two dimensions and buffers of the sizes its fields give.
#include <sys/mman.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "image/bitmap_image.h"
#include "tools/common/offscreen_gl.h"

namespace {

int memoryFile = -1;
char memoryFilePath[64];
GLint maxTextureSize = 0;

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
}

void CheckLoaded(const BitmapImage& image) {
    Require(IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height),
            "loaded dimensions are not powers of two");
    Require(image.width <= maxTextureSize && image.height <= maxTextureSize,
            "loaded dimensions exceed the maximum texture size");
    Require(image.rgb && image.pixels && image.imageSize > 0 && image.stride > 0,
            "a loaded image lacks a buffer");
    Require((image.palette != nullptr) == (image.info.biBitCount < 16),
            "palette present at the wrong depth");
    Require(int64_t{image.stride} * image.info.biHeight <= image.imageSize,
            "fewer pixel bytes than rows");
    volatile unsigned sum = Touch(image.rgb, size_t(image.width) * image.height * 3);
    sum += Touch(image.pixels, size_t(image.imageSize));
    if (image.palette) sum += Touch(image.palette, size_t(image.paletteCount) * 4);
    (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!offscreen_gl::MakeCurrent()) abort();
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
    BitmapImage image;
    if (image.Load(memoryFilePath)) CheckLoaded(image);
    else CheckEmpty(image);
    // A second load into the same object: loaded or empty, it must come out the same.
    const int32_t width = image.width, height = image.height;
    if (image.Load(memoryFilePath)) {
        CheckLoaded(image);
        Require(image.width == width && image.height == height, "a reload differs");
    } else {
        CheckEmpty(image);
    }
    return 0;
}
