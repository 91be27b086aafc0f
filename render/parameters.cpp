// parameters.cpp -- the emboss parameters' reset to their defaults, and the passes a view
// draws.
#include "render/parameters.h"

void ResetEmbossParameters() { embossParameters = EMBOSS_DEFAULTS; }

EmbossPasses PassesToDraw() {
    switch (passView) {
    case PASS_VIEW_FIRST: return {true, false, false};
    case PASS_VIEW_SECOND: return {false, true, false};
    default: break;
    }
    const bool relief = bumpMode != BaseTextureOnly;
    return {relief, relief, bumpMode != HeightMapOnly};
}
