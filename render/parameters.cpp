// parameters.cpp -- the live parameters, at their defaults until the panel changes them, and
// the passes a view draws.
#include "render/parameters.h"

#include "state/state.h"

EmbossParameters embossParameters = EMBOSS_DEFAULTS;
PassView passView = PASS_VIEW_BUMP_MODE;
FrameRenderer frameRenderer = RENDERER_EMBOSS;
float differenceGain = DIFFERENCE_GAIN_DEFAULT;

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
