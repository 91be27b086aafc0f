// image_local.h -- what the image/*.cpp files share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class BitmapImage;

// Binds textureName and gives it the fixed texture parameters (repeat, linear
// filters, no mipmaps), the environment mode envMode of the active unit, and
// the width x height RGB image (rows packed, unpack alignment 1).
void UploadRgbTexture(unsigned int textureName, int envMode, int32_t width, int32_t height,
                      const uint8_t* data);

// The scaler's resampling (gluScaleImage of GL_RGB, GL_UNSIGNED_BYTE pixels) made without
// it, byte for byte: from the stored rows of a file as read (image's pixels, palette and
// info; its depth one of the six), or from width x height packed RGB pixels, into out,
// newWidth x newHeight packed RGB pixels. Load and ResizeToPowerOfTwo resample this way the
// pictures too large for the scaler's working copies. Needs no GL context.
void ResampleStoredRows(const BitmapImage& image, int32_t newWidth, int32_t newHeight,
                        uint8_t* out);
void ResampleRgb(const uint8_t* rgb, int32_t width, int32_t height, int32_t newWidth,
                 int32_t newHeight, uint8_t* out);

// width x height RGB pixels, rows packed and bottom-up, as an 8-bit RGB PNG into the open
// stream; false with the reason ("Write Error" when the stream takes no more, "out of
// memory"). The encoder is the build's: png_write_libpng.cpp on Linux, png_write_stb.cpp on
// Windows.
bool WritePngPixels(std::FILE* file, int width, int height, const unsigned char* rgb,
                    std::string* error);
