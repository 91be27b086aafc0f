// view_display_calls_test.cpp -- the exact OpenGL and GLU calls of the view frame's
// display: the eye's matrix loaded and nothing else, or the overview's observer, the camera
// model (axis colours and ends, line width, the lit grey material, the lens cone's radii,
// length and slices, the body's normals and corners, the enables it switches) and the
// target marker (its colour, line, point size), in their order. The drawing functions are
// replaced in this program by recorders (a definition in the executable is what the view
// library's calls bind to), so every argument is seen as passed; the pictures themselves are
// checked on a real context in tests/gl/view_display_test.cpp.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/view_frame.h"

namespace {

std::vector<std::string> calls;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", v == 0.0 ? 0.0 : v);  // no "-0"
    return text;
}

template <class... T>
void Record(const char* name, T... args) {
    std::string call = std::string(name) + "(";
    const double values[] = {double(args)...};
    for (size_t i = 0; i < sizeof...(args); ++i) call += (i ? ", " : "") + Number(values[i]);
    calls.push_back(call + ")");
}

std::string Enum(GLenum e) {
    switch (e) {
    case GL_LIGHTING: return "GL_LIGHTING";
    case GL_TEXTURE_2D: return "GL_TEXTURE_2D";
    case GL_CULL_FACE: return "GL_CULL_FACE";
    case GL_LINES: return "GL_LINES";
    case GL_QUADS: return "GL_QUADS";
    case GL_POINTS: return "GL_POINTS";
    case GL_FRONT_AND_BACK: return "GL_FRONT_AND_BACK";
    case GL_AMBIENT_AND_DIFFUSE: return "GL_AMBIENT_AND_DIFFUSE";
    default: return "0x" + [&] { char t[16]; std::snprintf(t, sizeof t, "%X", e); return std::string(t); }();
    }
}

void RecordEnum(const char* name, GLenum e) { calls.push_back(std::string(name) + "(" + Enum(e) + ")"); }

GLUquadric* const kQuadric = reinterpret_cast<GLUquadric*>(0x51);

}  // namespace

// The recorders, in place of the driver's and GLU's functions of the same names.
extern "C" {
void glBegin(GLenum mode) { RecordEnum("glBegin", mode); }
void glEnd() { calls.push_back("glEnd()"); }
void glEnable(GLenum cap) { RecordEnum("glEnable", cap); }
void glDisable(GLenum cap) { RecordEnum("glDisable", cap); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { Record("glColor3f", r, g, b); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Record("glVertex3f", x, y, z); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { Record("glNormal3f", x, y, z); }
void glLineWidth(GLfloat w) { Record("glLineWidth", w); }
void glPointSize(GLfloat s) { Record("glPointSize", s); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Record("glTranslatef", x, y, z); }
void glPushMatrix() { calls.push_back("glPushMatrix()"); }
void glPopMatrix() { calls.push_back("glPopMatrix()"); }
void glLoadIdentity() { calls.push_back("glLoadIdentity()"); }
void glPushAttrib(GLbitfield mask) {
    char t[32];
    std::snprintf(t, sizeof t, "glPushAttrib(0x%X)", mask);
    calls.push_back(t);
}
void glPopAttrib() { calls.push_back("glPopAttrib()"); }
void glLoadMatrixf(const GLfloat* m) {
    Record("glLoadMatrixf", m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
           m[11], m[12], m[13], m[14], m[15]);
}
void glMultMatrixf(const GLfloat* m) {
    Record("glMultMatrixf", m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
           m[11], m[12], m[13], m[14], m[15]);
}
void glMaterialfv(GLenum face, GLenum name, const GLfloat* v) {
    calls.push_back("glMaterialfv(" + Enum(face) + ", " + Enum(name) + ", " + Number(v[0]) + ", " +
                    Number(v[1]) + ", " + Number(v[2]) + ", " + Number(v[3]) + ")");
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
               GLdouble ux, GLdouble uy, GLdouble uz) {
    Record("gluLookAt", ex, ey, ez, cx, cy, cz, ux, uy, uz);
}
GLUquadric* gluNewQuadric() {
    calls.push_back("gluNewQuadric()");
    return kQuadric;
}
void gluCylinder(GLUquadric* q, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks) {
    EXPECT_EQ(q, kQuadric);
    Record("gluCylinder", base, top, height, slices, stacks);
}
void gluDeleteQuadric(GLUquadric* q) {
    EXPECT_EQ(q, kQuadric);
    calls.push_back("gluDeleteQuadric()");
}
}

namespace {

// The camera model, in the eye's own coordinates, as the overview draws it.
const std::vector<std::string> kCameraModel = {
    "glDisable(GL_LIGHTING)", "glDisable(GL_TEXTURE_2D)", "glDisable(GL_CULL_FACE)",
    "glLineWidth(2)",
    // The axes, each from dim at its negative end to full at its positive end.
    "glBegin(GL_LINES)",
    "glColor3f(0.4, 0, 0)", "glVertex3f(-0.7, 0, 0)", "glColor3f(1, 0, 0)", "glVertex3f(0.7, 0, 0)",
    "glColor3f(0, 0.4, 0)", "glVertex3f(0, -0.7, 0)", "glColor3f(0, 1, 0)", "glVertex3f(0, 0.7, 0)",
    "glColor3f(0, 0, 0.4)", "glVertex3f(0, 0, -0.7)", "glColor3f(0, 0, 1)", "glVertex3f(0, 0, 0.7)",
    "glEnd()",
    "glColor3f(0.1, 0.1, 0.1)", "glEnable(GL_LIGHTING)",
    "glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, 0.7, 0.7, 0.7, 1)",
    // The lens.
    "glPushMatrix()", "glTranslatef(0, 0, -0.6)", "gluNewQuadric()",
    "gluCylinder(0.2, 0.1, 0.4, 15, 1)", "gluDeleteQuadric()", "glPopMatrix()",
    // The body, a normal before each face.
    "glBegin(GL_QUADS)",
    "glNormal3f(0, 0, 1)", "glVertex3f(0.2, 0.2, 0.4)", "glVertex3f(-0.2, 0.2, 0.4)",
    "glVertex3f(-0.2, -0.2, 0.4)", "glVertex3f(0.2, -0.2, 0.4)",
    "glNormal3f(1, 0, 0)", "glVertex3f(0.2, 0.2, 0.4)", "glVertex3f(0.2, -0.2, 0.4)",
    "glVertex3f(0.2, -0.2, -0.4)", "glVertex3f(0.2, 0.2, -0.4)",
    "glNormal3f(0, 0, -1)", "glVertex3f(-0.2, 0.2, -0.4)", "glVertex3f(0.2, 0.2, -0.4)",
    "glVertex3f(0.2, -0.2, -0.4)", "glVertex3f(-0.2, -0.2, -0.4)",
    "glNormal3f(-1, 0, 0)", "glVertex3f(-0.2, 0.2, -0.4)", "glVertex3f(-0.2, -0.2, -0.4)",
    "glVertex3f(-0.2, -0.2, 0.4)", "glVertex3f(-0.2, 0.2, 0.4)",
    "glNormal3f(0, -1, 0)", "glVertex3f(-0.2, -0.2, 0.4)", "glVertex3f(-0.2, -0.2, -0.4)",
    "glVertex3f(0.2, -0.2, -0.4)", "glVertex3f(0.2, -0.2, 0.4)",
    "glNormal3f(0, 1, 0)", "glVertex3f(0.2, 0.2, 0.4)", "glVertex3f(0.2, 0.2, -0.4)",
    "glVertex3f(-0.2, 0.2, -0.4)", "glVertex3f(-0.2, 0.2, 0.4)",
    "glEnd()",
};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What Apply draws in the overview around the model and the marker.
std::vector<std::string> Overview(const ViewFrame& frame, const std::vector<std::string>& marker) {
    // The eye-to-world transform: the eye's axes as columns, the eye's place as translation.
    Matrix4 eyeToWorld;
    eyeToWorld.SetIdentity();
    const Vector3 axes[3] = {frame.matrix.XAxis(), frame.matrix.YAxis(), frame.matrix.ZAxis()};
    for (int c = 0; c < 3; ++c) {
        eyeToWorld.m[4 * c] = axes[c].x;
        eyeToWorld.m[4 * c + 1] = axes[c].y;
        eyeToWorld.m[4 * c + 2] = axes[c].z;
    }
    const Vector3 eye = frame.EyePosition();
    eyeToWorld.m[12] = eye.x;
    eyeToWorld.m[13] = eye.y;
    eyeToWorld.m[14] = eye.z;
    calls.clear();
    glMultMatrixf(eyeToWorld.m);
    const std::string multiply = calls.back();
    calls.clear();
    return Concat({{"glLoadIdentity()", "gluLookAt(5, 5, 5, 0, 0, 0, 0, 1, 0)",
                    "glPushAttrib(0x2047)", "glPushMatrix()", multiply},
                   kCameraModel,
                   {"glPopMatrix()"},
                   marker,
                   {"glPopAttrib()"}});
}

void ExpectCalls(const std::vector<std::string>& expected) {
    const size_t n = std::max(calls.size(), expected.size());
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(i < calls.size() ? calls[i] : "(none)", i < expected.size() ? expected[i] : "(none)")
            << "call " << i;
    }
}

ViewFrame TurnedFrame() {
    ViewFrame frame;
    frame.SetPosition(Vector3(2.0f, 3.0f, 6.0f));
    frame.Yaw(0.4f);
    frame.Pitch(-0.3f);
    return frame;
}

TEST(ViewDisplayCalls, WithoutOverviewTheFrameMatrixAloneIsLoaded) {
    ViewFrame frame = TurnedFrame();
    calls.clear();
    glLoadMatrixf(frame.matrix.m);
    const std::vector<std::string> expected = calls;
    calls.clear();
    frame.Apply();
    ExpectCalls(expected);
}

TEST(ViewDisplayCalls, OverviewWithoutTargetDrawsTheModelAndSwitchesLightingOff) {
    ViewFrame frame = TurnedFrame();
    frame.flags |= VF_OVERVIEW;
    const std::vector<std::string> expected = Overview(frame, {"glDisable(GL_LIGHTING)"});
    frame.Apply();
    ExpectCalls(expected);
}

TEST(ViewDisplayCalls, OverviewWithTargetDrawsTheYellowLineToTheEyeAndThePointOfSizeSeven) {
    ViewFrame frame;
    frame.SetPosition(Vector3(3.0f, 4.0f, 5.0f));
    frame.LookAt(Vector3(1.0f, -0.5f, 0.25f));
    frame.flags |= VF_OVERVIEW;
    const Vector3 eye = frame.EyePosition();
    calls.clear();
    glVertex3f(eye.x, eye.y, eye.z);
    const std::string eyeVertex = calls.back();
    const std::vector<std::string> expected =
        Overview(frame, {"glDisable(GL_LIGHTING)", "glBegin(GL_LINES)", "glColor3f(1, 1, 0)",
                         "glVertex3f(1, -0.5, 0.25)", eyeVertex, "glEnd()", "glPointSize(7)",
                         "glBegin(GL_POINTS)", "glVertex3f(1, -0.5, 0.25)", "glEnd()"});
    frame.Apply();
    ExpectCalls(expected);
}

}  // namespace
