// relief_direction_test.cpp -- the relief leans the right way: on a height map
// that holds one round dome in the middle of the plane, with the light on each
// side of it in turn, the flank that faces the light comes out lighter than
// mid-grey, the flank that faces away darker, and the two flanks across the
// light's way, like the flat ground, mid-grey; in both renderers. A relief
// turned inside out (the shift away from the light, the two height textures
// exchanged) or with its axes exchanged fails here.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "image/emboss_textures.h"
#include "state/state.h"
#include "tests/gl/render_gl_support.h"
#include "tests/support/bmp_writer.h"

using namespace render_gl;

namespace {

constexpr int kSide = 128;           // texels of the dome's height map
constexpr float kDomeRadius = 0.4f;  // world units: 5 texels, 17 pixels on screen
constexpr float kFlank = kDomeRadius / 2;

// A paraboloid from 0 at its foot to 255 on top, at the centre of the plane
// (texture coordinate 0.5, 0.5), the rest flat at 0.
bmp::File DomeHeightMap() {
    // Stored bottom-up: row 0 is t = 0, y = -5.
    return bmp::GreyFile(kSide, kSide, [](int column, int row) {
        const double x = (column + 0.5) / kSide * 10 - 5, y = (row + 0.5) / kSide * 10 - 5;
        const double r = std::sqrt(x * x + y * y) / kDomeRadius;
        return static_cast<uint8_t>(r < 1 ? std::lround(255 * (1 - r * r)) : 0);
    });
}

// The scene with the dome's height textures in place of the demo's, loaded by
// the program's own LoadEmbossTextures from a folder of this process's own.
class ReliefDirection : public SceneTest, public ::testing::WithParamInterface<Renderer> {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        const std::string dir = "dome." + std::to_string(getpid());
        std::filesystem::create_directory(dir);
        ASSERT_TRUE(bmp::Write(dir + "/bump.bmp", DomeHeightMap()));
        std::filesystem::copy_file("basetex.bmp", dir + "/basetex.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        LoadEmbossTextures();
        ASSERT_EQ(chdir(".."), 0);
        std::filesystem::remove_all(dir);
        bumpMode = HeightMapOnly;
    }

    // The relief's grey at a point of the plane (channels alike: a grey height map).
    int GreyAt(const Image& image, float x, float y) {
        int px, py;
        Project(Vector3(x, y, 0.0f), &px, &py);
        const unsigned char* p = image.At(px, py);
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "not grey at " << x << ", " << y;
        return p[0];
    }
};

// With the light at 4 units from the dome's centre and 2 above the plane, the
// flanks halfway down lie 0.2 units out, where the paraboloid falls about 23
// levels over the shift: the relief there is about 128 +- 11.
TEST_P(ReliefDirection, FlankFacingTheLightIsLighterAndTheOtherDarker) {
    struct Side {
        const char* name;
        float degrees;
        float dx, dy;  // toward the light, in the plane
    };
    const Side sides[] = {
        {"east", 0, 1, 0}, {"north", 90, 0, 1}, {"west", 180, -1, 0}, {"south", 270, 0, -1}};
    for (const Side& side : sides) {
        DrawPlane(GetParam(), side.degrees);
        const Image image = ReadBack();
        const int facing = GreyAt(image, kFlank * side.dx, kFlank * side.dy);
        const int away = GreyAt(image, -kFlank * side.dx, -kFlank * side.dy);
        const int across1 = GreyAt(image, -kFlank * side.dy, kFlank * side.dx);
        const int across2 = GreyAt(image, kFlank * side.dy, -kFlank * side.dx);
        const int ground = GreyAt(image, 2.5f, -2.0f);
        EXPECT_GE(facing, 128 + 6) << "the flank facing the light, light in the " << side.name;
        EXPECT_LE(away, 128 - 6) << "the flank facing away, light in the " << side.name;
        EXPECT_NEAR(across1, 128, 2)
            << "a flank across the light's way, light in the " << side.name;
        EXPECT_NEAR(across2, 128, 2)
            << "a flank across the light's way, light in the " << side.name;
        EXPECT_NEAR(ground, 128, 1) << "the flat ground, light in the " << side.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, ReliefDirection, ::testing::Values(MULTIPASS, MULTITEXTURE),
                         [](const auto& info) { return std::string(RendererName(info.param)); });

}  // namespace
