// per_pixel.h -- the per-pixel renderer, which the workbench holds emboss against: the same plane
// lit by the same light from the same height map and base texture, with a normal at every pixel
// made from the height map's differences (GLSL); and the difference view, emboss less per-pixel
// lighting, amplified.
//
// Nothing here runs unless the workbench asks for it: the shaders are built the first time
// per-pixel lighting is wanted in a context (and again in each new context after a display-mode
// switch).
#pragma once

// Builds the per-pixel programs in the current context if that has not been tried in it
// yet; true when they run here. Needs a current context.
bool PerPixelAvailable();
// Whether per-pixel lighting runs in the current context, as far as it is known: false also before
// PerPixelAvailable has been asked there. Builds nothing, so it may be asked from anywhere.
bool PerPixelRuns();
// Why per-pixel lighting does not run in the current context (empty when it does, or before
// PerPixelAvailable has been asked there): "the driver offers OpenGL 1.4; GLSL needs 2.0".
const char* PerPixelUnavailableReason();

// How deep, in scene units, per-pixel lighting takes the height map to be (black 0, white this):
// ten times the shift scale, 0.04 at the default. For gentle slopes emboss changes the light
// by the shift times the slope toward the light over the light's distance, per-pixel lighting
// by the depth times that slope over the light's height: the two agree at this depth as the
// light nears the zenith, and for a lower light the true slopes show more than emboss's.
float PerPixelDepth();

// Where the emboss renderers are called, with the same state on entry and on return: the plane
// lit per pixel (light 0, the material and the light model as the fixed pipeline has them, the
// eye at infinity), modulating the base texture, then the light marker. Draws nothing when
// PerPixelAvailable is false.
void DrawPerPixelPlane();

// The chosen emboss renderer's picture in the chosen view, then in its place the difference at
// each pixel: emboss less per-pixel lighting (the mean of the three channels) times differenceGain,
// orange where emboss is brighter, blue where it is darker, black where the two agree; then the
// light marker. Draws nothing when PerPixelAvailable is false.
void DrawEmbossDifference();

// The renderer the frame draws with now, for the workbench: "three passes", "two texture
// units", "per-pixel reference (GLSL)", "difference: emboss less the reference".
const char* ActiveRendererName();
