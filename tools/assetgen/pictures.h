// pictures.h -- the program's two pictures, made from code: a brick wall's
// colour texture and the matching height map. Deterministic: the same bytes
// on every run, so the committed assets can be checked against a fresh run.
#pragma once

#include "tools/common/bmp_writer.h"

namespace pictures {

const int kSize = 256;  // both pictures are kSize x kSize and tile seamlessly

// "basetex.bmp": 24 bits, bricks of varied colour in pale mortar.
bmp::File BaseTexture();
// "bump.bmp": 8 bits with a 256-entry grey palette; bevelled bricks standing
// out of recessed mortar joints, with a rough face, chipped corners and cracks.
bmp::File BumpMap();

}  // namespace pictures
