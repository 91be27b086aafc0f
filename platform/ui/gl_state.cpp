// gl_state.cpp -- keeping the program's GL state intact around the overlay.
//
//  [x] every server attribute group (glPushAttrib(GL_ALL_ATTRIB_BITS)): enables, the
//      bound texture and environment of every unit, the active unit, current colour,
//      viewport, scissor, blend, depth and stencil functions, polygon mode, matrix mode,
//      read and draw buffers, lighting, fog, pixel transfer
//  [x] every client group (glPushClientAttrib): arrays, their pointers, the client
//      active unit, pixel store
//  [x] the projection, modelview and unit-0 texture matrices, read back and reloaded
//      exactly (the stacks are left at the depth the program had them)
//  [~] buffer objects, framebuffer objects: the program uses none, so they stay bound
//      as they are and the overlay draws from client memory into the window
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/ui/ui_local.h"

namespace platform {

GlStateGuard::GlStateGuard() {
    glGetFloatv(GL_PROJECTION_MATRIX, projection_);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview_);
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    textureUnits_ = units > 0 ? units : 1;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);

    // Texturing off on every unit but 0, whatever the program's renderer left.
    for (int unit = textureUnits_ - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_1D);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_3D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
    }
    // Unit 0 is active now; its texture matrix becomes the identity for the overlay.
    glGetFloatv(GL_TEXTURE_MATRIX, texture_);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glClientActiveTexture(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_COLOR_SUM);
    for (int plane = 0; plane < 6; ++plane) glDisable(GL_CLIP_PLANE0 + plane);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glMatrixMode(GL_MODELVIEW);
}

GlStateGuard::~GlStateGuard() {
    // Matrices first, while unit 0 is active; the pops then restore the matrix
    // mode, the active units and everything else.
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(texture_);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection_);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelview_);
    glPopClientAttrib();
    glPopAttrib();
}

void ReadFromFrameBuffer() {
    GLboolean doubleBuffered = GL_TRUE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
}

void AllocateCopyTexture(int internalFormat, unsigned format, int width, int height) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 nullptr);
}

void DrawTexturedRows(unsigned texture, int width, int height, float bottom, float top, float sMax,
                      float tMax) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float right = (float)width;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, bottom);
    glTexCoord2f(sMax, 0.0f);
    glVertex2f(right, bottom);
    glTexCoord2f(sMax, tMax);
    glVertex2f(right, top);
    glTexCoord2f(0.0f, tMax);
    glVertex2f(0.0f, top);
    glEnd();
}

}  // namespace platform
