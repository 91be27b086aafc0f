// pictures.cpp -- a brick wall from code: the height of every point and its
// colour, written as the program's two BMP files.
//
// The wall is 8 courses of 4 bricks (64 x 32 pixels each, every other course
// offset by half a brick) with 5-pixel mortar joints, so the picture tiles.
// Heights: the mortar lies low and sandy, each brick face stands high with a
// rounded bevel down to the joint, a slight tilt of its own, a rough surface
// and a chipped corner or two. Colours follow the same layout, so the relief
// and the colour texture agree pixel for pixel.
//
// Only integer hashing, arithmetic and sqrt are used, so every run on every
// IEEE machine gives the same bytes.
#include "tools/assetgen/pictures.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace pictures {
namespace {

const int kCourses = 8;
const int kBricksPerCourse = 4;
const double kBrickWidth = double(kSize) / kBricksPerCourse;  // 64
const double kBrickHeight = double(kSize) / kCourses;         // 32
const double kJointHalf = 2.5;     // half the mortar joint, pixels
const double kCornerRadius = 3.5;  // of the brick face's outline
const double kBevel = 6.0;         // width of the slope from face to joint
const double kMortarHeight = 0.18;
const double kFaceHeight = 0.80;

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A hash as a number in [0, 1).
double Unit(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    return (Hash(a, b, c) >> 8) * (1.0 / 16777216.0);
}

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double Smooth(double t) { return t * t * (3 - 2 * t); }
double Mix(double a, double b, double t) { return a + (b - a) * t; }

// Value noise on a lattice of `cells` x `cells` that wraps at the picture's
// edges, in [0, 1).
double Noise(double x, double y, int cells, uint32_t seed) {
    const double scale = double(cells) / kSize;
    const double fx = x * scale, fy = y * scale;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
    auto at = [&](int i, int j) {
        return Unit(uint32_t((i % cells + cells) % cells), uint32_t((j % cells + cells) % cells), seed);
    };
    return Mix(Mix(at(ix, iy), at(ix + 1, iy), tx), Mix(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
}

// Several octaves from `cells` up, each of half the weight; about [0, 1).
double Fractal(double x, double y, int cells, int octaves, uint32_t seed) {
    double sum = 0, weight = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * Noise(x, y, cells << o, seed + uint32_t(o));
        total += weight;
        weight *= 0.5;
    }
    return sum / total;
}

// Where a pixel lies in the wall.
struct Spot {
    uint32_t brick;  // unique per brick, the same across the tiling seam
    double u, v;     // position within the brick's cell, pixels
    double inside;   // signed distance into the brick face (negative in mortar)
};

Spot Locate(int x, int y) {
    const double py = y + 0.5;
    const int course = int(py / kBrickHeight);
    const double shift = (course % 2) * kBrickWidth / 2;
    double px = x + 0.5 + shift;
    if (px >= kSize) px -= kSize;
    const int column = int(px / kBrickWidth);
    Spot s;
    s.brick = uint32_t(course * kBricksPerCourse + column);
    s.u = px - column * kBrickWidth;
    s.v = py - course * kBrickHeight;
    // Distance to the joint's edge on each axis, then a rounded-rectangle outline.
    const double ax = std::fmin(s.u, kBrickWidth - s.u) - kJointHalf;
    const double ay = std::fmin(s.v, kBrickHeight - s.v) - kJointHalf;
    const double qx = kCornerRadius - ax, qy = kCornerRadius - ay;
    s.inside = (qx > 0 && qy > 0) ? kCornerRadius - std::sqrt(qx * qx + qy * qy) : std::fmin(ax, ay);
    return s;
}

// A chip: a shallow scoop out of a brick's edge.
struct Chip {
    double u, v, radius, depth;
};

std::vector<Chip> ChipsOf(uint32_t brick) {
    std::vector<Chip> chips;
    const int count = int(Unit(brick, 11) * 3);  // 0, 1 or 2
    for (int i = 0; i < count; ++i) {
        Chip c;
        // On the face's outline near one of the four corners, so that it bites the edge.
        const int corner = int(Unit(brick, 12, uint32_t(i)) * 4);
        const double along = Unit(brick, 13, uint32_t(i)) * 12;
        c.u = (corner & 1) ? kBrickWidth - kJointHalf - along : kJointHalf + along;
        c.v = (corner & 2) ? kBrickHeight - kJointHalf - 1 : kJointHalf + 1;
        c.radius = 3.5 + Unit(brick, 15, uint32_t(i)) * 3.5;
        c.depth = 0.25 + Unit(brick, 16, uint32_t(i)) * 0.2;
        chips.push_back(c);
    }
    return chips;
}

// Height in [0, 1] and how much of the pixel is brick (0 mortar, 1 face).
struct Point {
    double height;
    double brick;
    uint32_t id;
    double chipped;  // 0 .. 1, how deep inside a chip
};

Point Sample(int x, int y) {
    const Spot s = Locate(x, y);
    Point p;
    p.id = s.brick;
    const double sandy = Fractal(x, y, 32, 3, 7) - 0.5;
    const double mortar = kMortarHeight + 0.10 * sandy;
    // Each brick sits a little proud or sunk and leans a little.
    const double proud = (Unit(s.brick, 1) - 0.5) * 0.08;
    const double leanU = (Unit(s.brick, 2) - 0.5) * 0.0016;
    const double leanV = (Unit(s.brick, 3) - 0.5) * 0.0030;
    const double rough = Fractal(x, y, 16, 4, 100) - 0.5;
    const double pits = Fractal(x, y, 128, 1, 200);
    double face = kFaceHeight + proud + leanU * (s.u - kBrickWidth / 2) +
                  leanV * (s.v - kBrickHeight / 2) + 0.14 * rough;
    if (pits > 0.86) face -= (pits - 0.86) * 0.9;  // small pores in the fired clay
    p.brick = Smooth(Clamp01(s.inside / kBevel));
    p.height = Mix(mortar, face, p.brick);
    p.chipped = 0;
    for (const Chip& c : ChipsOf(s.brick)) {
        const double du = s.u - c.u, dv = s.v - c.v;
        const double t = 1 - (du * du + dv * dv) / (c.radius * c.radius);
        if (t > 0 && p.brick > 0) {
            const double scoop = c.depth * Smooth(Clamp01(t * 1.6)) * p.brick;
            p.height = std::fmax(mortar, p.height - scoop);
            p.chipped = std::fmax(p.chipped, Clamp01(t * 1.6));
        }
    }
    p.height = Clamp01(p.height);
    return p;
}

uint8_t Byte(double v) { return uint8_t(Clamp01(v) * 255 + 0.5); }

struct Colour {
    double r, g, b;
};

// The clay colours bricks are fired in, dark to light.
const Colour kClays[] = {
    {0.46, 0.19, 0.13}, {0.58, 0.25, 0.16}, {0.66, 0.33, 0.20},
    {0.72, 0.42, 0.26}, {0.62, 0.30, 0.22}, {0.52, 0.22, 0.18},
};
const Colour kMortar = {0.70, 0.67, 0.61};

Colour Paint(int x, int y, const Point& p) {
    const uint32_t id = p.id;
    const int clays = int(sizeof kClays / sizeof kClays[0]);
    const Colour a = kClays[Hash(id, 21) % clays];
    const Colour b = kClays[Hash(id, 22) % clays];
    const double blend = Fractal(x, y, 8, 2, 300 + id);  // patchy firing within a brick
    const double light = 0.86 + 0.26 * Unit(id, 23);
    const double grain = 0.82 + 0.36 * Fractal(x, y, 64, 3, 400);
    const double soot = Unit(id, 24) < 0.15 ? 0.65 : 1.0;  // now and then a burnt brick
    Colour clay = {Mix(a.r, b.r, blend), Mix(a.g, b.g, blend), Mix(a.b, b.b, blend)};
    const double k = light * grain * soot;
    clay = {clay.r * k, clay.g * k, clay.b * k};
    // A chip shows the paler clay beneath the fired skin.
    clay = {Mix(clay.r, 0.78, p.chipped * 0.45), Mix(clay.g, 0.55, p.chipped * 0.45),
            Mix(clay.b, 0.42, p.chipped * 0.45)};

    const double sand = 0.90 + 0.20 * Fractal(x, y, 32, 3, 500);
    const Colour mortar = {kMortar.r * sand, kMortar.g * sand, kMortar.b * sand * 0.98};
    // Dirt collects where the bevel meets the joint.
    const double dirt = 1 - 0.25 * p.brick * (1 - p.brick) * 4;
    return {Mix(mortar.r, clay.r, p.brick) * dirt, Mix(mortar.g, clay.g, p.brick) * dirt,
            Mix(mortar.b, clay.b, p.brick) * dirt};
}

}  // namespace

// Rows are stored bottom-up: stored row k is picture row kSize - 1 - k.
bmp::File BaseTexture() {
    bmp::File file;
    file.info = bmp::InfoHeader(kSize, kSize, 24);
    const int32_t stride = bmp::RowStride(kSize, 24);
    file.pixels.assign(size_t(stride) * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
        uint8_t* row = file.pixels.data() + size_t(kSize - 1 - y) * stride;
        for (int x = 0; x < kSize; ++x) {
            const Colour c = Paint(x, y, Sample(x, y));
            row[3 * x + 0] = Byte(c.b);
            row[3 * x + 1] = Byte(c.g);
            row[3 * x + 2] = Byte(c.r);
        }
    }
    return file;
}

bmp::File BumpMap() {
    bmp::File file;
    file.info = bmp::InfoHeader(kSize, kSize, 8);
    file.palette = bmp::GreyPalette(256);
    const int32_t stride = bmp::RowStride(kSize, 8);
    file.pixels.assign(size_t(stride) * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
        uint8_t* row = file.pixels.data() + size_t(kSize - 1 - y) * stride;
        for (int x = 0; x < kSize; ++x) row[x] = Byte(Sample(x, y).height);
    }
    return file;
}

}  // namespace pictures
