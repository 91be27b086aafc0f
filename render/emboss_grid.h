// emboss_grid.h -- the plane both emboss renderers draw: the grid walker, the
// per-vertex shift toward the light, the vertex emitters the passes share, and
// the closing steps with the light marker.
#pragma once

#include "math/vector3.h"
#include "state/state.h"

// One vertex of the grid: its texture coordinate and its position. A grid of
// n cells a side (10 by default) has n rows (r = 0..n-1), each a triangle strip
// of 2 (n + 1) vertices, two for each column c = 0..n; with the cell's size
// k = 10 / n and u = 1 / n: first (k c - 5, k (r + 1) - 5, 0) at (u c, u (r + 1)),
// then (k c - 5, k r - 5, 0) at (u c, u r). With 10 cells that is
// (c - 5, r - 4, 0) at (0.1 c, 0.1 (r + 1)) and (c - 5, r - 5, 0) at (0.1 c, 0.1 r).
// Every triangle is counter-clockwise seen from +z, so the plane is
// front-facing from above.
struct GridVertex {
    float s, t;
    Vector3 position;
    bool columnStart;  // the first of the two vertices of a column
};

// Vertices of one strip of a grid of `cells` cells a side.
constexpr int GridStripVertices(int cells) { return 2 * (cells + 1); }

// Vertex v (0..2 cells + 1) of strip r (0..cells - 1). Each coordinate is a
// constant of the grid times an integer, never a running sum, so every pass
// and both strips beside an edge put a vertex at the same place. With 10
// cells the constants are 1 and 0.1f exactly.
GridVertex GridVertexAt(int cells, int row, int v);

// The texture-coordinate shift of a vertex toward the light: the light minus
// the vertex, normalised over all three components and scaled by scale. Only
// x and y are used (added to s and t); z is left in the result unused.
Vector3 ShiftTowardLight(const Vector3& vertex, const Vector3& light, float scale);

// The shift with the live shift scale (embossParameters): inline, as the passes ask for it
// at every vertex.
inline Vector3 ShiftTowardLight(const Vector3& vertex, const Vector3& light) {
    return ShiftTowardLight(vertex, light, embossParameters.shiftScale);
}

// The cells a side the passes draw: the live parameter, within its range.
int GridCells();

// Draws the grid of GridCells() cells as one GL_TRIANGLE_STRIP a row, rows
// upward and columns left to right, handing each vertex in strip order to
// emit, which issues it.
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
