// view_display_test.cpp -- the view frame's display on a real Mesa context:
// the matrix it leaves, the state the overview restores, and what the camera
// model and the target marker put in the framebuffer.
#include <array>
#include <cmath>
#include <vector>

#include <GL/glu.h>

#include "tests/gl/gl_fixture.h"
#include "view/view_frame.h"

namespace {

// Float rounding of a few products and sums on values up to about 10 (one
// ulp at 10 is 9.5e-7), GLU working in double and storing floats.
constexpr float kRounding = 1e-5f;

constexpr float kQuarterTurn = 1.5707964f;  // pi / 2 in single precision

std::array<float, 16> CurrentMatrix(GLenum which) {
    std::array<float, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

// The overview's modelview as GLU builds it, read back from GL.
std::array<float, 16> OverviewMatrix() {
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(5.0, 5.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    const std::array<float, 16> m = CurrentMatrix(GL_MODELVIEW_MATRIX);
    glPopMatrix();
    return m;
}

using gl_test::Rgba;

bool IsYellow(const Rgba& c) { return c.r > 200 && c.g > 200 && c.b < 60; }

// A fresh context for each test on a 160 x 120 window, cleared to black,
// with the program's projection.
class ViewDisplayTest : public gl_test::GlTest {
protected:
    ViewDisplayTest() : GlTest(kWidth, kHeight) {}

    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;

        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The program's projection (60 degrees, near 0.1, far 30).
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, double(kWidth) / double(kHeight), 0.1, 30.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        frame_.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    }

    void TearDown() override {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        GlTest::TearDown();
    }

    static std::vector<Rgba> ReadBack() { return gl_test::ReadPixels(0, 0, kWidth, kHeight); }

    static Rgba At(const std::vector<Rgba>& pixels, int x, int y) {
        return pixels[size_t(y) * size_t(kWidth) + size_t(x)];
    }

    static int Count(const std::vector<Rgba>& pixels, bool (*test)(const Rgba&)) {
        int count = 0;
        for (const Rgba& p : pixels) count += test(p);
        return count;
    }

    // Window coordinates of a world point through the current matrices.
    void Project(const Vector3& p, int* x, int* y) const {
        GLdouble model[16], projection[16], wx, wy, wz;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        ASSERT_EQ(gluProject(p.x, p.y, p.z, model, projection, viewport, &wx, &wy, &wz), GL_TRUE);
        *x = int(std::floor(wx));
        *y = int(std::floor(wy));
        ASSERT_TRUE(*x >= 4 && *y >= 4 && *x < kWidth - 4 && *y < kHeight - 4);
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    ViewFrame frame_;
};

TEST_F(ViewDisplayTest, WithoutOverviewLoadsFrameMatrixAndDrawsNothing) {
    frame_.Yaw(0.3f);
    frame_.Pitch(-0.2f);
    glLoadIdentity();
    frame_.Apply();
    const std::array<float, 16> m = CurrentMatrix(GL_MODELVIEW_MATRIX);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m[k], frame_.matrix.m[k]) << "element " << k;
    const std::vector<Rgba> pixels = ReadBack();
    for (const Rgba& p : pixels) ASSERT_EQ(p, (Rgba{0, 0, 0, 255}));  // still the clear colour
}

// LookAt builds what gluLookAt builds for the eye, the point and world y up.
TEST_F(ViewDisplayTest, LookAtMatchesGluLookAt) {
    const std::array<std::array<Vector3, 2>, 3> cases{{
        {Vector3(0.0f, 0.0f, 10.0f), Vector3(0.0f, 0.0f, 0.0f)},
        {Vector3(3.0f, 4.0f, 5.0f), Vector3(1.0f, 0.0f, -1.0f)},
        {Vector3(-6.0f, 2.0f, -3.0f), Vector3(2.0f, 7.0f, 1.5f)},
    }};
    for (const auto& c : cases) {
        ViewFrame frame;
        frame.SetPosition(c[0]);
        frame.LookAt(c[1]);
        glLoadIdentity();
        gluLookAt(c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z, 0.0, 1.0, 0.0);
        const std::array<float, 16> expected = CurrentMatrix(GL_MODELVIEW_MATRIX);
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(frame.matrix.m[k], expected[k], kRounding);
    }
}

// State the overview's drawing touches, set to values it does not use.
struct DrawState {
    GLboolean lighting, texture, cull;
    GLfloat lineWidth, pointSize;
    std::array<GLfloat, 4> colour, frontAmbient, frontDiffuse, backAmbient, backDiffuse;
};

DrawState CurrentDrawState() {
    DrawState s{};
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.texture = glIsEnabled(GL_TEXTURE_2D);
    s.cull = glIsEnabled(GL_CULL_FACE);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    glGetFloatv(GL_CURRENT_COLOR, s.colour.data());
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.frontAmbient.data());
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.frontDiffuse.data());
    glGetMaterialfv(GL_BACK, GL_AMBIENT, s.backAmbient.data());
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, s.backDiffuse.data());
    return s;
}

void ExpectSameDrawState(const DrawState& a, const DrawState& b) {
    EXPECT_EQ(a.lighting, b.lighting);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.cull, b.cull);
    EXPECT_EQ(a.lineWidth, b.lineWidth);
    EXPECT_EQ(a.pointSize, b.pointSize);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.frontAmbient, b.frontAmbient);
    EXPECT_EQ(a.frontDiffuse, b.frontDiffuse);
    EXPECT_EQ(a.backAmbient, b.backAmbient);
    EXPECT_EQ(a.backDiffuse, b.backDiffuse);
}

void SetDrawState(bool enables) {
    for (GLenum cap : {GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE}) {
        enables ? glEnable(cap) : glDisable(cap);
    }
    glLineWidth(3.0f);
    glPointSize(4.0f);
    glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
    const GLfloat ambient[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    const GLfloat diffuse[4] = {0.4f, 0.5f, 0.6f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
}

// The overview, from either set of enables, with or without a target.
struct OverviewCase {
    const char* name;
    bool enables;
    bool target;
    friend void PrintTo(const OverviewCase& c, std::ostream* os) { *os << c.name; }
};

class ViewOverviewTest : public ViewDisplayTest,
                         public ::testing::WithParamInterface<OverviewCase> {};

TEST_P(ViewOverviewTest, LeavesOverviewMatrixAndRestoresState) {
    if (GetParam().target) frame_.LookAt(Vector3(0.0f, 0.0f, 0.0f));
    frame_.flags |= VF_OVERVIEW;
    SetDrawState(GetParam().enables);
    const DrawState before = CurrentDrawState();
    GLint modelviewDepth = 0, attribDepth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);
    const ViewFrame unchanged = frame_;

    frame_.Apply();

    const std::array<float, 16> m = CurrentMatrix(GL_MODELVIEW_MATRIX);
    const std::array<float, 16> expected = OverviewMatrix();
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[k], expected[k], kRounding) << "element " << k;
    ExpectSameDrawState(CurrentDrawState(), before);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, modelviewDepth);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, attribDepth);
    EXPECT_EQ(frame_.flags, unchanged.flags);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(frame_.matrix.m[k], unchanged.matrix.m[k]);
}

TEST_P(ViewOverviewTest, YellowMarkerExactlyWhenTargetRemembered) {
    // An eye the overview observer sees (from (0, 0, 10) it lies outside the
    // 60 degree view).
    frame_.SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    const Vector3 target(0.0f, 0.0f, 0.0f);
    if (GetParam().target) frame_.LookAt(target);
    frame_.flags |= VF_OVERVIEW;
    SetDrawState(GetParam().enables);
    frame_.Apply();
    const std::vector<Rgba> pixels = ReadBack();

    // The camera model is drawn in both cases: its x axis ends in full red.
    EXPECT_GT(Count(pixels, [](const Rgba& c) { return c.r > 200 && c.g < 40 && c.b < 40; }), 0);

    if (!GetParam().target) {
        EXPECT_EQ(Count(pixels, IsYellow), 0);
        return;
    }
    // The point of size 7 covers the 5 x 5 pixels around the target's image,
    // wider than the line through it.
    int x = 0, y = 0;
    Project(target, &x, &y);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            EXPECT_TRUE(IsYellow(At(pixels, x + dx, y + dy))) << "at " << dx << ", " << dy;
        }
    }
    // The line: yellow near the image of the point halfway to the eye, and
    // none far off the line at the same distance from the target.
    Project(Vector3(0.0f, 0.0f, 1.5f), &x, &y);
    bool lineFound = false;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
            lineFound = lineFound || IsYellow(At(pixels, x + dx, y + dy));
    }
    EXPECT_TRUE(lineFound);
    Project(Vector3(2.0f, 0.0f, 0.0f), &x, &y);
    EXPECT_FALSE(IsYellow(At(pixels, x, y)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewOverviewTest,
                         ::testing::Values(OverviewCase{"EnabledWithTarget", true, true},
                                           OverviewCase{"EnabledNoTarget", true, false},
                                           OverviewCase{"DisabledWithTarget", false, true},
                                           OverviewCase{"DisabledNoTarget", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lens sticks out of the body on the side the eye looks toward. Seen
// from straight above the eye through an orthographic projection (screen x
// is world x, 1 unit is half the viewport), the cone shows beyond the body
// at 0.5 units along the view direction and nothing shows at the mirror
// point behind the eye.
struct LensCase {
    const char* name;
    float yaw;
    float lensSide;  // world x of the lens relative to the eye
    friend void PrintTo(const LensCase& c, std::ostream* os) { *os << c.name; }
};

class ViewLensTest : public ViewDisplayTest, public ::testing::WithParamInterface<LensCase> {};

TEST_P(ViewLensTest, ConeOpensTowardViewDirection) {
    frame_.Yaw(GetParam().yaw);
    frame_.flags |= VF_OVERVIEW;

    // Projection = ortho * top view * inverse(overview), so that with the
    // overview's modelview in place the world is seen from above the eye.
    Matrix4 overview;
    const std::array<float, 16> o = OverviewMatrix();
    for (int k = 0; k < 16; ++k) overview.m[k] = o[k];
    overview.InvertRigid();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = double(kWidth) / double(kHeight);
    glOrtho(-aspect, aspect, -1.0, 1.0, 1.0, 40.0);
    gluLookAt(0.0, 20.0, 10.0, 0.0, 0.0, 10.0, 0.0, 0.0, -1.0);
    glMultMatrixf(overview.m);
    glMatrixMode(GL_MODELVIEW);

    // Lit surfaces show at 0.7 grey from the scene ambient alone.
    const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    frame_.Apply();
    const std::vector<Rgba> pixels = ReadBack();

    // Off the axis lines (screen y 0) and beyond the body (x within 0.4).
    const int half = kHeight / 2;             // pixels per world unit
    const int row = kHeight / 2 + half / 10;  // 0.1 units off the view axis
    const int lensX = kWidth / 2 + int(GetParam().lensSide * 0.5f * half);
    const int backX = kWidth / 2 - int(GetParam().lensSide * 0.5f * half);
    EXPECT_GT(At(pixels, lensX, row).r, 100) << "no lens toward the view direction";
    EXPECT_EQ(At(pixels, backX, row), (Rgba{0, 0, 0, 255})) << "something behind the eye";
    // The body between them is drawn too.
    EXPECT_GT(At(pixels, kWidth / 2 + half / 4, row).r, 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewLensTest,
                         ::testing::Values(LensCase{"YawLeftLooksAlongMinusX", kQuarterTurn, -1.0f},
                                           LensCase{"YawRightLooksAlongPlusX", -kQuarterTurn,
                                                    1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
