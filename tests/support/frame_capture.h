// frame_capture.h -- the program's own frame, drawn by the real RenderFrame in
// a hidden main window of the real class (without its menu bar) with the light
// standing still, and read back: for the README's screenshots and the golden
// pictures, on Linux and (for the golden pictures) on Windows.
//
//   frame_capture::Open(300, 250);  // in a folder that holds the two pictures
//   frame_capture::Picture p = frame_capture::Draw({All, 1, frame_capture::View::START, 50});
//   png_io::WritePng("all.png", p);
//   frame_capture::Close();
//
// On Linux the layer's clock stands still, so a frame moves neither the eye nor
// the light; on Windows, which has no clock to stop, the light is paused in the
// program's state and the eye moves only for keys held. Either way the light
// stays where the stage puts it, whatever the machine's speed.
#pragma once

#include "render/parameters.h"
#include "state/state.h"
#include "tests/support/png.h"

namespace frame_capture {

// Rows top-down, red, green, blue.
using Picture = png_io::Picture;

// Where the eye stands.
enum class View {
    START,            // as the program starts: at (0, 0, 10), looking down -z at the plane
    OVERVIEW,         // the fixed observer watching the camera model, no target remembered
    OVERVIEW_TARGET,  // the same with a target: the yellow line and point
    OVERVIEW_CENTRE,  // the camera aimed at the plane's centre, as the T key aims it
    OBLIQUE,          // low beyond the plane's edge, looking across it, rolled
};

struct Stage {
    BumpMode mode;
    int multitexture;  // 1: the two-unit renderer; 0: the three passes
    View view;
    float lightDegrees;                       // where the light stands on its orbit
    PassView passView = PASS_VIEW_BUMP_MODE;  // the bump mode's stage, or one pass alone
};

// Starts the window system, holds the light still, and creates the hidden main
// window with a client area of width x height; the textures come from the
// working folder.
// False (with the reason on standard error) when a step fails.
bool Open(int width, int height);
// Destroys the window and gives back its context; the light moves again.
void Close();

// Poses the eye, sets the bump mode, the pass view, the renderer and the
// light, runs the real frame and reads it back.
Picture Draw(const Stage& stage);

}  // namespace frame_capture
