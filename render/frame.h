// frame.h -- one frame of the animation, and the idle rule of the message loop.
#pragma once

// Draws a frame and returns 0 while the application is active; otherwise
// returns 1 and the loop blocks until the next message.
int IdleStep();

// Clock, clear, view motions from keys and mouse, view, light, emboss, swap.
void RenderFrame();

// frameTime from the millisecond clock (at most 0.1 s); once per accumulated
// second the frame rate goes into windowTitle (and the caption when windowed).
void UpdateFrameClock();

// Moves the light along its orbit (60 degrees a second, radius 4, 2 units above
// the plane: the live parameters' defaults) and hands it to OpenGL.
void AnimateLight();
