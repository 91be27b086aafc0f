// render_state.cpp -- light 0 and the fixed render state every new rendering
// context starts from; the renderers change lighting, texturing, blending and
// the depth function during their passes and put them back.

#include "render/render_state.h"

#include <GL/gl.h>

#include "state/state.h"

void InitLights() {
    static const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    static const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    // Given while the modelview matrix is the identity: (0, 0, 2) in eye space
    // until the first frame places the light on its orbit.
    static const GLfloat position[4] = {0.0f, 0.0f, 2.0f, 1.0f};

    appLog.LogPrintf("Initiating lights parameters\n");
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

void InitRenderStates() {
    // The specular alpha is 1.1: lighting never uses it.
    static const GLfloat materialSpecular[4] = {1.0f, 1.0f, 1.0f, 1.1f};
    static const GLfloat materialColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    appLog.LogPrintf("Setting render states\n");
    glDrawBuffer(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glPolygonMode(GL_FRONT, GL_FILL);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);  // the depth function stays GL_LESS
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DITHER);
    // The light marker is one point, drawn smoothed.
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    // 128 is the largest exponent OpenGL 1.1 accepts.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, materialColour);
}
