// emboss_grid.cpp -- the grid, the shift toward the light and the closing
// steps that both emboss renderers share.
#include "render/emboss_grid.h"

#include <GL/gl.h>

#include "state/state.h"

GridVertex GridVertexAt(int cells, int row, int v) {
    const int column = v / 2;
    const int second = v % 2;
    // The plane is 10 units a side and carries the textures once.
    const float cell = 10.0f / static_cast<float>(cells);
    const float texel = 1.0f / static_cast<float>(cells);
    GridVertex vertex;
    vertex.s = texel * static_cast<float>(column);
    vertex.t = texel * static_cast<float>(row + 1 - second);
    vertex.position = Vector3(cell * static_cast<float>(column) - 5.0f,
                              cell * static_cast<float>(row + 1 - second) - 5.0f, 0.0f);
    vertex.columnStart = second == 0;
    return vertex;
}

Vector3 ShiftTowardLight(const Vector3& vertex, const Vector3& light, float scale) {
    // The light never lies in the plane (its orbit's height is above 0), so
    // the difference is never zero and Normalize needs no guard.
    Vector3 d = Difference(light, vertex);
    d.Normalize();
    d.Scale(scale);
    return d;
}

int GridCells() {
    const int cells = embossParameters.gridCells;
    const IntRange& range = GRID_CELLS_RANGE;
    return cells < range.minimum ? range.minimum : cells > range.maximum ? range.maximum : cells;
}

void DrawGrid(GridEmit emit) {
    const int cells = GridCells();
    const int vertices = GridStripVertices(cells);
    for (int row = 0; row < cells; ++row) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int v = 0; v < vertices; ++v) emit(GridVertexAt(cells, row, v));
        glEnd();
    }
}

void EmitPlainVertex(const GridVertex& vertex) {
    glTexCoord2f(vertex.s, vertex.t);
    glVertex3fv(&vertex.position.x);
}

void EmitLitVertex(const GridVertex& vertex) {
    if (vertex.columnStart) glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(vertex.s, vertex.t);
    glVertex3fv(&vertex.position.x);
}

void FinishEmbossAndMarkLight() {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LESS);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 0.0f);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    glVertex3fv(&lightPosition.x);
    glEnd();
    glEnable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
}
