// render_grid_test.cpp -- the emboss grid at every size and the per-vertex shift
// toward the light at the live scale, as pure values.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "render/emboss_grid.h"
#include "render/parameters.h"
#include "state/testing.h"

namespace {

struct ShiftCase {
    const char* name;
    Vector3 vertex;
    Vector3 light;
    float dx, dy;
};
void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.name; }

class ShiftTowardLightTest : public ::testing::TestWithParam<ShiftCase> {
protected:
    void SetUp() override { state_testing::ResetAppState(); }
    void TearDown() override { state_testing::ResetAppState(); }
};

TEST_P(ShiftTowardLightTest, PointsToTheLightScaledByTheUnitVectorsHorizontalPart) {
    const ShiftCase& c = GetParam();
    const Vector3 d = ShiftTowardLight(c.vertex, c.light);
    // A float normalisation and scale of values near 1: well under 1e-8 off.
    EXPECT_NEAR(d.x, c.dx, 1e-8f);
    EXPECT_NEAR(d.y, c.dy, 1e-8f);

    // The live scale: five times as long at 0.02, none at 0.
    embossParameters.shiftScale = 0.02f;
    const Vector3 longer = ShiftTowardLight(c.vertex, c.light);
    EXPECT_NEAR(longer.x, 5.0f * c.dx, 5e-8f);
    EXPECT_NEAR(longer.y, 5.0f * c.dy, 5e-8f);
    embossParameters.shiftScale = 0.0f;
    const Vector3 none = ShiftTowardLight(c.vertex, c.light);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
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

// The demo's own grid: positions are small integers and texture coordinates
// 0.1f times an integer, exactly as the three-pass description computes them.
TEST(EmbossGrid, TenCellsAreTheIntegerGrid) {
    EXPECT_EQ(EMBOSS_DEFAULTS.gridCells, 10);
    EXPECT_EQ(GridStripVertices(10), 22);
    for (int row = 0; row < 10; ++row) {
        for (int v = 0; v < 22; ++v) {
            const GridVertex g = GridVertexAt(10, row, v);
            const int column = v / 2;
            EXPECT_EQ(g.position.x, static_cast<float>(column - 5));
            EXPECT_EQ(g.position.y, static_cast<float>(v % 2 ? row - 5 : row - 4));
            EXPECT_EQ(g.position.z, 0.0f);
            EXPECT_EQ(g.s, 0.1f * static_cast<float>(column));
            EXPECT_EQ(g.t, 0.1f * static_cast<float>(v % 2 ? row : row + 1));
            EXPECT_EQ(g.columnStart, v % 2 == 0);
        }
    }
}

class GridOfCells : public ::testing::TestWithParam<int> {};

// Any size covers the plane from (-5, -5) to (5, 5) once with the textures once,
// front-facing, and neighbouring strips share their edge's vertices exactly.
TEST_P(GridOfCells, StripsCoverThePlaneOnceWithFrontFacingTriangles) {
    const int cells = GetParam();
    const int vertices = GridStripVertices(cells);
    const float cell = 10.0f / cells;
    for (int row = 0; row < cells; ++row) {
        for (int v = 0; v < vertices; ++v) {
            const GridVertex g = GridVertexAt(cells, row, v);
            const int column = v / 2;
            const int up = v % 2 ? row : row + 1;
            // One product and one sum of values up to 10: a few float ulps.
            EXPECT_NEAR(g.position.x, column * cell - 5.0f, 2e-6f);
            EXPECT_NEAR(g.position.y, up * cell - 5.0f, 2e-6f);
            EXPECT_NEAR(g.s, static_cast<float>(column) / cells, 2e-7f);
            EXPECT_NEAR(g.t, static_cast<float>(up) / cells, 2e-7f);
            EXPECT_EQ(g.columnStart, v % 2 == 0);
            // The strip below has this strip's lower edge as its upper edge.
            if (row > 0 && v % 2 == 1) {
                const GridVertex below = GridVertexAt(cells, row - 1, v - 1);
                EXPECT_EQ(below.position.x, g.position.x);
                EXPECT_EQ(below.position.y, g.position.y);
                EXPECT_EQ(below.s, g.s);
                EXPECT_EQ(below.t, g.t);
            }
        }
        // A strip's triangle k is (k, k+1, k+2), its winding alternating; the
        // signed area of each, in strip order, must be positive (seen from +z).
        for (int k = 0; k + 2 < vertices; ++k) {
            Vector3 a = GridVertexAt(cells, row, k).position;
            Vector3 b = GridVertexAt(cells, row, k + 1).position;
            Vector3 c = GridVertexAt(cells, row, k + 2).position;
            if (k % 2) std::swap(a, b);
            EXPECT_GT(Cross(Difference(b, a), Difference(c, a)).z, 0.0f) << row << " " << k;
        }
    }
    const GridVertex first = GridVertexAt(cells, 0, 1);
    const GridVertex last = GridVertexAt(cells, cells - 1, vertices - 2);
    EXPECT_EQ(first.position.x, -5.0f);
    EXPECT_EQ(first.position.y, -5.0f);
    EXPECT_EQ(first.s, 0.0f);
    EXPECT_EQ(first.t, 0.0f);
    EXPECT_NEAR(last.position.x, 5.0f, 2e-6f);
    EXPECT_NEAR(last.position.y, 5.0f, 2e-6f);
    EXPECT_NEAR(last.s, 1.0f, 2e-7f);
    EXPECT_NEAR(last.t, 1.0f, 2e-7f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GridOfCells, ::testing::Values(1, 3, 7, 10, 64),
                         [](const auto& info) { return std::to_string(info.param) + "Cells"; });

// The grid the passes draw follows the live parameter, kept within 1..64.
TEST(EmbossGrid, DrawnCellsFollowTheParameterWithinItsRange) {
    const int cases[][2] = {{10, 10}, {1, 1}, {64, 64}, {0, 1}, {-3, 1}, {65, 64}, {33, 33}};
    for (const auto& c : cases) {
        embossParameters.gridCells = c[0];
        EXPECT_EQ(GridCells(), c[1]) << c[0];
    }
    ResetEmbossParameters();  // the panel's Defaults: the demo's grid again
    EXPECT_EQ(GridCells(), 10);
}

}  // namespace
