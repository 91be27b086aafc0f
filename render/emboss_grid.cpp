// emboss_grid.cpp -- the grid, the shift toward the light and the closing
// steps that both emboss renderers share.
#include "render/emboss_grid.h"

#include "app/state.h"

#include <GL/gl.h>

GridVertex GridVertexAt(int row, int v) {
    const int column = v / 2;
    const int second = v % 2;
    GridVertex vertex;
    vertex.s = 0.1f * static_cast<float>(column);
    vertex.t = 0.1f * static_cast<float>(row + 1 - second);
    vertex.position = Vector3(static_cast<float>(column - 5), static_cast<float>(row - 4 - second),
                              0.0f);
    vertex.columnStart = second == 0;
    return vertex;
}

Vector3 ShiftTowardLight(const Vector3& vertex, const Vector3& light) {
    // The light never lies in the plane (it orbits at z = 2), so the
    // difference is never zero and Normalize needs no guard.
    Vector3 d = Difference(light, vertex);
    d.Normalize();
    d.Scale(0.004f);
    return d;
}

void DrawGrid(GridEmit emit) {
    for (int row = 0; row < GRID_ROWS; ++row) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int v = 0; v < GRID_STRIP_VERTICES; ++v) emit(GridVertexAt(row, v));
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
