// pictures.cpp -- a carved stone panel from code: the height of every point
// and its colour, written as the program's two BMP files.
//
// The panel is 4 x 4 square tiles of 128 pixels, the top row one long tablet
// with "RELIEVO" cut into it in V-cut capitals. Every tile has the same
// frame: a joint, a steep bevel up to a drafted margin dressed with chisel
// strokes across it, and a second bevel down to the sunk field that holds the
// tile's motif: rounded studs on a pointed ground, rings round a boss,
// diamond points, or a rosette. The form lives in the heights; the colour
// picture is the stone itself (a tint a tile, mottling, veins, grains, darker
// mortar in the joints) with no shading painted in.
//
// The emboss shift is about two texels of this picture, so the relief a pixel
// shows is half the height's fall over two texels toward the light: the
// carving is cut steep and close (20 to 50 levels a texel over most of the
// surface), with slopes in every direction, so that it answers the light
// wherever it stands on its orbit. Apart from the fine grain nothing is
// finer than about five texels, which still shows where the plane is drawn
// smaller than the picture.
//
// Only integer hashing, arithmetic and sqrt are used (the waves are
// polynomials), so every run on every IEEE machine gives the same bytes.
#include "tests/support/pictures.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace pictures {
namespace {

const int kTiles = 4;                         // tiles along each side
const double kTile = double(kSize) / kTiles;  // 128 pixels
const int kTabletRow = 0;                     // the row of tiles given to the lettering

// The tile frame, in pixels in from the tile's edge, and its heights (0..1).
const double kJointHalf = 1.5;   // the joint's flat bottom, each side of the seam
const double kOuterBevel = 7.0;  // end of the bevel from the joint up to the margin
const double kMarginEnd = 13.0;  // end of the drafted margin
const double kField = 18.0;      // start of the field, after the bevel down to it
const double kJointHeight = 0.04;
const double kMarginHeight = 0.92;
const double kFieldHeight = 0.18;
const double kTabletHeight = 0.80;  // the tablet's ground
const double kStrokePitch = 6.0;    // chisel strokes across the margin
const double kStrokeDepth = 0.30;

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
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
double Smooth(double t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}
double Mix(double a, double b, double t) { return a + (b - a) * t; }
double Frac(double v) { return v - std::floor(v); }
double Length(double x, double y) { return std::sqrt(x * x + y * y); }

// 0.5 + 0.5 cos(2 pi t): 1 at whole t, 0 half way. A polynomial in the
// distance to the nearest whole number, within 1e-7 of the cosine.
double Wave(double t) {
    const double d = t - std::floor(t + 0.5);  // -0.5 .. 0.5
    const double x = 2 * 3.14159265358979323846 * d;
    const double x2 = x * x;
    double c = 1.0, term = 1.0;
    for (int k = 1; k <= 9; ++k) {
        term *= -x2 / double((2 * k - 1) * (2 * k));
        c += term;
    }
    return 0.5 + 0.5 * c;
}

// Value noise on a lattice of `cells` x `cells` that wraps at the picture's
// edges, in [0, 1).
double Noise(double x, double y, int cells, uint32_t seed) {
    const double scale = double(cells) / kSize;
    const double fx = x * scale, fy = y * scale;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
    auto at = [&](int i, int j) {
        return Unit(uint32_t((i % cells + cells) % cells), uint32_t((j % cells + cells) % cells),
                    seed);
    };
    return Mix(Mix(at(ix, iy), at(ix + 1, iy), tx), Mix(at(ix, iy + 1), at(ix + 1, iy + 1), tx),
               ty);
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

// A rounded stud of radius r and height h at distance d from its centre: a
// dome, steep at its foot.
double Stud(double d, double r, double h) {
    const double t = d / r;
    return t < 1 ? h * std::sqrt(1 - t * t) : 0;
}

// ---- the motifs of the fields ------------------------------------------------

// A pointed finish: the stone dressed with a point, a shallow pit in each
// cell of a jittered grid of `pitch` pixels. Depth below 0 at (x, y) of the
// picture, 0 between the pits.
double Pits(double x, double y, double pitch, double depth, uint32_t seed) {
    const int ci = int(std::floor(x / pitch)), cj = int(std::floor(y / pitch));
    double pit = 0;
    for (int j = cj - 1; j <= cj + 1; ++j) {
        for (int i = ci - 1; i <= ci + 1; ++i) {
            const uint32_t ui = uint32_t(i + 4096), uj = uint32_t(j + 4096);
            const double px = (i + 0.2 + 0.6 * Unit(ui, uj, seed)) * pitch;
            const double py = (j + 0.2 + 0.6 * Unit(ui, uj, seed + 1)) * pitch;
            const double r = pitch * (0.45 + 0.2 * Unit(ui, uj, seed + 2));
            const double t = Length(x - px, y - py) / r;
            if (t < 1) pit = std::fmax(pit, (0.6 + 0.4 * Unit(ui, uj, seed + 3)) * (1 - t * t));
        }
    }
    return depth * pit;
}

// A leaf of the rosette along the unit direction (c, s), from `from` to `to`
// pixels out from the centre and `width` across at its widest: a rounded
// blade with a groove down its middle.
double Leaf(double x, double y, double c, double s, double from, double to, double width,
            double h) {
    const double along = x * c + y * s, across = -x * s + y * c;
    const double t = (along - from) / (to - from);
    if (t <= 0 || t >= 1) return 0;
    const double w = width * std::sqrt(4 * t * (1 - t));
    const double q = std::fabs(across) / w;
    if (q >= 1) return 0;
    const double blade = h * std::sqrt(1 - q * q) * (0.55 + 0.45 * std::sqrt(4 * t * (1 - t)));
    const double vein =
        0.16 * Clamp01(1 - std::fabs(across) / 2.2) * Smooth(t * 4) * Smooth((1 - t) * 4);
    return blade - vein;
}

enum Motif { STUDS, RINGS, DIAMONDS, ROSETTE };

// Each row and each column of tiles holds every motif at most once.
Motif MotifOf(int column, int row) {
    static const Motif layout[kTiles][kTiles] = {
        {STUDS, STUDS, STUDS, STUDS},  // the tablet's row: not used
        {STUDS, ROSETTE, DIAMONDS, RINGS},
        {DIAMONDS, RINGS, STUDS, ROSETTE},
        {RINGS, STUDS, ROSETTE, DIAMONDS},
    };
    return layout[row][column];
}

// Height above the field of a motif at (x, y) from the tile's centre; (px,
// py) is the point in the picture, for the pitted ground.
double MotifHeight(Motif motif, double x, double y, double px, double py) {
    switch (motif) {
    case STUDS: {
        // 4 x 4 rounded studs on a pitted ground.
        const double pitch = 23.0;
        const double cx = (std::floor(x / pitch) + 0.5) * pitch;
        const double cy = (std::floor(y / pitch) + 0.5) * pitch;
        return std::fmax(Stud(Length(x - cx, y - cy), 10.0, 0.80), -Pits(px, py, 6.0, 0.16, 50));
    }
    case RINGS: {
        // A boss in the centre and rounded rings round it.
        const double d = Length(x, y);
        if (d < 10) return Stud(d, 10, 0.80);
        return 0.75 * Wave((d - 10) / 8.0 + 0.5) * Smooth((d - 10) / 3.0);
    }
    case DIAMONDS: {
        // Diamond points: pyramids on a grid turned by 45 degrees.
        const double pitch = 12.0;
        const double u = (x + y) * 0.70710678118654752 / pitch;
        const double v = (x - y) * 0.70710678118654752 / pitch;
        const double du = std::fabs(Frac(u + 0.5) - 0.5), dv = std::fabs(Frac(v + 0.5) - 0.5);
        return 0.78 * (1 - 2 * std::fmax(du, dv));
    }
    case ROSETTE: {
        // A boss, eight broad leaves and eight narrow ones between them,
        // a stud in each corner, on a pitted ground.
        const double c45 = 0.70710678118654752, c22 = 0.92387953251128674,
                     s22 = 0.38268343236508977;
        const double broad[8][2] = {{1, 0},  {c45, c45},   {0, 1},  {-c45, c45},
                                    {-1, 0}, {-c45, -c45}, {0, -1}, {c45, -c45}};
        const double narrow[8][2] = {{c22, s22},   {s22, c22},   {-s22, c22}, {-c22, s22},
                                     {-c22, -s22}, {-s22, -c22}, {s22, -c22}, {c22, -s22}};
        const double d = Length(x, y);
        double h = Stud(d, 9.0, 0.80);
        for (int k = 0; k < 8; ++k) {
            h = std::fmax(h, Leaf(x, y, broad[k][0], broad[k][1], 8.0, 45.0, 9.0, 0.75));
            h = std::fmax(h, Leaf(x, y, narrow[k][0], narrow[k][1], 16.0, 42.0, 5.0, 0.60));
        }
        const double corner = Length(std::fabs(x) - 38.0, std::fabs(y) - 38.0);
        h = std::fmax(h, Stud(corner, 7.0, 0.70));
        return h > 0 ? h : -Pits(px, py, 6.0, 0.16, 60);
    }
    }
    return 0;
}

// ---- the lettering ------------------------------------------------------------

// A pen stroke of a capital, in letter units (the capitals stand 1 high, y up
// from the baseline): a stem from the baseline to the cap line at x0 with a
// serif at each end, a straight segment from (x0, y0) to (x1, y1), the right
// half of an ellipse round (x0, y0) with radii x1 and y1 (the bowl of R), or
// the whole ellipse (O).
struct Stroke {
    enum Kind { STEM, SEGMENT, BOWL, RING } kind;
    double x0, y0, x1, y1;  // SEGMENT: ends; BOWL, RING: centre and radii
    double width;           // half width, letter units
};

const double kThick = 0.12, kThin = 0.085, kSerif = 0.05;
const double kSerifHalf = 0.13;  // a stem's serifs reach this far each side

struct Letter {
    char c;
    double advance;
    std::vector<Stroke> strokes;
};

// The capitals of "RELIEVO": stems and bowls thick, arms thin, as a broad pen
// draws them, with serifs at the ends.
// clang-format off
const Letter kLetters[] = {
    {'R', 0.80, {{Stroke::STEM, 0.10, 0, 0, 0, kThick},
                 {Stroke::SEGMENT, 0.10, 1.00, 0.36, 1.00, kThin},
                 {Stroke::SEGMENT, 0.10, 0.50, 0.36, 0.50, kThin},
                 {Stroke::BOWL, 0.36, 0.75, 0.25, 0.25, kThick * 0.9},
                 {Stroke::SEGMENT, 0.34, 0.50, 0.66, 0.00, kThick},
                 {Stroke::SEGMENT, 0.58, 0.00, 0.74, 0.00, kSerif}}},
    {'E', 0.72, {{Stroke::STEM, 0.10, 0, 0, 0, kThick},
                 {Stroke::SEGMENT, 0.10, 1.00, 0.58, 1.00, kThin},
                 {Stroke::SEGMENT, 0.58, 1.00, 0.58, 0.88, kSerif},
                 {Stroke::SEGMENT, 0.10, 0.52, 0.48, 0.52, kThin},
                 {Stroke::SEGMENT, 0.10, 0.00, 0.62, 0.00, kThin},
                 {Stroke::SEGMENT, 0.62, 0.00, 0.62, 0.13, kSerif}}},
    {'L', 0.70, {{Stroke::STEM, 0.10, 0, 0, 0, kThick},
                 {Stroke::SEGMENT, 0.10, 0.00, 0.60, 0.00, kThin},
                 {Stroke::SEGMENT, 0.60, 0.00, 0.60, 0.14, kSerif}}},
    {'I', 0.36, {{Stroke::STEM, 0.13, 0, 0, 0, kThick}}},
    {'V', 0.86, {{Stroke::SEGMENT, 0.04, 1.00, 0.38, 0.00, kThick},
                 {Stroke::SEGMENT, 0.38, 0.00, 0.72, 1.00, kThin},
                 {Stroke::SEGMENT, -0.08, 1.00, 0.16, 1.00, kSerif},
                 {Stroke::SEGMENT, 0.62, 1.00, 0.82, 1.00, kSerif}}},
    {'O', 0.98, {{Stroke::RING, 0.46, 0.50, 0.42, 0.50, kThick}}},
};
// clang-format on

const Letter& LetterOf(char c) {
    for (const Letter& l : kLetters) {
        if (l.c == c) return l;
    }
    return kLetters[0];
}

double SegmentDistance(double px, double py, const Stroke& s) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / length2 : 0;
    t = Clamp01(t);
    return Length(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

// How far inside a stroke a point lies: 1 on its centre line, 0 at its edge
// and outside. Thick and thin parts of the round strokes follow the pen: full
// width at the sides, thin at the top and bottom.
double StrokeCut(double px, double py, const Stroke& s) {
    switch (s.kind) {
    case Stroke::STEM: {
        const Stroke stem = {Stroke::SEGMENT, s.x0, 0.0, s.x0, 1.0, s.width};
        const Stroke foot = {Stroke::SEGMENT, s.x0 - kSerifHalf, 0.0, s.x0 + kSerifHalf, 0.0,
                             kSerif};
        const Stroke head = {Stroke::SEGMENT, s.x0 - kSerifHalf, 1.0, s.x0 + kSerifHalf, 1.0,
                             kSerif};
        return std::fmax(StrokeCut(px, py, stem),
                         std::fmax(StrokeCut(px, py, foot), StrokeCut(px, py, head)));
    }
    case Stroke::SEGMENT: return Clamp01(1 - SegmentDistance(px, py, s) / s.width);
    case Stroke::BOWL:
    case Stroke::RING: {
        if (s.kind == Stroke::BOWL && px < s.x0) return 0;  // the right half only
        const double qx = (px - s.x0) / s.x1, qy = (py - s.y0) / s.y1;
        const double q = std::sqrt(qx * qx + qy * qy);
        if (q == 0) return 0;
        const double radius = std::fabs(qx) / q * s.x1 + std::fabs(qy) / q * s.y1;
        const double side = std::fabs(qx) / q;  // 1 at the sides, 0 top and bottom
        const double width = Mix(kThin, s.width, side * side);
        return Clamp01(1 - std::fabs(q - 1) * radius / width);
    }
    }
    return 0;
}

// Depth of the lettering at (x, y) of the picture (0 outside the letters):
// V-cut strokes, deepest on their centre lines.
double LetteringDepth(double x, double y) {
    static const char kWord[] = "RELIEVO";
    const double cap = 64.0;  // capital height, pixels
    double width = 0;
    for (const char* c = kWord; *c; ++c) width += LetterOf(*c).advance;
    const double tabletTop = kTabletRow * kTile;
    const double baseline = tabletTop + kTile / 2 + cap / 2;
    const double left = kSize / 2 - width * cap / 2;
    const double ux = (x - left) / cap, uy = (baseline - y) / cap;
    if (uy < -0.2 || uy > 1.2) return 0;
    double cut = 0, pen = 0;
    for (const char* c = kWord; *c; ++c) {
        const Letter& l = LetterOf(*c);
        if (ux > pen - 0.2 && ux < pen + l.advance + 0.2) {
            for (const Stroke& s : l.strokes) cut = std::fmax(cut, StrokeCut(ux - pen, uy, s));
        }
        pen += l.advance;
    }
    return 0.78 * cut;
}

// ---- the panel --------------------------------------------------------------

// Where a point lies: its tile (the tablet counts as one tile of four), the
// distance in from that tile's edge, the position along the nearest edge,
// and the position from the tile's centre.
struct Spot {
    uint32_t tile;  // unique per tile, the same across the tiling seam
    bool tablet;
    double inside;  // pixels in from the nearest edge
    double along;   // pixels along that edge
    double cx, cy;  // pixels from the tile's centre
    int column, row;
};

Spot Locate(double x, double y) {
    Spot s;
    s.column = int(x / kTile) % kTiles;
    s.row = int(y / kTile) % kTiles;
    s.tablet = s.row == kTabletRow;
    const double u = x - s.column * kTile, v = y - s.row * kTile;
    // The tablet runs the panel's whole width; its ends meet at the seam.
    const double left = s.tablet ? x : u, width = s.tablet ? double(kSize) : kTile;
    const double ex = std::fmin(left, width - left), ey = std::fmin(v, kTile - v);
    s.inside = std::fmin(ex, ey);
    s.along = ex < ey ? v : left;
    s.cx = u - kTile / 2;
    s.cy = v - kTile / 2;
    s.tile = s.tablet ? 100u : uint32_t(s.row * kTiles + s.column);
    return s;
}

// The frame's height at e pixels in from the edge, `along` pixels along it.
double FrameHeight(double e, double along, uint32_t tile, double field) {
    if (e < kJointHalf) return kJointHeight;
    if (e < kOuterBevel)
        return Mix(kJointHeight, kMarginHeight,
                   Smooth((e - kJointHalf) / (kOuterBevel - kJointHalf)));
    if (e < kMarginEnd) {
        // Chisel strokes across the margin, each of its own depth, fading
        // out toward both ends of the margin.
        const double stroke = std::floor(along / kStrokePitch);
        const double depth = kStrokeDepth * (0.7 + 0.6 * Unit(tile, 31, uint32_t(stroke + 1000)));
        const double ends = Smooth((e - kOuterBevel) / 1.0) * Smooth((kMarginEnd - e) / 1.0);
        return kMarginHeight - depth * (1 - Wave(along / kStrokePitch)) * ends;
    }
    return Mix(kMarginHeight, field, Smooth((e - kMarginEnd) / (kField - kMarginEnd)));
}

// The tablet's ground: raised, with a pointed finish.
double TabletGround(double x, double y) { return kTabletHeight - Pits(x, y, 7.0, 0.14, 70); }

double Height(double x, double y) {
    const Spot s = Locate(x, y);
    double h;
    if (s.inside < kField) {
        h = FrameHeight(s.inside, s.along, s.tile, s.tablet ? kTabletHeight : kFieldHeight);
    } else if (s.tablet) {
        h = TabletGround(x, y) - LetteringDepth(x, y);
    } else {
        h = kFieldHeight + MotifHeight(MotifOf(s.column, s.row), s.cx, s.cy, x, y);
    }
    // The stone's fine grain.
    h += 0.035 * (Fractal(x, y, 128, 2, 7) - 0.5);
    return Clamp01(h);
}

uint8_t Byte(double v) { return uint8_t(Clamp01(v) * 255 + 0.5); }

// Heights are averaged over 3 x 3 points a pixel, so the studs' feet and the
// letters' edges come out smooth.
double PixelHeight(int x, int y) {
    double sum = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) sum += Height(x + (i + 0.5) / 3, y + (j + 0.5) / 3);
    }
    return sum / 9;
}

struct Colour {
    double r, g, b;
};

// The stones the tiles are cut from: limestones from cream to grey.
const Colour kStones[] = {
    {0.80, 0.74, 0.63}, {0.76, 0.72, 0.66}, {0.83, 0.76, 0.62},
    {0.74, 0.70, 0.64}, {0.81, 0.73, 0.64}, {0.78, 0.75, 0.68},
};
const Colour kMortar = {0.52, 0.50, 0.47};

Colour Paint(int x, int y) {
    const Spot s = Locate(x + 0.5, y + 0.5);
    const int stones = int(sizeof kStones / sizeof kStones[0]);
    const Colour stone = kStones[Hash(s.tile, 21) % stones];
    // Broad mottling, a few thin veins, and fine grains of darker and paler
    // stone: the material only, the same at every height.
    const double mottle = 0.94 + 0.12 * Fractal(x, y, 8, 3, 300);
    const double veinNoise = Fractal(x, y, 4, 3, 310 + s.tile);
    const double vein = 1 - 0.06 * Smooth(1 - std::fabs(veinNoise - 0.5) / 0.02);
    const double grain = 0.96 + 0.08 * Noise(x, y, 256, 320);
    const double k = mottle * vein * grain;
    Colour c = {stone.r * k, stone.g * k, stone.b * k};
    if (s.inside < kJointHalf + 1) {
        const double m = 0.96 + 0.08 * Noise(x, y, 128, 330);
        c = {kMortar.r * m, kMortar.g * m, kMortar.b * m};
    }
    return c;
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
            const Colour c = Paint(x, y);
            row[3 * x + 0] = Byte(c.b);
            row[3 * x + 1] = Byte(c.g);
            row[3 * x + 2] = Byte(c.r);
        }
    }
    return file;
}

bmp::File BumpMap() {
    return bmp::GreyFile(kSize, kSize,
                         [](int x, int row) { return Byte(PixelHeight(x, kSize - 1 - row)); });
}

}  // namespace pictures
