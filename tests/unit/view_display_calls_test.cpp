// view_display_calls_test.cpp -- the exact OpenGL and GLU calls of the view frame's
// display: the eye's matrix loaded and nothing else, or the overview's observer, the camera
// model (axis colours and ends, line width, the lit grey material, the lens cone's radii,
// length and slices, the body's normals and corners, the enables it switches) and the
// target marker (its colour, line, point size), in their order. The drawing functions are
// replaced in this program by recorders (a definition in the executable is what the view
// library's calls bind to), so every argument is seen as passed; the pictures themselves are
// checked on a real context in tests/gl/view_display_test.cpp.
//
// The recorders are tests/unit/gl_recorder.cpp's.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/gl_recorder.h"
#include "view/view_frame.h"

namespace {

using gl_recorder::Text;

std::vector<double> Elements(const Matrix4& m) { return std::vector<double>(m.m, m.m + 16); }

// The camera model, in the eye's own coordinates, as the overview draws it.
const std::vector<std::string> kCameraModel = {
    "glDisable(GL_LIGHTING)",
    "glDisable(GL_TEXTURE_2D)",
    "glDisable(GL_CULL_FACE)",
    "glLineWidth(2)",
    // The axes, each from dim at its negative end to full at its positive end.
    "glBegin(GL_LINES)",
    "glColor3f(0.4, 0, 0)",
    "glVertex3f(-0.7, 0, 0)",
    "glColor3f(1, 0, 0)",
    "glVertex3f(0.7, 0, 0)",
    "glColor3f(0, 0.4, 0)",
    "glVertex3f(0, -0.7, 0)",
    "glColor3f(0, 1, 0)",
    "glVertex3f(0, 0.7, 0)",
    "glColor3f(0, 0, 0.4)",
    "glVertex3f(0, 0, -0.7)",
    "glColor3f(0, 0, 1)",
    "glVertex3f(0, 0, 0.7)",
    "glEnd()",
    "glColor3f(0.1, 0.1, 0.1)",
    "glEnable(GL_LIGHTING)",
    "glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, 0.7, 0.7, 0.7, 1)",
    // The lens.
    "glPushMatrix()",
    "glTranslatef(0, 0, -0.6)",
    "gluNewQuadric()",
    "gluCylinder(0.2, 0.1, 0.4, 15, 1)",
    "gluDeleteQuadric()",
    "glPopMatrix()",
    // The body, a normal before each face.
    "glBegin(GL_QUADS)",
    "glNormal3f(0, 0, 1)",
    "glVertex3f(0.2, 0.2, 0.4)",
    "glVertex3f(-0.2, 0.2, 0.4)",
    "glVertex3f(-0.2, -0.2, 0.4)",
    "glVertex3f(0.2, -0.2, 0.4)",
    "glNormal3f(1, 0, 0)",
    "glVertex3f(0.2, 0.2, 0.4)",
    "glVertex3f(0.2, -0.2, 0.4)",
    "glVertex3f(0.2, -0.2, -0.4)",
    "glVertex3f(0.2, 0.2, -0.4)",
    "glNormal3f(0, 0, -1)",
    "glVertex3f(-0.2, 0.2, -0.4)",
    "glVertex3f(0.2, 0.2, -0.4)",
    "glVertex3f(0.2, -0.2, -0.4)",
    "glVertex3f(-0.2, -0.2, -0.4)",
    "glNormal3f(-1, 0, 0)",
    "glVertex3f(-0.2, 0.2, -0.4)",
    "glVertex3f(-0.2, -0.2, -0.4)",
    "glVertex3f(-0.2, -0.2, 0.4)",
    "glVertex3f(-0.2, 0.2, 0.4)",
    "glNormal3f(0, -1, 0)",
    "glVertex3f(-0.2, -0.2, 0.4)",
    "glVertex3f(-0.2, -0.2, -0.4)",
    "glVertex3f(0.2, -0.2, -0.4)",
    "glVertex3f(0.2, -0.2, 0.4)",
    "glNormal3f(0, 1, 0)",
    "glVertex3f(0.2, 0.2, 0.4)",
    "glVertex3f(0.2, 0.2, -0.4)",
    "glVertex3f(-0.2, 0.2, -0.4)",
    "glVertex3f(-0.2, 0.2, 0.4)",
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
    const std::string multiply = Text("glMultMatrixf", Elements(eyeToWorld));
    return Concat({{"glLoadIdentity()", "gluLookAt(5, 5, 5, 0, 0, 0, 0, 1, 0)",
                    "glPushAttrib(0x2047)", "glPushMatrix()", multiply},
                   kCameraModel,
                   {"glPopMatrix()"},
                   marker,
                   {"glPopAttrib()"}});
}

void ExpectCalls(const std::vector<std::string>& expected) {
    const std::vector<std::string> calls = gl_recorder::Texts();
    const size_t n = std::max(calls.size(), expected.size());
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(i < calls.size() ? calls[i] : "(none)",
                  i < expected.size() ? expected[i] : "(none)")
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
    gl_recorder::Clear();
    frame.Apply();
    ExpectCalls({Text("glLoadMatrixf", Elements(frame.matrix))});
}

TEST(ViewDisplayCalls, OverviewWithoutTargetDrawsTheModelAndSwitchesLightingOff) {
    ViewFrame frame = TurnedFrame();
    frame.flags |= VF_OVERVIEW;
    const std::vector<std::string> expected = Overview(frame, {"glDisable(GL_LIGHTING)"});
    gl_recorder::Clear();
    frame.Apply();
    ExpectCalls(expected);
}

TEST(ViewDisplayCalls, OverviewWithTargetDrawsTheYellowLineToTheEyeAndThePointOfSizeSeven) {
    ViewFrame frame;
    frame.SetPosition(Vector3(3.0f, 4.0f, 5.0f));
    frame.LookAt(Vector3(1.0f, -0.5f, 0.25f));
    frame.flags |= VF_OVERVIEW;
    const Vector3 eye = frame.EyePosition();
    const std::string eyeVertex = Text("glVertex3f", {eye.x, eye.y, eye.z});
    const std::vector<std::string> expected =
        Overview(frame, {"glDisable(GL_LIGHTING)", "glBegin(GL_LINES)", "glColor3f(1, 1, 0)",
                         "glVertex3f(1, -0.5, 0.25)", eyeVertex, "glEnd()", "glPointSize(7)",
                         "glBegin(GL_POINTS)", "glVertex3f(1, -0.5, 0.25)", "glEnd()"});
    gl_recorder::Clear();
    frame.Apply();
    ExpectCalls(expected);
}

}  // namespace
