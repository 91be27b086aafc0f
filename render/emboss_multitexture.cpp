// emboss_multitexture.cpp -- emboss over two texture units: the relief formed
// in the texture combiner in one pass (unit 0 replaces the colour by H/2,
// unit 1 adds (1 - H)/2 at the shifted coordinates), then the same lit base
// pass and light marker as the one-unit renderer.
//
// Both units' environments are set every frame, so nothing depends on what
// the texture upload, the other renderer or an earlier pass view left; unit 1
// is off again before the base pass, and unit 0 is the active unit on return.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/extensions.h"
#include "image/emboss_textures.h"
#include "render/emboss.h"
#include "render/emboss_grid.h"
#include "render/parameters.h"
#include "state/state.h"

static void EmitTwoUnitVertex(const GridVertex& vertex) {
    using arb::glMultiTexCoord2fARB;
    const Vector3 d = ShiftTowardLight(vertex.position, lightPosition);
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, vertex.s, vertex.t);
    glMultiTexCoord2fARB(GL_TEXTURE1_ARB, vertex.s + d.x, vertex.t + d.y);
    glVertex3fv(&vertex.position.x);
}

void DrawEmbossMultitexture() {
    using arb::glActiveTextureARB;
    const EmbossPasses draw = PassesToDraw();

    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);

    // Unit 0: the H/2 texel replaces the fragment colour.
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_EXT));
    glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_EXT, static_cast<GLfloat>(GL_REPLACE));

    // Unit 1: its (1 - H)/2 texel plus unit 0's result (the combiner's
    // default sources are this unit's texture and the previous unit). Unit 0
    // alone is seen with unit 1 off; unit 1 alone replaces unit 0's result.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    if (passView == PASS_VIEW_FIRST) {
        glDisable(GL_TEXTURE_2D);
    } else {
        glEnable(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT_INV);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_EXT));
    glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_EXT,
              static_cast<GLfloat>(passView == PASS_VIEW_SECOND ? GL_REPLACE : GL_ADD));

    // The relief in one pass, with the depth function found on entry.
    if (draw.height || draw.shiftedInverse) DrawGrid(EmitTwoUnitVertex);

    // The base pass on unit 0 alone, on the relief's depths.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TEX_BASE);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    if (bumpMode == BaseTextureOnly) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    }
    if (draw.base) DrawGrid(EmitLitVertex);

    FinishEmbossAndMarkLight();
}
