// png_file.h -- a picture written as a PNG file (libpng): the workbench's saved frames.
#pragma once

#include <string>

// Writes width x height RGB pixels, rows packed and bottom-up as glReadPixels gives them, as an
// 8-bit RGB PNG at path. The file is made new: a path that names an existing file (or a link)
// is refused, so nothing is ever overwritten. false with the reason in error ("File exists",
// "Permission denied", ...) when the file cannot be made or written; a half-written file is
// removed.
bool WritePngFile(const char* path, int width, int height, const unsigned char* rgb,
                  std::string* error);
