// image_local.h -- what the image/*.cpp files share.
#pragma once

#include <cstdint>

// Binds textureName and gives it the fixed texture parameters (repeat, linear
// filters, no mipmaps), the environment mode envMode of the active unit, and
// the width x height RGB image (rows packed, unpack alignment 1).
void UploadRgbTexture(unsigned int textureName, int envMode, int32_t width, int32_t height,
                      const uint8_t* data);
