// parameters.cpp -- the live parameters, at their defaults until the panel changes them.
#include "render/parameters.h"

EmbossParameters embossParameters = EMBOSS_DEFAULTS;

void ResetEmbossParameters() { embossParameters = EMBOSS_DEFAULTS; }
