// render_calls_test.cpp -- what each emboss renderer hands OpenGL for every vertex of every
// pass, recorded as issued (tests/unit/gl_recorder.cpp): the height pass at the plain
// texture coordinates, the inverted height read at coordinates shifted toward the light by
// 0.004 times the unit vector from the vertex to the light (its x on s, its y on t), each
// vertex with its own shift, on the second pass or on the second unit, and the lit base
// pass with the normal (0, 0, 1) given before the two vertices of each column. The expected
// values come from the plane's geometry, not from the renderers' helpers; the pictures these
// calls make are checked on a real context in tests/gl/render_gl_test.cpp.
#include <cmath>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "image/emboss_textures.h"
#include "render/emboss.h"
#include "state/state.h"
#include "state/testing.h"
#include "tests/unit/gl_recorder.h"

namespace {

// One vertex as the driver received it: its position and the attributes current then.
struct Vertex {
    double x, y, z;
    double s0, t0;  // unit 0 (glTexCoord2f or glMultiTexCoord2fARB on unit 0)
    double s1, t1;  // unit 1
    bool unit1;     // unit 1 had a coordinate
    double nx, ny, nz;
    bool normal;  // a normal had been given
};

// One triangle strip: the textures bound on the two units when it was drawn, whether
// lighting was on, how many normals it gave, its vertices.
struct Strip {
    unsigned texture0 = 0, texture1 = 0;
    bool lighting = false;
    int normals = 0;
    std::vector<Vertex> vertices;
};

// Replays the recorded calls as the driver would track them.
std::vector<Strip> Strips() {
    std::vector<Strip> strips;
    unsigned active = 0, bound[2] = {0, 0};
    bool lighting = false, inStrip = false;
    Vertex current{};
    for (const gl_recorder::Call& c : gl_recorder::Calls()) {
        const std::vector<double>& a = c.args;
        if (c.name == "glActiveTextureARB") {
            active = unsigned(a[0]) - GL_TEXTURE0_ARB;
        } else if (c.name == "glBindTexture") {
            bound[active] = unsigned(a[1]);
        } else if (c.name == "glEnable" || c.name == "glDisable") {
            if (unsigned(a[0]) == GL_LIGHTING) lighting = c.name == "glEnable";
        } else if (c.name == "glBegin" && unsigned(a[0]) == GL_TRIANGLE_STRIP) {
            strips.push_back(Strip{bound[0], bound[1], lighting, 0, {}});
            inStrip = true;
            current.unit1 = false;
        } else if (c.name == "glEnd") {
            inStrip = false;
        } else if (c.name == "glTexCoord2f") {
            current.s0 = a[0], current.t0 = a[1];
        } else if (c.name == "glMultiTexCoord2fARB") {
            if (unsigned(a[0]) == GL_TEXTURE0_ARB) {
                current.s0 = a[1], current.t0 = a[2];
            } else {
                current.s1 = a[1], current.t1 = a[2];
                current.unit1 = true;
            }
        } else if (c.name == "glNormal3f") {
            current.nx = a[0], current.ny = a[1], current.nz = a[2];
            current.normal = true;
            if (inStrip) ++strips.back().normals;
        } else if (c.name == "glVertex3f" && inStrip) {
            current.x = a[0], current.y = a[1], current.z = a[2];
            strips.back().vertices.push_back(current);
        }
    }
    return strips;
}

// The texture coordinate the plane carries at a point: s from 0 at x = -5 to 1 at x = 5,
// t likewise along y.
double PlainS(const Vertex& v) { return (v.x + 5.0) / 10.0; }
double PlainT(const Vertex& v) { return (v.y + 5.0) / 10.0; }

struct Light {
    const char* name;
    double x, y;  // on the orbit, 2 above the plane
};

// 0.004 times the unit vector from the vertex toward the light: its x and y.
void Shift(const Vertex& v, const Light& light, double* ds, double* dt) {
    const double dx = light.x - v.x, dy = light.y - v.y, dz = 2.0 - v.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    *ds = 0.004 * dx / length;
    *dt = 0.004 * dy / length;
}

// Float coordinates near 1 and a shift of 0.004: a wrong sign, axis or length is 1e-4 off
// or more.
constexpr double kTolerance = 1e-6;

struct RendererCase {
    const char* name;
    int multitexture;
    Light light;
    friend void PrintTo(const RendererCase& c, std::ostream* os) { *os << c.name; }
};

class RendererCalls : public ::testing::TestWithParam<RendererCase> {
protected:
    void SetUp() override {
        state_testing::ResetAppState();
        gl_recorder::RecordMultitextureEntryPoints();
        bumpMode = All;
        lightPosition = Vector3(float(GetParam().light.x), float(GetParam().light.y), 2.0f);
        gl_recorder::Clear();
        if (GetParam().multitexture) {
            DrawEmbossMultitexture();
        } else {
            DrawEmbossMultipass();
        }
        strips_ = Strips();
    }
    void TearDown() override { state_testing::ResetAppState(); }

    // The strips drawn with the texture on unit 0 (and on unit 1).
    std::vector<Strip> Drawn(unsigned texture0, unsigned texture1 = 0) const {
        std::vector<Strip> found;
        for (const Strip& s : strips_)
            if (s.texture0 == texture0 && (!texture1 || s.texture1 == texture1)) found.push_back(s);
        return found;
    }

    std::vector<Strip> strips_;
};

// The grid: ten strips of 22 vertices covering -5..5 in x and y at z = 0.
void ExpectPlane(const std::vector<Strip>& strips, const char* pass) {
    ASSERT_EQ(strips.size(), 10u) << pass;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Strip& s : strips) {
        ASSERT_EQ(s.vertices.size(), 22u) << pass;
        for (const Vertex& v : s.vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            EXPECT_EQ(v.z, 0.0) << pass;
        }
    }
    EXPECT_EQ(minX, -5.0) << pass;
    EXPECT_EQ(maxX, 5.0) << pass;
    EXPECT_EQ(minY, -5.0) << pass;
    EXPECT_EQ(maxY, 5.0) << pass;
}

TEST_P(RendererCalls, TheReliefReadsTheInverseShiftedTowardTheLightAtEachVertex) {
    const Light& light = GetParam().light;
    // The height at the plain coordinates, and the inverse at the shifted ones: on a second
    // pass of its own, or on unit 1 of the same pass.
    const std::vector<Strip> height = Drawn(TEX_HEIGHT);
    const std::vector<Strip> inverse =
        GetParam().multitexture ? Drawn(TEX_HEIGHT, TEX_HEIGHT_INV) : Drawn(TEX_HEIGHT_INV);
    ExpectPlane(height, "height");
    ExpectPlane(inverse, "inverse");
    for (const Strip& strip : height) {
        EXPECT_FALSE(strip.lighting) << "the relief is drawn unlit";
        for (const Vertex& v : strip.vertices) {
            EXPECT_NEAR(v.s0, PlainS(v), kTolerance) << v.x << ", " << v.y;
            EXPECT_NEAR(v.t0, PlainT(v), kTolerance) << v.x << ", " << v.y;
        }
    }
    for (const Strip& strip : inverse) {
        for (const Vertex& v : strip.vertices) {
            double ds, dt;
            Shift(v, light, &ds, &dt);
            const double s = GetParam().multitexture ? v.s1 : v.s0;
            const double t = GetParam().multitexture ? v.t1 : v.t0;
            EXPECT_EQ(v.unit1, GetParam().multitexture != 0);
            EXPECT_NEAR(s, PlainS(v) + ds, kTolerance) << "s at " << v.x << ", " << v.y;
            EXPECT_NEAR(t, PlainT(v) + dt, kTolerance) << "t at " << v.x << ", " << v.y;
        }
    }
}

TEST_P(RendererCalls, TheBasePassIsLitWithTheNormalOfThePlaneBeforeEachColumn) {
    const std::vector<Strip> base = Drawn(TEX_BASE);
    ExpectPlane(base, "base");
    for (const Strip& strip : base) {
        EXPECT_TRUE(strip.lighting);
        EXPECT_EQ(strip.normals, 11) << "one normal a column";
        for (const Vertex& v : strip.vertices) {
            ASSERT_TRUE(v.normal);
            EXPECT_EQ(v.nx, 0.0);
            EXPECT_EQ(v.ny, 0.0);
            EXPECT_EQ(v.nz, 1.0);
            EXPECT_NEAR(v.s0, PlainS(v), kTolerance);
            EXPECT_NEAR(v.t0, PlainT(v), kTolerance);
        }
    }
}

// Lights around the orbit (radius 4): along +x, along +y, on the diagonal behind, and at
// 100 degrees, where every shift has its own sign on each axis.
const Light kLights[] = {
    {"Angle0", 4.0, 0.0},
    {"Angle90", 0.0, 4.0},
    {"Angle225", -2.8284271, -2.8284271},
    {"Angle100", -0.6945927, 3.9392310},
};

std::vector<RendererCase> Cases() {
    std::vector<RendererCase> cases;
    static std::vector<std::string> names;
    names.reserve(8);
    for (int multitexture : {0, 1})
        for (const Light& light : kLights) {
            names.push_back(std::string(multitexture ? "TwoUnits" : "ThreePasses") + light.name);
            cases.push_back({names.back().c_str(), multitexture, light});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Renderers, RendererCalls, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RendererCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
