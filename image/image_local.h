// image_local.h -- what the image/*.cpp files share.
#pragma once

#include <cstdint>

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
