// view_display.cpp -- the view frame as OpenGL drawing: the eye's matrix
// loaded for the frame, or the overview from a fixed observer showing a model
// of the camera at the eye's pose and a marker on the remembered target.
#include <GL/gl.h>
#include <GL/glu.h>

#include "view/view_frame.h"

// What the overview's drawing changes and glPopAttrib gives back: enables,
// lighting and material, line width, point size, current colour.
static const GLbitfield OVERVIEW_ATTRIBS =
    GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT;
static_assert(OVERVIEW_ATTRIBS == 0x2047, "the overview's attribute mask");

// Leaves the modelview matrix through which the rest of the frame is drawn:
// the eye's view, or in overview mode the fixed observer at (5, 5, 5) looking
// at the origin. Everything else the overview changes is restored.
void ViewFrame::Apply() {
    if (!(flags & VF_OVERVIEW)) {
        glLoadMatrixf(matrix.m);
        return;
    }

    glLoadIdentity();
    gluLookAt(5.0, 5.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glPushAttrib(OVERVIEW_ATTRIBS);

    glPushMatrix();
    Matrix4 eyeToWorld = matrix;
    eyeToWorld.InvertRigid();
    glMultMatrixf(eyeToWorld.m);  // the model in the eye's own coordinates
    DrawCameraModel();
    glPopMatrix();

    DrawTargetMarker();  // in world coordinates
    glPopAttrib();
}

// The camera in its own coordinates (x right, y up, looking along -z): axis
// lines shading from dim at their negative end, a lens cone whose wide end
// faces the view direction, and a lit grey box. Leaves lighting enabled.
void ViewFrame::DrawCameraModel() {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glLineWidth(2.0f);

    glBegin(GL_LINES);
    glColor3f(0.4f, 0.0f, 0.0f);
    glVertex3f(-0.7f, 0.0f, 0.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(0.7f, 0.0f, 0.0f);
    glColor3f(0.0f, 0.4f, 0.0f);
    glVertex3f(0.0f, -0.7f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 0.7f, 0.0f);
    glColor3f(0.0f, 0.0f, 0.4f);
    glVertex3f(0.0f, 0.0f, -0.7f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.7f);
    glEnd();

    glColor3f(0.1f, 0.1f, 0.1f);
    glEnable(GL_LIGHTING);
    static const GLfloat CAMERA_GREY[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, CAMERA_GREY);

    // The lens: an open cone along +z from z = -0.6 (radius 0.2) to z = -0.2
    // (radius 0.1), its rear inside the body. Without a quadric object (out
    // of memory) the model is drawn without it.
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -0.6f);
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluCylinder(quadric, 0.2, 0.1, 0.4, 15, 1);
        gluDeleteQuadric(quadric);
    }
    glPopMatrix();

    // The body: each face counter-clockwise as seen from outside.
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);  // +z
    glVertex3f(0.2f, 0.2f, 0.4f);
    glVertex3f(-0.2f, 0.2f, 0.4f);
    glVertex3f(-0.2f, -0.2f, 0.4f);
    glVertex3f(0.2f, -0.2f, 0.4f);
    glNormal3f(1.0f, 0.0f, 0.0f);  // +x
    glVertex3f(0.2f, 0.2f, 0.4f);
    glVertex3f(0.2f, -0.2f, 0.4f);
    glVertex3f(0.2f, -0.2f, -0.4f);
    glVertex3f(0.2f, 0.2f, -0.4f);
    glNormal3f(0.0f, 0.0f, -1.0f);  // -z
    glVertex3f(-0.2f, 0.2f, -0.4f);
    glVertex3f(0.2f, 0.2f, -0.4f);
    glVertex3f(0.2f, -0.2f, -0.4f);
    glVertex3f(-0.2f, -0.2f, -0.4f);
    glNormal3f(-1.0f, 0.0f, 0.0f);  // -x
    glVertex3f(-0.2f, 0.2f, -0.4f);
    glVertex3f(-0.2f, -0.2f, -0.4f);
    glVertex3f(-0.2f, -0.2f, 0.4f);
    glVertex3f(-0.2f, 0.2f, 0.4f);
    glNormal3f(0.0f, -1.0f, 0.0f);  // -y
    glVertex3f(-0.2f, -0.2f, 0.4f);
    glVertex3f(-0.2f, -0.2f, -0.4f);
    glVertex3f(0.2f, -0.2f, -0.4f);
    glVertex3f(0.2f, -0.2f, 0.4f);
    glNormal3f(0.0f, 1.0f, 0.0f);  // +y
    glVertex3f(0.2f, 0.2f, 0.4f);
    glVertex3f(0.2f, 0.2f, -0.4f);
    glVertex3f(-0.2f, 0.2f, -0.4f);
    glVertex3f(-0.2f, 0.2f, 0.4f);
    glEnd();
}

// In world coordinates: a yellow line from the target to the eye (width 2,
// left by the camera model) and a yellow point of size 7 on the target.
// Lighting goes off whether or not a target is shown.
void ViewFrame::DrawTargetMarker() {
    glDisable(GL_LIGHTING);
    if (!(flags & VF_TARGET)) return;
    const Vector3 e = EyePosition();

    glBegin(GL_LINES);
    glColor3f(1.0f, 1.0f, 0.0f);
    glVertex3f(target.x, target.y, target.z);
    glVertex3f(e.x, e.y, e.z);
    glEnd();

    glPointSize(7.0f);
    glBegin(GL_POINTS);
    glVertex3f(target.x, target.y, target.z);
    glEnd();
}
