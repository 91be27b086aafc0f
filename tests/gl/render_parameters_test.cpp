// render_parameters_test.cpp -- the live parameters' effect on the real frame, read back from
// a real Mesa context: the shift scale at 0 flattens the relief to mid-grey, the grid's size
// changes the vertices every pass sends (and the relief's coarse-grid artefacts), the orbit's
// radius and height move the light and its marker, and a paused light keeps its angle while
// frames go on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "render/emboss.h"
#include "render/emboss_grid.h"
#include "render/frame.h"
#include "render/parameters.h"
#include "state/state.h"
#include "tests/gl/gl_fixture.h"
#include "tests/gl/render_gl_support.h"

using namespace render_gl;

namespace {

class Parameters : public SceneTest {
protected:
    // Pixels of the plane (lit by anything) away from the marker.
    static bool OnPlaneAwayFromMarker(const Image& base, int x, int y, int mx, int my) {
        if (std::abs(x - mx) <= 4 && std::abs(y - my) <= 4) return false;
        const unsigned char* p = base.At(x, y);
        return p[0] + p[1] + p[2] > 0;
    }
};

class EachRendererParameters : public Parameters, public ::testing::WithParamInterface<Renderer> {};

// With no shift the two height textures are read at the same point everywhere and add up to
// 128 (each filtered read rounds on its own: 128 +- 1) over the whole plane; at the default
// scale the same picture is far from flat.
TEST_P(EachRendererParameters, ShiftScaleZeroGivesAFlatMidGreyRelief) {
    bumpMode = BaseTextureOnly;
    DrawPlane(GetParam(), 40.0f);
    const Image base = ReadBack();  // where the plane is
    int mx, my;
    Project(lightPosition, &mx, &my);

    bumpMode = HeightMapOnly;
    DrawPlane(GetParam(), 40.0f);
    const Image relief = ReadBack();
    embossParameters.shiftScale = 0.0f;
    DrawPlane(GetParam(), 40.0f);
    const Image flat = ReadBack();

    int worstFlat = 0, farInRelief = 0, plane = 0;
    int histogram[10] = {};  // channels by their distance from 128
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (!OnPlaneAwayFromMarker(base, x, y, mx, my)) continue;
            ++plane;
            bool far = false;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(flat.At(x, y)[c] - 128);
                worstFlat = std::max(worstFlat, d);
                histogram[std::min(d, 9)]++;
                far = far || std::abs(relief.At(x, y)[c] - 128) > 8;
            }
            farInRelief += far;
        }
    }
    EXPECT_GT(plane, WIDTH * HEIGHT / 2) << "the plane fills most of the picture";
    // llvmpipe's filtering is off by one more at a few dozen pixels of the 565 000.
    EXPECT_LE(worstFlat, 2);
    EXPECT_GE(histogram[0] + histogram[1], 999 * (3 * plane) / 1000)
        << histogram[2] << " channels 2 off";
    EXPECT_GT(farInRelief, plane / 50) << "the default relief is not flat";
}

// Every pass sends the grid: n strips of 2 (n + 1) vertices each, 2 n triangles a strip, and
// the marker's one point, counted by the driver's pipeline statistics. (The vertices the driver
// counts depend on how it cuts long strips; the primitives they make do not.)
TEST_P(EachRendererParameters, GridSizeChangesTheVerticesEveryPassSends) {
    const auto beginQuery =
        reinterpret_cast<PFNGLBEGINQUERYPROC>(wglGetProcAddress("glBeginQuery"));
    const auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(wglGetProcAddress("glEndQuery"));
    const auto genQueries =
        reinterpret_cast<PFNGLGENQUERIESPROC>(wglGetProcAddress("glGenQueries"));
    const auto queryResult =
        reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(wglGetProcAddress("glGetQueryObjectuiv"));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "GL_ARB_pipeline_statistics_query") ||
        !beginQuery || !endQuery || !genQueries || !queryResult)
        GTEST_SKIP() << "the driver counts no submitted vertices";

    const int passes = GetParam() == MULTITEXTURE ? 2 : 3;
    GLuint query = 0;
    genQueries(1, &query);
    for (int cells : {1, 10, 64}) {
        embossParameters.gridCells = cells;
        beginQuery(GL_PRIMITIVES_SUBMITTED_ARB, query);
        DrawPlane(GetParam(), 40.0f);
        endQuery(GL_PRIMITIVES_SUBMITTED_ARB);
        GLuint primitives = 0;
        queryResult(query, GL_QUERY_RESULT, &primitives);
        const int strips = passes * cells;
        EXPECT_EQ(primitives, static_cast<GLuint>(strips * (GridStripVertices(cells) - 2) + 1))
            << cells;
    }
}

// The shift is made per vertex and interpolated across each cell: one cell a side spreads
// the shifts of the plane's four corners over the whole plane, so the relief differs from the
// demo's grid; a finer grid than the demo's changes it little.
TEST_P(EachRendererParameters, CoarseGridShowsThePerVertexShiftsArtefacts) {
    bumpMode = HeightMapOnly;
    auto reliefWith = [&](int cells) {
        embossParameters.gridCells = cells;
        DrawPlane(GetParam(), 40.0f);
        return ReadBack();
    };
    const Image demo = reliefWith(10), coarse = reliefWith(1), fine = reliefWith(64);
    auto changed = [&](const Image& other) {
        int n = 0;
        for (size_t k = 0; k < demo.rgb.size(); k += 3)
            n += std::abs(other.rgb[k] - demo.rgb[k]) > 4;
        return n;
    };
    EXPECT_GT(changed(coarse), 3 * changed(fine) + 100)
        << "coarse " << changed(coarse) << " fine " << changed(fine);
}

INSTANTIATE_TEST_SUITE_P(Renderers, EachRendererParameters,
                         ::testing::Values(MULTIPASS, MULTITEXTURE),
                         [](const auto& info) { return std::string(RendererName(info.param)); });

// The marker stands at the orbit's radius and height, and the light lights the plane from
// there: the point below it is the brightest of the lit base texture's neighbourhood.
TEST_F(Parameters, RadiusAndHeightMoveTheLightAndItsMarker) {
    struct Orbit {
        float radius, height, angle;
    };
    for (const Orbit& o :
         {Orbit{4.0f, 2.0f, 0.0f}, Orbit{1.5f, 0.5f, 90.0f}, Orbit{2.0f, 6.0f, 200.0f}}) {
        embossParameters.lightRadius = o.radius;
        embossParameters.lightHeight = o.height;
        bumpMode = All;
        DrawPlane(MULTIPASS, o.angle);
        EXPECT_NEAR(lightPosition.z, o.height, 1e-6f);
        EXPECT_NEAR(std::hypot(lightPosition.x, lightPosition.y), o.radius, 1e-5f);
        GLfloat position[4] = {};
        glGetLightfv(GL_LIGHT0, GL_POSITION, position);  // in eye space: the view is a translation
        EXPECT_NEAR(position[2], o.height - 10.0f, 1e-5f) << "the eye stands 10 above the plane";
        int x, y;
        Project(lightPosition, &x, &y);
        const Image image = ReadBack();
        const unsigned char* p = image.At(x, y);
        EXPECT_EQ(p[0], 255) << o.radius;
        EXPECT_EQ(p[1], 255) << o.radius;
        EXPECT_EQ(p[2], 0) << o.radius;
    }
}

DWORD scriptedNow = 9000;
uint64_t ScriptedClock() { return scriptedNow; }

// Frames of 50 ms through the real RenderFrame: paused, the angle and the marker stay put
// while the frames go on; going on again, the light moves at the live speed.
TEST_F(Parameters, PausedLightKeepsItsAngleWhileFramesGoOn) {
    platform_testing::SetClockHook(ScriptedClock);
    hDC = gl_.dc;
    lightAngle = 100.0f;
    RenderFrame();
    embossParameters.lightPaused = 1;
    int x0 = 0, y0 = 0;
    for (int frame = 0; frame < 10; ++frame) {
        scriptedNow += 50;
        RenderFrame();
        EXPECT_EQ(lightAngle, 100.0f) << frame;
        int x, y;
        Project(lightPosition, &x, &y);
        if (frame == 0) {
            x0 = x;
            y0 = y;
        }
        EXPECT_EQ(x, x0);
        EXPECT_EQ(y, y0);
    }
    embossParameters.lightPaused = 0;
    embossParameters.lightSpeed = 180.0f;
    scriptedNow += 50;
    RenderFrame();
    EXPECT_NEAR(lightAngle, 109.0f, 1e-4f);
}

}  // namespace
