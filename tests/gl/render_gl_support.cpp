// render_gl_support.cpp -- scene set-up, read-backs and state snapshots for
// the renderer tests.
#include "tests/gl/render_gl_support.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/state.h"
#include "gl/extensions.h"
#include "image/emboss_textures.h"
#include "render/emboss.h"
#include "render/frame.h"
#include "render/render_state.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

namespace render_gl {

void SetUpScene() {
    InitLights();
    InitRenderStates();

    // The window procedure's projection for a WIDTH x HEIGHT client area.
    glViewport(0, 0, WIDTH, HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(WIDTH) / HEIGHT, 0.1, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    viewFrame.Reset();
    viewFrame.SetPosition(Vector3(0.0f, 0.0f, 10.0f));

    // The tests of this program run in parallel in one scratch folder: each
    // copy goes in under a name of its own and is then renamed into place,
    // so that no test reads a picture another one is still writing.
    for (const std::string name : {"basetex.bmp", "bump.bmp"}) {
        const std::string part = name + "." + std::to_string(getpid());
        std::filesystem::copy_file(std::string(RELIEVO_SOURCE_DIR) + "/assets/" + name, part,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(part, name);
    }
    LoadMultitextureEntryPoints();
    LoadEmbossTextures();
}

void DrawPlane(Renderer renderer, float lightDegrees) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    viewFrame.Apply();
    // The real orbit step with no time passing: the light at lightDegrees.
    frameTime = 0.0f;
    lightAngle = lightDegrees;
    AnimateLight();
    if (renderer == MULTITEXTURE) {
        DrawEmbossMultitexture();
    } else {
        DrawEmbossMultipass();
    }
    glFinish();
}

Image ReadBack() {
    Image image;
    image.width = WIDTH;
    image.height = HEIGHT;
    image.rgb.resize(3 * WIDTH * HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return image;
}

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

static std::vector<double> Floats(GLenum name, int count) {
    GLfloat v[4] = {};
    glGetFloatv(name, v);
    return std::vector<double>(v, v + count);
}

static std::vector<double> Ints(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return {static_cast<double>(v)};
}

static std::vector<double> Enabled(GLenum cap) { return {glIsEnabled(cap) ? 1.0 : 0.0}; }

static std::vector<double> EnvInt(GLenum name) {
    GLint v = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &v);
    return {static_cast<double>(v)};
}

std::vector<StateValue> SnapshotRenderState() {
    using arb::glActiveTextureARB;
    std::vector<StateValue> s = {
        {"blend", Enabled(GL_BLEND)},
        {"lighting", Enabled(GL_LIGHTING)},
        {"depth test", Enabled(GL_DEPTH_TEST)},
        {"depth func", Ints(GL_DEPTH_FUNC)},
        {"blend src", Ints(GL_BLEND_SRC)},
        {"blend dst", Ints(GL_BLEND_DST)},
        {"current colour", Floats(GL_CURRENT_COLOR, 4)},
        {"point size", Floats(GL_POINT_SIZE, 1)},
        {"active unit", Ints(GL_ACTIVE_TEXTURE_ARB)},
    };
    GLint active = GL_TEXTURE0_ARB;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        const std::string u = "unit " + std::to_string(unit) + " ";
        s.push_back({u + "texture 2d", Enabled(GL_TEXTURE_2D)});
        s.push_back({u + "binding", Ints(GL_TEXTURE_BINDING_2D)});
        s.push_back({u + "env mode", EnvInt(GL_TEXTURE_ENV_MODE)});
        s.push_back({u + "combine rgb", EnvInt(GL_COMBINE_RGB_EXT)});
    }
    glActiveTextureARB(static_cast<GLenum>(active));
    return s;
}

}  // namespace render_gl
