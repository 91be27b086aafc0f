// pictures.h -- the program's two pictures, made from code: a carved stone
// panel's height map and the colours of its stone. Deterministic: the same
// bytes on every run, so the committed assets can be checked against a fresh
// run.
#pragma once

#include "tests/support/bmp_writer.h"

namespace pictures {

// Both pictures are kSize x kSize and tile seamlessly. The emboss shift is
// 0.004 of the picture, about two texels at this size.
const int kSize = 512;

// "basetex.bmp": 24 bits, the stone alone: a tint a tile, mottling, veins and
// grains, darker mortar in the joints; no shading painted in.
bmp::File BaseTexture();
// "bump.bmp": 8 bits with a 256-entry grey palette; square tiles with bevelled,
// chisel-dressed frames round sunk fields of rounded studs, rings, diamond
// points and rosettes, and a tablet with "RELIEVO" cut into it.
bmp::File BumpMap();

}  // namespace pictures
