// render_per_pixel_test.cpp -- the per-pixel renderer and the difference view on a real Mesa
// context: it runs here and says why not on a driver without GLSL, it agrees with emboss where
// the height map is flat, on slopes both brighten toward the light and darken away from it,
// and the difference view is black where they agree and coloured where they do not; its
// picture of the test's own height map and base matches the committed one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "gl/shaders.h"
#include "image/bitmap_image.h"
#include "image/emboss_textures.h"
#include "image/png_file.h"
#include "platform/testing.h"
#include "render/emboss.h"
#include "render/frame.h"
#include "render/parameters.h"
#include "render/per_pixel.h"
#include "state/state.h"
#include "tests/gl/render_gl_support.h"
#include "tests/support/png.h"

using namespace render_gl;

namespace {

constexpr float kAngle = 30.0f;

class PerPixel : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PerPixelAvailable()) << PerPixelUnavailableReason();
        // The height map as the renderers have it: bump.bmp read and resampled.
        ASSERT_TRUE(bump_.Load("bump.bmp"));
    }
    // The height map's value at a texel (wrapping), its grey channel.
    int HeightAt(int s, int t) const {
        s = (s % bump_.width + bump_.width) % bump_.width;
        t = (t % bump_.height + bump_.height) % bump_.height;
        return bump_.rgb[3 * (t * bump_.width + s)];
    }
    // True when the texels within radius of (s, t) lie within spread levels of each other.
    bool FlatAround(int s, int t, int radius, int spread) const {
        int low = 255, high = 0;
        for (int dt = -radius; dt <= radius; ++dt)
            for (int ds = -radius; ds <= radius; ++ds) {
                low = std::min(low, HeightAt(s + ds, t + dt));
                high = std::max(high, HeightAt(s + ds, t + dt));
            }
        return high - low <= spread;
    }

    BitmapImage bump_;
};

// The pixel nearest a point of the plane.
struct Pixel {
    int x, y;
};
Pixel At(const Vector3& world) {
    Pixel p;
    Project(world, &p.x, &p.y);
    return p;
}

int Sum(const unsigned char* p) { return p[0] + p[1] + p[2]; }

TEST_F(PerPixel, RunsHereAndNamesItself) {
    EXPECT_STREQ(PerPixelUnavailableReason(), "");
    const struct {
        FrameRenderer renderer;
        int multitexture;
        const char* name;
    } names[] = {
        {RENDERER_EMBOSS, 0, "three passes"},
        {RENDERER_EMBOSS, 1, "two texture units"},
        {RENDERER_PER_PIXEL, 1, "per-pixel reference (GLSL)"},
        {RENDERER_DIFFERENCE, 0, "difference: emboss less the reference"},
    };
    for (const auto& n : names) {
        frameRenderer = n.renderer;
        useMultitexture = n.multitexture;
        EXPECT_STREQ(ActiveRendererName(), n.name);
    }
}

// A source the driver's compiler or linker refuses is named with the compiler's first line.
TEST_F(PerPixel, ARefusedShaderIsNamedWithTheCompilersComplaint) {
    const char* vertex = "#version 110\nvoid main() { gl_Position = ftransform(); }\n";
    const char* fragment = "#version 110\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    std::string reason;
    EXPECT_NE(BuildProgram(vertex, fragment, &reason), 0u) << reason;
    const struct {
        const char* vertex;
        const char* fragment;
        const char* prefix;
    } refused[] = {
        {vertex, "#version 110\nvoid main() { gl_FragColor = nothing; }\n",
         "the fragment shader: "},
        {"#version 110\nvoid main() { gl_Position = 1; }\n", fragment, "the vertex shader: "},
        {"#version 110\nvoid f();\nvoid main() { f(); gl_Position = ftransform(); }\n", fragment,
         "linking: "},
    };
    for (const auto& r : refused) {
        reason.clear();
        EXPECT_EQ(BuildProgram(r.vertex, r.fragment, &reason), 0u) << r.prefix;
        EXPECT_EQ(reason.rfind(r.prefix, 0), 0u) << reason;
        EXPECT_GT(reason.size(), std::string(r.prefix).size()) << "the complaint itself";
    }
}

// A height map of 256 x 256 texels, as the demo's: flat ground at 48, a flat plateau at 208
// over texels 64 to 191 each way, and bevels of 6 texels between them (the demo's bricks'
// slope), so the plateau's east side (toward +x) faces a light at 0 degrees and its west side
// faces away.
constexpr int kMap = 256;
int FixtureHeight(int s, int t) {
    auto rise = [](int i) {
        return i < 58    ? 0.0f
               : i < 64  ? (i - 57) / 7.0f
               : i < 192 ? 1.0f
               : i < 198 ? (198 - i) / 7.0f
                         : 0.0f;
    };
    return static_cast<int>(48 + 160 * std::min(rise(s), rise(t)));
}
void UploadFixture() {
    std::vector<unsigned char> rgb(3 * kMap * kMap);
    for (int t = 0; t < kMap; ++t)
        for (int s = 0; s < kMap; ++s)
            for (int k = 0; k < 3; ++k)
                rgb[3 * (t * kMap + s) + k] = static_cast<unsigned char>(FixtureHeight(s, t));
    ASSERT_TRUE(UploadHeightTextures(kMap, kMap, rgb.data()));
}
// The fixture's texel under a pixel of the plane, through the current matrices; false off it.
bool TexelUnder(int x, int y, int* s, int* t) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble near[3], far[3];
    gluUnProject(x + 0.5, y + 0.5, 0.0, modelview, projection, viewport, &near[0], &near[1],
                 &near[2]);
    gluUnProject(x + 0.5, y + 0.5, 1.0, modelview, projection, viewport, &far[0], &far[1], &far[2]);
    const double k = near[2] / (near[2] - far[2]);  // where the ray meets z = 0
    const double px = near[0] + k * (far[0] - near[0]), py = near[1] + k * (far[1] - near[1]);
    if (px <= -5 || px >= 5 || py <= -5 || py >= 5) return false;
    *s = static_cast<int>((px + 5) / 10 * kMap);
    *t = static_cast<int>((py + 5) / 10 * kMap);
    return true;
}
bool FixtureFlatAround(int s, int t, int radius) {
    for (int dt = -radius; dt <= radius; ++dt)
        for (int ds = -radius; ds <= radius; ++ds)
            if (FixtureHeight((s + ds + kMap) % kMap, (t + dt + kMap) % kMap) !=
                FixtureHeight(s, t))
                return false;
    return true;
}

// The test's own pictures, so that the golden one does not change with the demo's: the
// plateau and a dome as the height map, and colour gradients in a checker as the base.
void UploadGoldenScene() {
    std::vector<unsigned char> height(3 * kMap * kMap), base(3 * kMap * kMap);
    for (int t = 0; t < kMap; ++t)
        for (int s = 0; s < kMap; ++s) {
            const double r = std::hypot(s - 200.0, t - 200.0) / 40.0;
            const int dome = r < 1.0 ? static_cast<int>(48 + 160 * (1.0 - r * r)) : 0;
            unsigned char* h = &height[3 * (t * kMap + s)];
            h[0] = h[1] = h[2] = static_cast<unsigned char>(std::max(FixtureHeight(s, t), dome));
            unsigned char* b = &base[3 * (t * kMap + s)];
            const int checker = ((s / 32 + t / 32) % 2) ? 40 : 0;
            b[0] = static_cast<unsigned char>(215 - checker - s / 4);
            b[1] = static_cast<unsigned char>(110 + t / 2 - checker);
            b[2] = static_cast<unsigned char>(90 + checker);
        }
    ASSERT_TRUE(UploadHeightTextures(kMap, kMap, height.data()));
    glBindTexture(GL_TEXTURE_2D, TEX_BASE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, kMap, kMap, 0, GL_RGB, GL_UNSIGNED_BYTE, base.data());
}

// The reference of the test's pictures with the light at 210 degrees (away from the dome),
// against the committed picture made on llvmpipe: within 2 levels a channel but for a few
// pixels, which a driver that filters or rounds otherwise may move further. A failure leaves the
// frame and the difference (times 16) in the test's folder as reference.actual.png and
// reference.diff.png.
TEST_F(PerPixel, MatchesItsGoldenPicture) {
    UploadGoldenScene();
    DrawPlane(PER_PIXEL, 210.0f);
    const Image frame = ReadBack();
    png_io::Picture golden;
    std::string error;
    const std::string path = std::string(RELIEVO_SOURCE_DIR) + "/tests/gl/golden/reference.png";
    const bool read = png_io::ReadPng(path, &golden, &error);
    int worst = 0, over = 0;
    std::vector<unsigned char> difference(frame.rgb.size());
    if (read && golden.width == WIDTH && golden.height == HEIGHT) {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                int d = 0;
                for (int c = 0; c < 3; ++c) {
                    const int g = golden.rgb[3 * ((HEIGHT - 1 - y) * WIDTH + x) + c];
                    const int e = std::abs(frame.At(x, y)[c] - g);
                    d = std::max(d, e);
                    difference[3 * (y * WIDTH + x) + c] =
                        static_cast<unsigned char>(std::min(255, 16 * e));
                }
                worst = std::max(worst, d);
                over += d > 2;
            }
    }
    const bool matches =
        read && golden.width == WIDTH && golden.height == HEIGHT && over <= WIDTH * HEIGHT / 1000;
    if (!matches) {
        std::remove("reference.actual.png");
        std::remove("reference.diff.png");
        WritePngFile("reference.actual.png", WIDTH, HEIGHT, frame.rgb.data(), nullptr);
        if (read) WritePngFile("reference.diff.png", WIDTH, HEIGHT, difference.data(), nullptr);
    }
    ASSERT_TRUE(read) << error << " (the frame is in reference.actual.png)";
    ASSERT_EQ(golden.width, WIDTH);
    ASSERT_EQ(golden.height, HEIGHT);
    EXPECT_LE(over, WIDTH * HEIGHT / 1000) << "pixels more than 2 levels off; the worst " << worst;
}

// Where the height is flat (within the shift's reach and the differences' 3 texels), emboss's
// relief is mid-grey and the reference's normal is the plane's: both are the lit base texture,
// the fixed pipeline's lighting interpolated over a fine grid and the same lighting per pixel.
TEST_F(PerPixel, AgreesWithEmbossWhereTheHeightMapIsFlat) {
    UploadFixture();
    embossParameters.gridCells = 64;
    for (float angle : {0.0f, 135.0f}) {
        DrawPlane(MULTIPASS, angle);
        const Image emboss = ReadBack();
        DrawPlane(PER_PIXEL, angle);
        const Image reference = ReadBack();
        const Pixel marker = At(lightPosition);
        int flat = 0, worst = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                int s, t;
                if (!TexelUnder(x, y, &s, &t) || !FixtureFlatAround(s, t, 3)) continue;
                if (std::abs(x - marker.x) <= 4 && std::abs(y - marker.y) <= 4) continue;
                ++flat;
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d = std::max(d, std::abs(emboss.At(x, y)[k] - reference.At(x, y)[k]));
                worst = std::max(worst, d);
            }
        EXPECT_GT(flat, WIDTH * HEIGHT / 3) << "most of the plane is flat";
        // The relief's and the product's rounding: 2 levels on llvmpipe.
        EXPECT_LE(worst, 3) << "angle " << angle;
    }
}

// Where the slopes face the light both brighten the plane, where they face away both darken
// it: against the lit base without relief, the two move the same way on the plateau's bevels
// wherever the reference moves by more than a few levels, and both ways occur. (The light
// orbits wide, so that the lit base is not already clamped at full light over the bevels.)
TEST_F(PerPixel, BothBrightenSlopesFacingTheLightAndDarkenTheOthers) {
    UploadFixture();
    embossParameters.lightRadius = 8.0f;
    for (float angle : {0.0f, 160.0f}) {
        bumpMode = BaseTextureOnly;
        DrawPlane(MULTIPASS, angle);
        const Image base = ReadBack();
        bumpMode = All;
        DrawPlane(MULTIPASS, angle);
        const Image emboss = ReadBack();
        DrawPlane(PER_PIXEL, angle);
        const Image reference = ReadBack();
        int brighter = 0, darker = 0, agree = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                int s, t;
                if (!TexelUnder(x, y, &s, &t) || FixtureFlatAround(s, t, 1)) continue;
                const int b = Sum(base.At(x, y));
                const int r = Sum(reference.At(x, y)) - b, e = Sum(emboss.At(x, y)) - b;
                if (std::abs(r) < 12) continue;
                (r > 0 ? brighter : darker)++;
                agree += (r > 0) == (e > 0);
            }
        EXPECT_GT(brighter, 500) << angle;
        EXPECT_GT(darker, 500) << angle;
        EXPECT_GE(agree, 97 * (brighter + darker) / 100) << angle;
    }
}

// The difference view is the two pictures' difference, the mean of the channels times the
// gain: orange (d, d/2, 0) where emboss is brighter, blue (0, d/2, d) where it is darker. Over
// the demo's height map both occur.
TEST_F(PerPixel, DifferenceIsEmbossLessTheReferenceAmplified) {
    for (Renderer emboss : {MULTIPASS, MULTITEXTURE}) {
        useMultitexture = emboss == MULTITEXTURE;
        DrawPlane(emboss, kAngle);
        const Image e = ReadBack();
        DrawPlane(PER_PIXEL, kAngle);
        const Image r = ReadBack();
        DrawPlane(DIFFERENCE, kAngle);
        const Image d = ReadBack();
        const Pixel marker = At(lightPosition);
        int worst = 0, orange = 0, blue = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                if (std::abs(x - marker.x) <= 4 && std::abs(y - marker.y) <= 4) continue;
                const float mean = (Sum(e.At(x, y)) - Sum(r.At(x, y))) / 3.0f * differenceGain;
                const float expected[3] = {std::max(mean, 0.0f), std::abs(mean) / 2,
                                           std::max(-mean, 0.0f)};
                const unsigned char* p = d.At(x, y);
                for (int k = 0; k < 3; ++k)
                    worst = std::max(
                        worst, static_cast<int>(std::abs(p[k] - std::min(255.0f, expected[k]))));
                orange += p[0] > 16 && p[2] == 0;
                blue += p[2] > 16 && p[0] == 0;
            }
        // The view reads the reference before its rounding to 8 bits: half a level, amplified.
        EXPECT_LE(worst, static_cast<int>(differenceGain)) << RendererName(emboss);
        EXPECT_GT(orange, 5000) << RendererName(emboss);
        EXPECT_GT(blue, 5000) << RendererName(emboss);
    }
}

// Where the two agree the difference view is black, and the gain scales the rest.
TEST_F(PerPixel, DifferenceIsBlackWhereTheyAgreeAndFollowsTheGain) {
    UploadFixture();
    embossParameters.gridCells = 64;
    DrawPlane(DIFFERENCE, kAngle);
    const Image eight = ReadBack();
    differenceGain = 32.0f;
    DrawPlane(DIFFERENCE, kAngle);
    const Image thirtyTwo = ReadBack();
    const Pixel marker = At(lightPosition);
    int flatWorst = 0, slopeBright8 = 0, slopeBright32 = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            int s, t;
            if (!TexelUnder(x, y, &s, &t)) continue;
            if (std::abs(x - marker.x) <= 4 && std::abs(y - marker.y) <= 4) continue;
            if (FixtureFlatAround(s, t, 3)) {
                // Emboss and the reference 2 levels apart at most, times 8.
                flatWorst = std::max(flatWorst, Sum(eight.At(x, y)));
            } else {
                slopeBright8 += Sum(eight.At(x, y)) > 48;
                slopeBright32 += Sum(thirtyTwo.At(x, y)) > 48;
            }
        }
    EXPECT_LE(flatWorst, 3 * 16);
    EXPECT_GT(slopeBright8, 200);
    EXPECT_GT(slopeBright32, 2 * slopeBright8);
}

// The reference takes its depth from the shift scale: without a shift the height map has no
// depth and the reference is the plane lit per pixel without relief, whatever the map.
TEST_F(PerPixel, NoShiftMeansNoDepth) {
    EXPECT_FLOAT_EQ(PerPixelDepth(), 0.04f);
    embossParameters.shiftScale = 0.0f;
    EXPECT_EQ(PerPixelDepth(), 0.0f);
    DrawPlane(PER_PIXEL, kAngle);
    const Image bricks = ReadBack();
    const unsigned char grey[3] = {100, 100, 100};
    ASSERT_TRUE(UploadHeightTextures(1, 1, grey));
    DrawPlane(PER_PIXEL, kAngle);
    EXPECT_TRUE(ReadBack().rgb == bricks.rgb);
    embossParameters.shiftScale = 0.004f;
    ASSERT_TRUE(UploadHeightTextures(1, 1, grey));
    DrawPlane(PER_PIXEL, kAngle);
    EXPECT_TRUE(ReadBack().rgb == bricks.rgb) << "a flat map needs no depth";
}

// Through the real frame: the chosen renderer draws, and each leaves the state the emboss
// renderers leave, so that any renderer may follow.
DWORD scriptedNow = 20000;
uint64_t ScriptedClock() { return scriptedNow; }

TEST_F(PerPixel, TheFrameDrawsTheChosenRendererAndEachLeavesTheRestingState) {
    platform_testing::SetClockHook(ScriptedClock);
    hDC = gl_.dc;
    useMultitexture = 1;
    struct Case {
        FrameRenderer chosen;
        Renderer drawn;
    };
    for (const Case& c :
         {Case{RENDERER_PER_PIXEL, PER_PIXEL}, Case{RENDERER_DIFFERENCE, DIFFERENCE},
          Case{RENDERER_EMBOSS, MULTITEXTURE}, Case{RENDERER_PER_PIXEL, PER_PIXEL}}) {
        frameRenderer = c.chosen;
        lightAngle = kAngle;
        embossParameters.lightPaused = 1;
        scriptedNow += 20;
        RenderFrame();
        const Image frame = ReadBack();
        GLint program = -1, active = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(program, 0) << RendererName(c.drawn);
        EXPECT_EQ(active, GL_TEXTURE0) << RendererName(c.drawn);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        GLint depth = 0, binding = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depth);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        EXPECT_EQ(depth, GL_LESS);
        EXPECT_EQ(binding, static_cast<GLint>(TEX_BASE));
        for (int unit = 1; unit < 4; ++unit) {
            glsl::glActiveTexture(GL_TEXTURE0 + unit);
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "unit " << unit;
        }
        glsl::glActiveTexture(GL_TEXTURE0);
        GLfloat colour[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);

        DrawPlane(c.drawn, kAngle);
        EXPECT_TRUE(ReadBack().rgb == frame.rgb) << RendererName(c.drawn);
    }
}

}  // namespace
