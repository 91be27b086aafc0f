// parameters.h -- the emboss effect's live parameters: the shift toward the light, the
// light's orbit and the plane's grid. The frame, the light and both renderers read them
// every frame. They start at the demo's own values and change only when the workbench
// panel changes them, so a run that never opens the panel draws with exactly these.
#pragma once

struct EmbossParameters {
    float shiftScale;   // the shift toward the light per unit of its horizontal part
    float lightRadius;  // the orbit's radius around the plane's normal, scene units
    float lightHeight;  // the orbit's height above the plane, scene units
    float lightSpeed;   // degrees a second along the orbit
    int lightPaused;    // non-zero: the light stands where it is
    int gridCells;      // cells per side of the grid every pass draws
};

// 0.004; an orbit of radius 4 at 2 units above the plane, at 60 degrees a second (one turn
// in 6 seconds); 10 x 10 cells.
constexpr EmbossParameters EMBOSS_DEFAULTS = {0.004f, 4.0f, 2.0f, 60.0f, 0, 10};

// The ranges the panel offers. The height stays above 0, so the light never lies in the
// plane and the direction from a vertex toward it is never zero.
constexpr float SHIFT_SCALE_MIN = 0.0f;
constexpr float SHIFT_SCALE_MAX = 0.02f;
constexpr float LIGHT_RADIUS_MIN = 0.0f;
constexpr float LIGHT_RADIUS_MAX = 8.0f;
constexpr float LIGHT_HEIGHT_MIN = 0.25f;
constexpr float LIGHT_HEIGHT_MAX = 8.0f;
constexpr float LIGHT_SPEED_MIN = -180.0f;
constexpr float LIGHT_SPEED_MAX = 180.0f;
constexpr int GRID_CELLS_MIN = 1;
constexpr int GRID_CELLS_MAX = 64;

extern EmbossParameters embossParameters;  // EMBOSS_DEFAULTS at start

// Puts every parameter back to its default.
void ResetEmbossParameters();

// The stage of the effect the renderers show. By default the Bump menu's mode decides (the
// relief, the lit base or their product); the two other views take the relief apart.
enum PassView : int {
    PASS_VIEW_BUMP_MODE = 0,  // as bumpMode: the relief, the lit base or the product
    PASS_VIEW_FIRST = 1,      // the first pass alone (two units: unit 0 alone): H / 2
    PASS_VIEW_SECOND = 2,     // the second pass alone (two units: unit 1 alone): (1 - H) / 2
                              // read at the coordinates shifted toward the light
};
extern PassView passView;  // PASS_VIEW_BUMP_MODE at start

// What a renderer draws this frame, from bumpMode and passView: the height texture (pass 1,
// unit 0), the shifted inverse (pass 2, unit 1) and the lit base pass.
struct EmbossPasses {
    bool height;
    bool shiftedInverse;
    bool base;
};
EmbossPasses PassesToDraw();

// What the frame draws with: the emboss renderer that useMultitexture chooses (the default), the
// per-pixel reference, or the difference between the two. The last two need GLSL; without it
// the frame draws with emboss whatever is chosen here.
enum FrameRenderer : int {
    RENDERER_EMBOSS = 0,
    RENDERER_REFERENCE = 1,
    RENDERER_DIFFERENCE = 2,
};
extern FrameRenderer frameRenderer;  // RENDERER_EMBOSS at start

// The difference view's amplification: emboss less the reference, times this.
constexpr float DIFFERENCE_GAIN_DEFAULT = 8.0f;
constexpr float DIFFERENCE_GAIN_MIN = 1.0f;
constexpr float DIFFERENCE_GAIN_MAX = 32.0f;
extern float differenceGain;  // DIFFERENCE_GAIN_DEFAULT at start
