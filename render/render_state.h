// render_state.h -- the fixed light and render state of every new context.
#pragma once

void InitLights();
void InitRenderStates();
