// render_pass_views_test.cpp -- the passes one by one, read back from a real Mesa context: the
// first pass alone is the half-height texture as it lies on the plane, the second alone the
// shifted inverse, the two added are the relief; the two-unit renderer's units alone are the
// three-pass renderer's passes alone; the base pass is not drawn in either view, the marker is.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "image/emboss_textures.h"
#include "render/parameters.h"
#include "state/state.h"
#include "tests/gl/render_gl_support.h"

using namespace render_gl;

namespace {

constexpr float kAngle = 70.0f;

class PassViews : public SceneTest {
protected:
    Image Draw(Renderer renderer, PassView view, BumpMode mode = All) {
        passView = view;
        bumpMode = mode;
        DrawPlane(renderer, kAngle);
        return ReadBack();
    }
    // The largest channel difference between two pictures away from the marker, and how many
    // plane pixels the comparison saw.
    static int Worst(const Image& a, const Image& b, int* compared = nullptr) {
        int mx, my;
        Project(lightPosition, &mx, &my);
        int worst = 0, n = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                if (std::abs(x - mx) <= 4 && std::abs(y - my) <= 4) continue;
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(a.At(x, y)[c] - b.At(x, y)[c]));
                ++n;
            }
        if (compared) *compared = n;
        return worst;
    }
};

TEST_F(PassViews, FirstPassAloneIsTheHalfHeightTexture) {
    const Image first = Draw(MULTIPASS, PASS_VIEW_FIRST);
    const Image height = TextureOnThePlane(TEX_HEIGHT);
    EXPECT_LE(Worst(first, height), 1);
    // A grey height map gives grey passes: the base texture's colours are not in them
    // (the yellow marker is).
    int mx, my;
    Project(lightPosition, &mx, &my);
    int coloured = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (std::abs(x - mx) <= 4 && std::abs(y - my) <= 4) continue;
            const unsigned char* p = first.At(x, y);
            coloured += p[0] != p[1] || p[0] != p[2];
        }
    EXPECT_EQ(coloured, 0);
}

// Framebuffer addition of the two views gives the relief (saturated at 255, as blending is).
TEST_F(PassViews, FirstAndSecondAddUpToTheRelief) {
    const Image first = Draw(MULTIPASS, PASS_VIEW_FIRST);
    const Image second = Draw(MULTIPASS, PASS_VIEW_SECOND);
    const Image relief = Draw(MULTIPASS, PASS_VIEW_BUMP_MODE, HeightMapOnly);
    Image sum = first;
    for (size_t k = 0; k < sum.rgb.size(); ++k)
        sum.rgb[k] = std::min(255, first.rgb[k] + second.rgb[k]);
    EXPECT_LE(Worst(sum, relief), 1);
    // The second pass is not the first: it holds the inverse, the first the height.
    EXPECT_GE(Worst(first, second), 64);

    // Straight below the light the shift is zero: the inverse there is 128 less the height.
    int x, y;
    Project({lightPosition.x, lightPosition.y, 0.0f}, &x, &y);
    EXPECT_NEAR(first.At(x, y)[0] + second.At(x, y)[0], 128, 1);
}

// Unit 0 alone is the first pass alone and unit 1 alone the second: each unit's texel as the
// three-pass renderer draws it in its own pass.
TEST_F(PassViews, TwoUnitsAloneAreThePassesAlone) {
    struct ViewCase {
        PassView view;
        const char* name;
    };
    for (const ViewCase& c :
         {ViewCase{PASS_VIEW_FIRST, "unit 0"}, ViewCase{PASS_VIEW_SECOND, "unit 1"}}) {
        const Image units = Draw(MULTITEXTURE, c.view);
        const Image passes = Draw(MULTIPASS, c.view);
        int compared = 0;
        EXPECT_LE(Worst(units, passes, &compared), 1) << c.name;
        EXPECT_GT(compared, WIDTH * HEIGHT / 2);
    }
}

// The relief, lit-base and product views are the Bump menu's modes, for both renderers; a view
// of one pass alone leaves the base pass out whatever the mode, and draws the marker.
TEST_F(PassViews, TheBumpModesAreTheOtherViewsAndTheMarkerStays) {
    for (Renderer renderer : {MULTIPASS, MULTITEXTURE}) {
        const Image all = Draw(renderer, PASS_VIEW_BUMP_MODE, All);
        const Image base = Draw(renderer, PASS_VIEW_BUMP_MODE, BaseTextureOnly);
        const Image relief = Draw(renderer, PASS_VIEW_BUMP_MODE, HeightMapOnly);
        EXPECT_GE(Worst(all, base), 16) << RendererName(renderer);
        EXPECT_GE(Worst(all, relief), 16) << RendererName(renderer);
        for (BumpMode mode : {All, BaseTextureOnly}) {
            const Image alone = Draw(renderer, PASS_VIEW_FIRST, mode);
            EXPECT_EQ(Worst(alone, Draw(renderer, PASS_VIEW_FIRST, HeightMapOnly)), 0)
                << RendererName(renderer) << " mode " << mode;
            int x, y;
            Project(lightPosition, &x, &y);
            EXPECT_EQ(alone.At(x, y)[0], 255);
            EXPECT_EQ(alone.At(x, y)[1], 255);
            EXPECT_EQ(alone.At(x, y)[2], 0);
        }
    }
}

// Back to the Bump menu's view, the two-unit renderer leaves the state of its description:
// unit 1 bound to the inverse with GL_ADD, whatever view came before.
TEST_F(PassViews, ReturningToTheBumpModeRestoresTheTwoUnitState) {
    Draw(MULTITEXTURE, PASS_VIEW_SECOND);
    const Image again = Draw(MULTITEXTURE, PASS_VIEW_BUMP_MODE, All);
    const gl_test::GlState state = SnapshotRenderState();
    auto value = [&](const std::string& name) {
        for (const gl_test::StateEntry& e : state)
            if (e.name == name) return e.values;
        return std::vector<double>();
    };
    EXPECT_EQ(value("unit 1 combine rgb"), std::vector<double>{GL_ADD});
    EXPECT_EQ(value("unit 1 binding"), std::vector<double>{TEX_HEIGHT_INV});
    SetUpScene();
    EXPECT_EQ(Worst(again, Draw(MULTITEXTURE, PASS_VIEW_BUMP_MODE, All)), 0);
}

}  // namespace
