// render_no_glsl_test.cpp -- the per-pixel renderer on a driver that offers no GLSL: Mesa made
// to report OpenGL 1.4 (MESA_GL_VERSION_OVERRIDE, set before the first context). It says
// why it does not run, and a frame that asks for it draws with emboss.
#include <cstdlib>
#include <cstring>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "render/frame.h"
#include "render/parameters.h"
#include "render/per_pixel.h"
#include "state/state.h"
#include "tests/gl/render_gl_support.h"

using namespace render_gl;

namespace {

DWORD scriptedNow = 1000;
uint64_t ScriptedClock() { return scriptedNow; }

class WithoutGlsl : public SceneTest {};

TEST_F(WithoutGlsl, PerPixelLightingSaysWhyAndTheFrameDrawsEmboss) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_TRUE(version && std::strncmp(version, "1.4 ", 4) == 0) << "the override did not take";
    EXPECT_FALSE(PerPixelAvailable());
    EXPECT_STREQ(PerPixelUnavailableReason(), "the driver offers OpenGL 1.4; GLSL needs 2.0");

    platform_testing::SetClockHook(ScriptedClock);
    hDC = gl_.dc;
    for (FrameRenderer chosen : {RENDERER_PER_PIXEL, RENDERER_DIFFERENCE}) {
        frameRenderer = chosen;
        lightAngle = 60.0f;
        embossParameters.lightPaused = 1;
        scriptedNow += 20;
        RenderFrame();
        const Image frame = ReadBack();
        EXPECT_STREQ(ActiveRendererName(), "three passes");
        DrawPlane(MULTIPASS, 60.0f);
        EXPECT_TRUE(ReadBack().rgb == frame.rgb) << chosen;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Read by Mesa when it makes its first context.
    setenv("MESA_GL_VERSION_OVERRIDE", "1.4", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
