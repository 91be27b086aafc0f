// emboss.h -- the two emboss renderers: three passes on one texture unit, or
// a combined pass over two units followed by the same base pass.
#pragma once

void DrawEmbossMultipass();
void DrawEmbossMultitexture();

// The one of the two that useMultitexture chooses: the frame's emboss, and the
// difference view's.
void DrawEmboss();
