// emboss.h -- the two emboss renderers: three passes on one texture unit, or
// a combined pass over two units followed by the same base pass.
#pragma once

void DrawEmbossMultipass();
void DrawEmbossMultitexture();
