// render_gl_support.h -- what the renderer read-back tests share: the scene
// set up as the program sets it up, read-backs, projected points, a
// snapshot of the GL state the renderers touch, and the scene's fixture.
#pragma once

#include <string>
#include <vector>

#include "math/vector3.h"
#include "tests/gl/gl_fixture.h"
#include "tests/gl/gl_state.h"

namespace render_gl {

constexpr int WIDTH = 600;
constexpr int HEIGHT = 500;

// With a context current on a WIDTH x HEIGHT drawable: the light and render
// state, the projection of the window procedure, the eye at (0, 0, 10), the
// entry points and the three textures from the assets (copied into the
// working directory first).
void SetUpScene();

// Clears, loads the view, puts the light at lightDegrees on its orbit through
// AnimateLight and runs one renderer in the current bumpMode, without a swap:
// one of the two emboss renderers, the per-pixel renderer, or the difference
// view (with the emboss renderer useMultitexture chooses).
enum Renderer { MULTIPASS, MULTITEXTURE, PER_PIXEL, DIFFERENCE };
// "Multipass", "Multitexture", ...: for the names of parameterised cases.
const char* RendererName(Renderer renderer);
void DrawPlane(Renderer renderer, float lightDegrees);

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows bottom-up, as glReadPixels gives them
    const unsigned char* At(int x, int y) const { return &rgb[3 * (y * width + x)]; }
};
Image ReadBack();

// Clears and draws the texture alone over the plane (a textured quad, GL_REPLACE, unlit), read
// back: what a pass drawing only that texture shows.
Image TextureOnThePlane(unsigned int texture);

// Window coordinates of a world point through the current matrices.
void Project(const Vector3& world, int* x, int* y);

// The pieces of state either renderer sets or leaves, by name.
gl_test::GlState SnapshotRenderState();

// A hidden WIDTH x HEIGHT window (the main window's size as it is made; its client area is
// 600 x 481, under the 19 rows of the menu bar) with the scene set up in its fresh context,
// bumpMode All, the three-pass renderer and the default parameters; the program-wide state
// the tests change is put back after each.
class SceneTest : public gl_test::GlTest {
protected:
    SceneTest() : GlTest(WIDTH, HEIGHT) {}
    void SetUp() override;
    void TearDown() override;
};

}  // namespace render_gl
