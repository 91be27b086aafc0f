// emboss_grid.h -- the plane both emboss renderers draw: the grid walker, the
// per-vertex shift toward the light, the vertex emitters the passes share, and
// the closing steps with the light marker.
#pragma once

#include "math/vector3.h"

// One vertex of the grid: its texture coordinate and its position. The grid
// has 10 rows (r = 0..9), each a triangle strip of 22 vertices, two for each
// column c = 0..10: first (c - 5, r - 4, 0) at (0.1 c, 0.1 (r + 1)), then
// (c - 5, r - 5, 0) at (0.1 c, 0.1 r). Every triangle is counter-clockwise
// seen from +z, so the plane is front-facing from above.
struct GridVertex {
    float s, t;
    Vector3 position;
    bool columnStart;  // the first of the two vertices of a column
};

constexpr int GRID_ROWS = 10;
constexpr int GRID_COLUMNS = 10;  // cells; 11 vertex columns
constexpr int GRID_STRIP_VERTICES = 2 * (GRID_COLUMNS + 1);

// Vertex v (0..21) of strip r (0..9). Each coordinate is 0.1f times an
// integer, never a running sum, so every pass puts a vertex at the same place.
GridVertex GridVertexAt(int row, int v);

// The texture-coordinate shift of a vertex toward the light: the light minus
// the vertex, normalised over all three components and scaled by 0.004. Only
// x and y are used (added to s and t); z is left in the result unused.
Vector3 ShiftTowardLight(const Vector3& vertex, const Vector3& light);

// Draws the grid as one GL_TRIANGLE_STRIP a row, rows upward and columns left
// to right, handing each vertex in strip order to emit, which issues it.
typedef void (*GridEmit)(const GridVertex& vertex);
void DrawGrid(GridEmit emit);

// Emitters shared by the passes.
void EmitPlainVertex(const GridVertex& vertex);  // glTexCoord2f, glVertex3fv
// The base pass: glNormal3f (0, 0, 1) before the two vertices of a column.
void EmitLitVertex(const GridVertex& vertex);

// The renderers' common end: blending and texturing off, depth function back
// to GL_LESS, the yellow light marker (a point of size 5 at lightPosition,
// lighting off), then lighting on and the current colour white.
void FinishEmbossAndMarkLight();
