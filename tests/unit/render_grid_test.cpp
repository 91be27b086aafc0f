// render_grid_test.cpp -- the emboss grid and the per-vertex shift toward the
// light, as pure values.
#include <gtest/gtest.h>

#include <cmath>

#include "render/emboss_grid.h"

namespace {

struct ShiftCase {
    const char* name;
    Vector3 vertex;
    Vector3 light;
    float dx, dy;
};
void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.name; }

class ShiftTowardLightTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftTowardLightTest, PointsToTheLightScaledByTheUnitVectorsHorizontalPart) {
    const ShiftCase& c = GetParam();
    const Vector3 d = ShiftTowardLight(c.vertex, c.light);
    // A float normalisation and scale of values near 1: well under 1e-8 off.
    EXPECT_NEAR(d.x, c.dx, 1e-8f);
    EXPECT_NEAR(d.y, c.dy, 1e-8f);
}

const ShiftCase shiftCases[] = {
    // (9, 0, 2) / sqrt(85) * 0.004: the whole three-component length.
    {"FarFromTheLight", Vector3(-5, 0, 0), Vector3(4, 0, 2), 0.004f * 9.0f / std::sqrt(85.0f), 0},
    {"StraightBelowTheLight", Vector3(4, 0, 0), Vector3(4, 0, 2), 0, 0},
    // (0, -3, 2) / sqrt(13) * 0.004.
    {"TowardMinusY", Vector3(0, 3, 0), Vector3(0, 0, 2), 0, -0.012f / std::sqrt(13.0f)},
};
INSTANTIATE_TEST_SUITE_P(Shifts, ShiftTowardLightTest, ::testing::ValuesIn(shiftCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmbossGrid, StripsCoverThePlaneOnceWithFrontFacingTriangles) {
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int v = 0; v < GRID_STRIP_VERTICES; ++v) {
            const GridVertex g = GridVertexAt(row, v);
            const int column = v / 2;
            // Positions are small integers, exact; texture coordinates are
            // 0.1f times an integer, exactly as every pass computes them.
            EXPECT_EQ(g.position.x, static_cast<float>(column - 5));
            EXPECT_EQ(g.position.y, static_cast<float>(v % 2 ? row - 5 : row - 4));
            EXPECT_EQ(g.position.z, 0.0f);
            EXPECT_EQ(g.s, 0.1f * static_cast<float>(column));
            EXPECT_EQ(g.t, 0.1f * static_cast<float>(v % 2 ? row : row + 1));
            EXPECT_EQ(g.columnStart, v % 2 == 0);
        }
        // A strip's triangle k is (k, k+1, k+2), its winding alternating; the
        // signed area of each, in strip order, must be positive (seen from +z).
        for (int k = 0; k + 2 < GRID_STRIP_VERTICES; ++k) {
            Vector3 a = GridVertexAt(row, k).position;
            Vector3 b = GridVertexAt(row, k + 1).position;
            Vector3 c = GridVertexAt(row, k + 2).position;
            if (k % 2) std::swap(a, b);
            EXPECT_GT(Cross(Difference(b, a), Difference(c, a)).z, 0.0f) << row << " " << k;
        }
    }
    const GridVertex first = GridVertexAt(0, 1);
    const GridVertex last = GridVertexAt(GRID_ROWS - 1, GRID_STRIP_VERTICES - 2);
    EXPECT_EQ(first.position.x, -5.0f);
    EXPECT_EQ(first.position.y, -5.0f);
    EXPECT_EQ(last.position.x, 5.0f);
    EXPECT_EQ(last.position.y, 5.0f);
    EXPECT_EQ(last.s, 1.0f);
    EXPECT_EQ(last.t, 1.0f);
}

}  // namespace
