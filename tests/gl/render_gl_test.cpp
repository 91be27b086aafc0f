// render_gl_test.cpp -- the render state after set-up, and both emboss
// renderers read back from a real Mesa context: the relief, the base pass,
// the multiply, the agreement of the two renderers, the light marker and the
// state they leave.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "gl/extensions.h"
#include "image/emboss_textures.h"
#include "platform/testing.h"
#include "render/emboss.h"
#include "render/frame.h"
#include "state/state.h"
#include "tests/gl/gl_fixture.h"
#include "tests/gl/render_gl_support.h"

using namespace render_gl;

namespace {

const char* ModeName(BumpMode m) {
    switch (m) {
    case HeightMapOnly: return "HeightMapOnly";
    case BaseTextureOnly: return "BaseTextureOnly";
    default: return "All";
    }
}

class RenderGl : public SceneTest {};

// The resting state every context starts from.
TEST_F(RenderGl, SetUpGivesTheRestingState) {
    struct Cap {
        GLenum cap;
        bool on;
        const char* name;
    };
    const Cap caps[] = {
        {GL_LIGHTING, true, "lighting"},
        {GL_LIGHT0, true, "light 0"},
        {GL_DEPTH_TEST, true, "depth test"},
        {GL_CULL_FACE, true, "face culling"},
        {GL_DITHER, true, "dither"},
        {GL_POINT_SMOOTH, true, "point smoothing"},
        {GL_TEXTURE_2D, false, "texturing"},
        {GL_BLEND, false, "blending"},
        {GL_COLOR_MATERIAL, false, "colour material"},
    };
    // SetUp also loaded the textures, which binds them but enables nothing.
    for (const Cap& c : caps) EXPECT_EQ(glIsEnabled(c.cap) == GL_TRUE, c.on) << c.name;

    GLint i = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &i);
    EXPECT_EQ(i, GL_BACK);
    glGetIntegerv(GL_DEPTH_FUNC, &i);
    EXPECT_EQ(i, GL_LESS);
    glGetIntegerv(GL_SHADE_MODEL, &i);
    EXPECT_EQ(i, GL_SMOOTH);
    glGetIntegerv(GL_DRAW_BUFFER, &i);
    EXPECT_EQ(i, GL_BACK);
    glGetIntegerv(GL_POINT_SMOOTH_HINT, &i);
    EXPECT_EQ(i, GL_NICEST);
    GLint polygonModes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    EXPECT_EQ(polygonModes[0], GL_FILL);

    // Exact values handed in as floats come back exactly.
    struct Vec4 {
        const char* name;
        GLenum face;  // 0 for a light or global query
        GLenum pname;
        GLfloat expected[4];
    };
    const Vec4 vectors[] = {
        {"light ambient", 0, GL_AMBIENT, {0.2f, 0.2f, 0.2f, 1.0f}},
        {"light diffuse", 0, GL_DIFFUSE, {1, 1, 1, 1}},
        {"light specular", 0, GL_SPECULAR, {0.5f, 0.5f, 0.5f, 1.0f}},
        {"material specular", GL_FRONT, GL_SPECULAR, {1, 1, 1, 1.1f}},
        {"material specular (back)", GL_BACK, GL_SPECULAR, {1, 1, 1, 1.1f}},
        {"material ambient", GL_FRONT, GL_AMBIENT, {1, 1, 1, 1}},
        {"material diffuse", GL_BACK, GL_DIFFUSE, {1, 1, 1, 1}},
    };
    for (const Vec4& v : vectors) {
        GLfloat got[4] = {};
        if (v.face) {
            glGetMaterialfv(v.face, v.pname, got);
        } else {
            glGetLightfv(GL_LIGHT0, v.pname, got);
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], v.expected[k]) << v.name << " " << k;
    }
    GLfloat f[4] = {-1, -1, -1, -1};
    glGetMaterialfv(GL_FRONT, GL_SHININESS, f);
    EXPECT_EQ(f[0], 128.0f);
    glGetMaterialfv(GL_BACK, GL_SHININESS, f);
    EXPECT_EQ(f[0], 128.0f);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, f);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f[k], 0.0f);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, f);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class EachRenderer : public RenderGl, public ::testing::WithParamInterface<Renderer> {};

// Straight below the light the shift is zero: both height textures are read
// at the same point and add up to 128 whatever the height there. Each of the
// two filtered reads rounds to 8 bits on its own, so the sum is 128 +- 1.
TEST_P(EachRenderer, HeightMapOnlyIsMidGreyStraightBelowTheLight) {
    bumpMode = HeightMapOnly;
    const float angles[] = {0.0f, 90.0f, 180.0f, 270.0f};  // above (4,0), (0,4), (-4,0), (0,-4)
    int lowest = 255, highest = 0;
    for (float angle : angles) {
        DrawPlane(GetParam(), angle);
        const Vector3 below(lightPosition.x, lightPosition.y, 0.0f);
        int x, y;
        Project(below, &x, &y);
        const Image image = ReadBack();
        const unsigned char* p = image.At(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], 128, 1) << "angle " << angle << " channel " << c;

        // The same spot with one height texture alone shows the height there.
        const Image heights = TextureOnThePlane(TEX_HEIGHT);
        const int h = heights.At(x, y)[0];
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    // The four spots lie at clearly different heights, so the grey is not
    // the height map's own colour.
    EXPECT_GE(highest - lowest, 8) << "heights " << lowest << ".." << highest;
}

// The multiply of the base pass: All = 2 x base x relief, per channel, to
// within the rounding of the blend's products to 8 bits: 1.
TEST_P(EachRenderer, AllIsTwiceTheLitBaseTimesTheRelief) {
    const float angle = 30.0f;
    bumpMode = HeightMapOnly;
    DrawPlane(GetParam(), angle);
    const Image relief = ReadBack();
    bumpMode = BaseTextureOnly;
    DrawPlane(GetParam(), angle);
    const Image base = ReadBack();
    bumpMode = All;
    DrawPlane(GetParam(), angle);
    const Image all = ReadBack();

    int mx, my;
    Project(lightPosition, &mx, &my);
    int worst = 0, checked = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (std::abs(x - mx) <= 4 && std::abs(y - my) <= 4) continue;  // the marker
            for (int c = 0; c < 3; ++c) {
                const int expected =
                    std::min(255, (2 * base.At(x, y)[c] * relief.At(x, y)[c] + 127) / 255);
                worst = std::max(worst, std::abs(all.At(x, y)[c] - expected));
            }
            ++checked;
        }
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(checked, WIDTH * HEIGHT / 2);
}

// BaseTextureOnly: the lit base texture and no relief. The height textures
// play no part (emptying them changes nothing), and the light does (the same
// spot is brighter with the light above it than with the light opposite).
TEST_P(EachRenderer, BaseTextureOnlyIsTheLitBaseWithoutRelief) {
    bumpMode = BaseTextureOnly;
    DrawPlane(GetParam(), 0.0f);
    const Image withRelief = ReadBack();
    int x, y;
    Project(Vector3(4.0f, 0.0f, 0.0f), &x, &y);
    const unsigned char* lit = withRelief.At(x, y);
    const int litSum = lit[0] + lit[1] + lit[2];

    DrawPlane(GetParam(), 180.0f);
    const Image opposite = ReadBack();
    const unsigned char* away = opposite.At(x, y);
    EXPECT_GT(litSum, away[0] + away[1] + away[2] + 30);

    // Flat grey height textures: a relief, if any, would change.
    const unsigned char grey[3] = {64, 64, 64};
    for (GLuint name : {TEX_HEIGHT, TEX_HEIGHT_INV}) {
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
    }
    DrawPlane(GetParam(), 0.0f);
    const Image flat = ReadBack();
    EXPECT_TRUE(flat.rgb == withRelief.rgb);

    // ...whereas in All it does.
    bumpMode = All;
    DrawPlane(GetParam(), 0.0f);
    const Image allFlat = ReadBack();
    SetUpScene();
    DrawPlane(GetParam(), 0.0f);
    EXPECT_FALSE(ReadBack().rgb == allFlat.rgb);
}

INSTANTIATE_TEST_SUITE_P(Renderers, EachRenderer, ::testing::Values(MULTIPASS, MULTITEXTURE),
                         [](const auto& info) { return std::string(RendererName(info.param)); });

// The two renderers draw the same picture up to the rounding of the texture
// combiner against that of framebuffer addition (at most 1 in the relief),
// doubled by the multiply: 2 per channel, anywhere on the plane. (Mesa's
// llvmpipe rounds both alike: its two pictures are identical.)
TEST_F(RenderGl, BothRenderersAgreeInAll) {
    for (float angle : {0.0f, 45.0f, 150.0f, 300.0f}) {
        DrawPlane(MULTIPASS, angle);
        const Image a = ReadBack();
        DrawPlane(MULTITEXTURE, angle);
        const Image b = ReadBack();
        int worst = 0, lit = 0;
        for (size_t k = 0; k < a.rgb.size(); ++k) {
            worst = std::max(worst, std::abs(a.rgb[k] - b.rgb[k]));
            lit += a.rgb[k] > 0;
        }
        EXPECT_LE(worst, 2) << "angle " << angle;
        EXPECT_GT(lit, static_cast<int>(a.rgb.size()) / 2) << "the plane fills the picture";
    }
}

struct ModeCase {
    Renderer renderer;
    BumpMode mode;
};
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << RendererName(c.renderer) << " " << ModeName(c.mode);
}

class EachRendererAndMode : public RenderGl, public ::testing::WithParamInterface<ModeCase> {};

// The marker is drawn last, unlit and untextured: pure yellow at the light.
TEST_P(EachRendererAndMode, LightMarkerIsYellow) {
    bumpMode = GetParam().mode;
    for (float angle : {20.0f, 200.0f}) {
        DrawPlane(GetParam().renderer, angle);
        int x, y;
        Project(lightPosition, &x, &y);
        const Image image = ReadBack();
        const unsigned char* p = image.At(x, y);
        EXPECT_EQ(p[0], 255) << angle;
        EXPECT_EQ(p[1], 255) << angle;
        EXPECT_EQ(p[2], 0) << angle;
    }
}

// The state on return is the same after one call and after two, and is the
// resting state the next frame (of either renderer) starts from.
TEST_P(EachRendererAndMode, SecondCallLeavesTheStateOfTheFirst) {
    bumpMode = GetParam().mode;
    DrawPlane(GetParam().renderer, 10.0f);
    const gl_test::GlState once = SnapshotRenderState();
    DrawPlane(GetParam().renderer, 10.0f);
    const gl_test::GlState twice = SnapshotRenderState();
    ASSERT_EQ(once.size(), twice.size());
    for (size_t k = 0; k < once.size(); ++k)
        EXPECT_EQ(once[k].values, twice[k].values) << once[k].name;

    struct Expect {
        const char* name;
        std::vector<double> value;
    };
    std::vector<Expect> expected = {
        {"blend", {0}},
        {"lighting", {1}},
        {"depth test", {1}},
        {"depth func", {GL_LESS}},
        {"current colour", {1, 1, 1, 1}},
        {"point size", {5}},
        {"active unit", {GL_TEXTURE0_ARB}},
        {"unit 0 texture 2d", {0}},
        {"unit 0 binding", {TEX_BASE}},
        {"unit 0 env mode", {GL_MODULATE}},
        {"unit 1 texture 2d", {0}},
    };
    // The blend factors: the one-unit renderer sets them in every mode; the
    // two-unit one only when it blends, so in a fresh context drawn only in
    // BaseTextureOnly they are still the initial (GL_ONE, GL_ZERO).
    if (GetParam().renderer == MULTIPASS || GetParam().mode != BaseTextureOnly) {
        expected.push_back({"blend src", {GL_DST_COLOR}});
        expected.push_back({"blend dst", {GL_SRC_COLOR}});
    }
    if (GetParam().renderer == MULTITEXTURE) {
        expected.push_back({"unit 1 binding", {TEX_HEIGHT_INV}});
        expected.push_back({"unit 1 env mode", {GL_COMBINE_EXT}});
        expected.push_back({"unit 1 combine rgb", {GL_ADD}});
    }
    for (const Expect& e : expected) {
        auto it = std::find_if(once.begin(), once.end(),
                               [&](const gl_test::StateEntry& s) { return s.name == e.name; });
        ASSERT_NE(it, once.end()) << e.name;
        EXPECT_EQ(it->values, e.value) << e.name;
    }
}

std::vector<ModeCase> AllModeCases() {
    std::vector<ModeCase> cases;
    for (Renderer r : {MULTIPASS, MULTITEXTURE}) {
        for (BumpMode m : {HeightMapOnly, BaseTextureOnly, All}) cases.push_back({r, m});
    }
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Modes, EachRendererAndMode, ::testing::ValuesIn(AllModeCases()),
                         [](const auto& info) {
                             return std::string(RendererName(info.param.renderer)) +
                                    ModeName(info.param.mode);
                         });

// A whole RenderFrame with one renderer and then one with the other: the
// next frame starts with no texture unit but unit 0 enabled, unit 0 active.
DWORD scriptedNow = 5000;
uint64_t ScriptedClock() { return scriptedNow; }

class RendererSwitch : public RenderGl, public ::testing::WithParamInterface<int> {};

TEST_P(RendererSwitch, LeavesNoUnitButUnitZeroEnabled) {
    using arb::glActiveTextureARB;
    platform_testing::SetClockHook(ScriptedClock);
    hDC = gl_.dc;
    const int first = GetParam();
    for (int frame = 0; frame < 2; ++frame) {
        useMultitexture = frame == 0 ? first : !first;
        scriptedNow += 16;
        RenderFrame();
        GLint units = 2;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        for (int unit = 1; unit < units; ++unit) {
            glActiveTextureARB(GL_TEXTURE0_ARB + unit);
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "frame " << frame << " unit " << unit;
        }
        glActiveTextureARB(GL_TEXTURE0_ARB);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
        EXPECT_EQ(active, GL_TEXTURE0_ARB);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, RendererSwitch, ::testing::Values(1, 0), [](const auto& info) {
    return std::string(info.param ? "TwoUnitsToThreePasses" : "ThreePassesToTwoUnits");
});

// The keys the frame polls, through the layer's real key table: a held key
// applies its motion at once (both keys of a pair held together both act and
// cancel out), a tap between two frames still counts for that one frame, and
// the right button rolls. Each frame here lasts 50 ms: half a unit, 0.1 rad.
struct KeyCase {
    const char* name;
    std::vector<const char*> held;    // down during the frame
    std::vector<const char*> tapped;  // down and up again before it
    bool rightButton;
    Vector3 eye;
    float rollSine;  // y of the eye's x axis
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class FrameKeys : public RenderGl, public ::testing::WithParamInterface<KeyCase> {
protected:
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
};

TEST_P(FrameKeys, MoveTheEyeForTheFrameTheyCountIn) {
    const KeyCase& c = GetParam();
    platform_testing::SetClockHook(ScriptedClock);
    hDC = gl_.dc;
    RenderFrame();  // starts the clock: no time, no motion
    for (const char* key : c.held) platform_testing::PushKeyEvent(gl_.window, key, true, 0);
    for (const char* key : c.tapped) {
        platform_testing::PushKeyEvent(gl_.window, key, true, 0);
        platform_testing::PushKeyEvent(gl_.window, key, false, 0);
    }
    if (c.rightButton) {
        platform_testing::PushMouseEvent(gl_.window, platform_testing::MouseAction::Press, 300, 250,
                                         3);
    }
    Pump();
    scriptedNow += 50;
    RenderFrame();
    // Motions of half a unit from (0, 0, 10) and a roll of 0.1: float rounding only.
    const Vector3 eye = viewFrame.EyePosition();
    EXPECT_NEAR(eye.x, c.eye.x, 1e-5f);
    EXPECT_NEAR(eye.y, c.eye.y, 1e-5f);
    EXPECT_NEAR(eye.z, c.eye.z, 1e-5f);
    EXPECT_NEAR(viewFrame.matrix.XAxis().y, c.rollSine, 1e-6f);

    // Everything released: the next frame moves nothing.
    for (const char* key : c.held) platform_testing::PushKeyEvent(gl_.window, key, false, 0);
    if (c.rightButton) {
        platform_testing::PushMouseEvent(gl_.window, platform_testing::MouseAction::Release, 300,
                                         250, 3);
    }
    Pump();
    const Matrix4 before = viewFrame.matrix;
    scriptedNow += 50;
    RenderFrame();
    for (int k = 0; k < 16; ++k) EXPECT_EQ(viewFrame.matrix.m[k], before.m[k]) << k;
}

const KeyCase keyCases[] = {
    {"UpWalksForward", {"Up"}, {}, false, Vector3(0, 0, 9.5f), 0},
    {"UpAndDownBothApply", {"Up", "Down"}, {}, false, Vector3(0, 0, 10), 0},
    {"LeftAndRightBothApply", {"Left", "Right"}, {}, false, Vector3(0, 0, 10), 0},
    {"InsertClimbs", {"Insert"}, {}, false, Vector3(0, 0.5f, 10), 0},
    {"DeleteDescends", {"Delete"}, {}, false, Vector3(0, -0.5f, 10), 0},
    {"PageUpClimbs", {"PageUp"}, {}, false, Vector3(0, 0.5f, 10), 0},
    {"PageDownDescends", {"PageDown"}, {}, false, Vector3(0, -0.5f, 10), 0},
    {"PageUpAndInsertBothApply", {"PageUp", "Insert"}, {}, false, Vector3(0, 1.0f, 10), 0},
    {"TapBetweenFramesCountsOnce", {}, {"Right"}, false, Vector3(0.5f, 0, 10), 0},
    {"RightButtonRolls", {}, {}, true, Vector3(0, 0, 10), 0.099833417f},  // sin 0.1
};
INSTANTIATE_TEST_SUITE_P(Keys, FrameKeys, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The message loop's idle step draws a frame only while the program is active: inactive it
// draws nothing (the clock, the light and the buffer stay as they were) and asks the loop to
// wait for the next message; active again, the next step draws.
TEST_F(RenderGl, IdleStepDrawsAFrameOnlyWhileActive) {
    platform_testing::SetClockHook(ScriptedClock);
    hDC = gl_.dc;
    clockStarted = false;
    RenderFrame();  // starts the clock
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    isActive = 0;
    const unsigned int frames = fpsFrames;
    const float angle = lightAngle;
    scriptedNow += 50;
    EXPECT_EQ(IdleStep(), 1) << "inactive: the loop waits";
    EXPECT_EQ(fpsFrames, frames);
    EXPECT_EQ(lightAngle, angle);
    const Image untouched = ReadBack();
    const unsigned char* p = untouched.At(WIDTH / 2, HEIGHT / 2);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);

    isActive = 1;
    EXPECT_EQ(IdleStep(), 0) << "active: the loop goes on";
    EXPECT_EQ(fpsFrames, frames + 1);
    EXPECT_NEAR(lightAngle, angle + 3.0f, 1e-4f) << "50 ms at 60 degrees a second";
}

// The light is placed after the view is loaded, so it stays put in the world whatever the
// view: after a frame whose view changed since the frame before, light 0 (which GL keeps in
// eye coordinates) stands where this frame's view puts the light's world position, in the
// eye's view and in the overview alike. Placed before the view, it would follow the view of
// the frame before.
struct ViewChange {
    const char* name;
    void (*change)();
};
void PrintTo(const ViewChange& c, std::ostream* out) { *out << c.name; }

class LightAfterTheView : public RenderGl, public ::testing::WithParamInterface<ViewChange> {};

TEST_P(LightAfterTheView, LightStandsWhereThisFramesViewPutsIt) {
    platform_testing::SetClockHook(ScriptedClock);
    hDC = gl_.dc;
    clockStarted = false;
    RenderFrame();
    GetParam().change();
    scriptedNow += 50;
    RenderFrame();

    // The world-to-eye transform this frame drew through, built apart from the frame.
    GLfloat view[16];
    if (viewFrame.flags & VF_OVERVIEW) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        gluLookAt(5.0, 5.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        glGetFloatv(GL_MODELVIEW_MATRIX, view);
        glPopMatrix();
    } else {
        std::memcpy(view, viewFrame.matrix.m, sizeof view);
    }
    const float world[4] = {lightPosition.x, lightPosition.y, lightPosition.z, 1.0f};
    GLfloat position[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    for (int r = 0; r < 4; ++r) {
        float expected = 0.0f;
        for (int c = 0; c < 4; ++c) expected += view[4 * c + r] * world[c];
        EXPECT_NEAR(position[r], expected, 1e-4f) << "row " << r;
    }
}

const ViewChange viewChanges[] = {
    {"TurnedAndMoved",
     [] {
         viewFrame.SetPosition(Vector3(2.0f, 1.0f, 8.0f));
         viewFrame.Yaw(0.8f);
         viewFrame.Pitch(-0.3f);
     }},
    {"ToTheOverview", [] { viewFrame.flags |= VF_OVERVIEW; }},
    {"Rolled", [] { viewFrame.Roll(1.2f); }},
};
INSTANTIATE_TEST_SUITE_P(Views, LightAfterTheView, ::testing::ValuesIn(viewChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The rate text goes into the caption of hMainWnd when windowed, and only
// into windowTitle in full screen: two frames 1 s apart give 2 fps.
struct CaptionCase {
    const char* name;
    int fullscreen;
    const char* caption;
    const char* title;
};
void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.name; }

class RateCaption : public RenderGl, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(RateCaption, FollowsTheDisplayMode) {
    const CaptionCase& c = GetParam();
    platform_testing::SetClockHook(ScriptedClock);
    hMainWnd = gl_.window;
    isFullscreen = c.fullscreen;
    std::strcpy(windowTitle, "Relievo");
    scriptedNow = 40000;
    UpdateFrameClock();
    scriptedNow += 1000;
    UpdateFrameClock();
    char caption[100] = {};
    GetWindowTextA(gl_.window, caption, sizeof caption);
    EXPECT_STREQ(caption, c.caption);
    EXPECT_STREQ(windowTitle, c.title);
}

const CaptionCase captionCases[] = {
    {"Windowed", 0, "Relievo [2 fps]", "Relievo [2 fps]"},
    {"FullScreenLeavesTheCaption", 1, "gl test", "2 fps"},
};
INSTANTIATE_TEST_SUITE_P(Modes, RateCaption, ::testing::ValuesIn(captionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
