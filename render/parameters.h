// parameters.h -- the live parameters as the renderers take them: which passes a view draws,
// and the panel's way back to the defaults. The variables, their types and ranges are
// program-wide state (state/state.h).
#pragma once

#include "state/state.h"

// Puts every emboss parameter back to its default (EMBOSS_DEFAULTS).
void ResetEmbossParameters();

// What a renderer draws this frame, from bumpMode and passView: the height texture (pass 1,
// unit 0), the shifted inverse (pass 2, unit 1) and the lit base pass.
struct EmbossPasses {
    bool height;
    bool shiftedInverse;
    bool base;
};
EmbossPasses PassesToDraw();
