// png_file.h -- a picture written as a PNG file (libpng): the workbench's saved frames.
#pragma once

#include <string>

// Writes width x height RGB pixels, rows packed and bottom-up as glReadPixels gives them, as an
// 8-bit RGB PNG at path. It is written under a name of its own beside path
// (path.<pid>-<n>.part) and given path's name only once whole, so path never names a cut
// picture. The file is made new: a path that names an existing file (or a link) is refused,
// also one made while the picture was written, so nothing is ever overwritten. false with the
// reason in error ("File exists", "Permission denied", libpng's "Write Error", ...) when the
// file cannot be made, written or named; the temporary file is then removed.
bool WritePngFile(const char* path, int width, int height, const unsigned char* rgb,
                  std::string* error);
