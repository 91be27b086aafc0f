// emboss.cpp -- the choice between the two emboss renderers.
#include "render/emboss.h"

#include "state/state.h"

void DrawEmboss() {
    if (useMultitexture) {
        DrawEmbossMultitexture();
    } else {
        DrawEmbossMultipass();
    }
}
