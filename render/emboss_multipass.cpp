// emboss_multipass.cpp -- emboss on one texture unit: the height texture, the
// inverted height texture added at coordinates shifted toward the light, then
// the lit base texture multiplied in, and the light marker.
//
// Every state change is made in every bump mode and pass view; only the drawing
// is skipped, so the state on return is the same whatever the mode.
#include <GL/gl.h>

#include "image/emboss_textures.h"
#include "render/emboss.h"
#include "render/emboss_grid.h"
#include "render/parameters.h"
#include "state/state.h"

static void EmitShiftedVertex(const GridVertex& vertex) {
    const Vector3 d = ShiftTowardLight(vertex.position, lightPosition);
    glTexCoord2f(vertex.s + d.x, vertex.t + d.y);
    glVertex3fv(&vertex.position.x);
}

void DrawEmbossMultipass() {
    const EmbossPasses draw = PassesToDraw();

    // Pass 1: H/2, unlit, no blending. Lighting is off and the current colour
    // white, so GL_MODULATE (or GL_DECAL on the very first frame) leaves the
    // texel as it is.
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT);
    if (draw.height) DrawGrid(EmitPlainVertex);

    // Pass 2: (1 - H)/2 added at the shifted coordinates, on pass 1's depths.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthFunc(GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT_INV);
    if (draw.shiftedInverse) DrawGrid(EmitShiftedVertex);

    // Pass 3: the lit base texture times twice the relief in the buffer.
    glEnable(GL_LIGHTING);
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    if (bumpMode == BaseTextureOnly) glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, TEX_BASE);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    if (draw.base) DrawGrid(EmitLitVertex);

    FinishEmbossAndMarkLight();
}
