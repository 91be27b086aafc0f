// render_gl_support.cpp -- scene set-up, read-backs and state snapshots for
// the renderer tests.
#include "tests/gl/render_gl_support.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include "app/app.h"
#include "gl/extensions.h"
#include "image/emboss_textures.h"
#include "platform/testing.h"
#include "render/emboss.h"
#include "render/frame.h"
#include "render/parameters.h"
#include "render/per_pixel.h"
#include "render/render_state.h"
#include "state/state.h"
#include "state/testing.h"

namespace render_gl {

// Needs a current context, since every step sets or loads GL state. May be called again in
// mid-test: it loads the asset textures afresh over any a test has replaced.
void SetUpScene() {
    InitLights();
    InitRenderStates();

    // The window procedure's own viewport and projection for a WIDTH x HEIGHT client area.
    MainWindowProc(0, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WIDTH, HEIGHT));

    viewFrame.Reset();
    viewFrame.SetPosition(Vector3(0.0f, 0.0f, 10.0f));

    // The tests of this program run in parallel in one scratch folder: each
    // copy goes in under a name of its own and is then renamed into place,
    // so that no test reads a picture another one is still writing.
    for (const std::string name : {"basetex.bmp", "bump.bmp"}) {
        // The process id keeps parallel test processes apart; a rename within one folder swaps the
        // whole file in at once, so a reader sees either the old picture or the new one.
        const std::string part = name + "." + std::to_string(getpid());
        std::filesystem::copy_file(std::string(RELIEVO_SOURCE_DIR) + "/assets/" + name, part,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(part, name);
    }
    LoadMultitextureEntryPoints();
    LoadEmbossTextures();
}

const char* RendererName(Renderer renderer) {
    // Indexed by the enumerator's value, so the names must stay in the order of Renderer and a new
    // renderer needs its entry here.
    const char* const names[] = {"Multipass", "Multitexture", "PerPixel", "Difference"};
    return names[renderer];
}

void DrawPlane(Renderer renderer, float lightDegrees) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    // GL transforms a light's position by the modelview matrix current when it is set, so the view
    // goes in before AnimateLight.
    viewFrame.Apply();
    // The real orbit step with no time passing: the light at lightDegrees.
    frameTime = 0.0f;
    lightAngle = lightDegrees;
    AnimateLight();
    switch (renderer) {
    case MULTIPASS: DrawEmbossMultipass(); break;
    case MULTITEXTURE: DrawEmbossMultitexture(); break;
    case PER_PIXEL: DrawPerPixelPlane(); break;
    case DIFFERENCE: DrawEmbossDifference(); break;
    }
    glFinish();
}

Image ReadBack() {
    Image image;
    image.width = WIDTH;
    image.height = HEIGHT;
    image.rgb.resize(3 * WIDTH * HEIGHT);
    // Rows must be packed without padding for Image::At's index 3 * (y * width + x) to hold. At
    // 600 pixels a row is 1800 bytes, a multiple of the default 4 too; 1 keeps this true for any
    // width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // DrawPlane does not swap, so its picture is still in the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return image;
}

// Draws through the matrices already loaded, so after DrawPlane each pixel shows the same point of
// the plane as the frame did. World x = 4 gets s = 0.9. The binding and GL_REPLACE stay behind on
// the active unit.
Image TextureOnThePlane(unsigned int texture) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(-5, -5, 0);
    glTexCoord2f(1, 0), glVertex3f(5, -5, 0);
    glTexCoord2f(1, 1), glVertex3f(5, 5, 0);
    glTexCoord2f(0, 1), glVertex3f(-5, 5, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    return ReadBack();
}

// Call it while the matrices of the frame in question are still loaded. The cast drops the
// fraction to give the pixel that holds the point: 300.7 becomes 300. y counts from the bottom, as
// Image::At expects.
void Project(const Vector3& world, int* x, int* y) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    gluProject(world.x, world.y, world.z, modelview, projection, viewport, &wx, &wy, &wz);
    *x = static_cast<int>(wx);
    *y = static_cast<int>(wy);
}

gl_test::GlState SnapshotRenderState() {
    using arb::glActiveTextureARB;
    gl_test::StateReader r;
    r.Enabled("blend", GL_BLEND);
    r.Enabled("lighting", GL_LIGHTING);
    r.Enabled("depth test", GL_DEPTH_TEST);
    r.Integers("depth func", GL_DEPTH_FUNC);
    r.Integers("blend src", GL_BLEND_SRC);
    r.Integers("blend dst", GL_BLEND_DST);
    r.Floats("current colour", GL_CURRENT_COLOR, 4);
    r.Floats("point size", GL_POINT_SIZE, 1);
    // Read before the loop below switches units.
    r.Integers("active unit", GL_ACTIVE_TEXTURE_ARB);
    GLint active = GL_TEXTURE0_ARB;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        const std::string u = "unit " + std::to_string(unit) + " ";
        r.Enabled(u + "texture 2d", GL_TEXTURE_2D);
        r.Integers(u + "binding", GL_TEXTURE_BINDING_2D);
        r.TexEnv(u + "env mode", GL_TEXTURE_ENV_MODE);
        r.TexEnv(u + "combine rgb", GL_COMBINE_RGB_EXT);
    }
    // Puts the caller's unit back, so that taking a snapshot does not alter the state it records.
    glActiveTextureARB(static_cast<GLenum>(active));
    return r.state;
}

void SceneTest::SetUp() {
    GlTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function; without this check the
    // scene would be set up with no context.
    if (HasFatalFailure()) return;
    state_testing::ResetAppState();
    SetUpScene();
}

void SceneTest::TearDown() {
    state_testing::ResetAppState();
    // The hooks outlive the fixture, so a scripted clock left in place would drive the next test
    // of the process.
    platform_testing::SetClockHook(nullptr);
    platform_testing::SetLocalTimeHook(nullptr);
    GlTest::TearDown();
}

}  // namespace render_gl
