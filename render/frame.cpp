// frame.cpp -- one frame of the animation: the frame clock and its rate text,
// the view moved by the keys held and the mouse-look gathered since the last
// frame, the light one step along its orbit, the embossed plane, the swap.
// There is no frame limiter: frames follow each other as fast as the message
// loop turns, and the layer's contexts swap without waiting for vsync.
#include "render/frame.h"

#include <cmath>
#include <cstdio>

#include <GL/gl.h>

#include "gl/swap_interval.h"
#include "math/angles.h"
#include "render/emboss.h"
#include "render/frame_times.h"
#include "render/per_pixel.h"
#include "render/picture.h"
#include "state/state.h"

namespace {

// The motion keys, polled in this order; each one held applies its motion
// at once, so both keys of a pair held together both act.
struct KeyMotion {
    int key;
    void (ViewFrame::*motion)(float);
    float unitsPerSecond;
};

// clang-format off
const KeyMotion keyMotions[] = {
    {VK_LEFT, &ViewFrame::Strafe, -10.0f},
    {VK_RIGHT, &ViewFrame::Strafe, 10.0f},
    {VK_UP, &ViewFrame::Walk, -10.0f},
    {VK_DOWN, &ViewFrame::Walk, 10.0f},
    {VK_INSERT, &ViewFrame::Climb, 10.0f},
    {VK_DELETE, &ViewFrame::Climb, -10.0f},
    {VK_PRIOR, &ViewFrame::Climb, 10.0f},  // Page Up and Down, for keyboards without Insert
    {VK_NEXT, &ViewFrame::Climb, -10.0f},
};
// clang-format on

constexpr float ROLL_RADIANS_PER_SECOND = 2.0f;
// The longest step a frame may move the scene by: a stall (a display-mode
// switch, a debugger) must not throw the view or the light far away.
constexpr float MAX_FRAME_TIME = 0.1f;

}  // namespace

int IdleStep() {
    if (isActive) {
        RenderFrame();
        return 0;
    }
    return 1;
}

void RenderFrame() {
    NoteFrameStart();  // for the workbench's plot; draws nothing
    UpdateFrameClock();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);

    // Any non-zero key state counts: down now, or pressed since the last
    // poll, so a tap between two frames still moves the view for one frame.
    for (const KeyMotion& k : keyMotions) {
        if (GetAsyncKeyState(k.key)) (viewFrame.*k.motion)(frameTime * k.unitsPerSecond);
    }
    if (pendingYaw != 0.0f) {
        viewFrame.Yaw(DegToRad(pendingYaw));
        pendingYaw = 0.0f;
    }
    if (pendingPitch != 0.0f) {
        viewFrame.Pitch(DegToRad(pendingPitch));
        pendingPitch = 0.0f;
    }
    if (GetAsyncKeyState(VK_RBUTTON)) viewFrame.Roll(frameTime * ROLL_RADIANS_PER_SECOND);

    viewFrame.Apply();
    AnimateLight();  // after the view, so the light stays put in the world
    // The workbench's per-pixel renderers, where the driver runs them; emboss otherwise.
    if (frameRenderer != RENDERER_EMBOSS && PerPixelAvailable()) {
        if (frameRenderer == RENDERER_PER_PIXEL) {
            DrawPerPixelPlane();
        } else {
            DrawEmbossDifference();
        }
    } else {
        DrawEmboss();
    }
    SavePictureIfRequested();  // F12: the frame as drawn, before the overlay and the swap
    SwapBuffers(hDC);
    WaitForDisplayRefresh();  // only while synced to the display by the clock
}

void UpdateFrameClock() {
    if (!clockStarted) {
        clockStarted = true;
        lastTick = timeGetTime();
    }
    ++fpsFrames;
    const DWORD now = timeGetTime();
    // Unsigned: correct across the clock's wrap after about 49.7 days.
    const DWORD elapsed = now - lastTick;
    frameTime = static_cast<float>(elapsed) * 0.001f;

    // The rate counts the true time, before the clamp below.
    fpsTime += frameTime;
    if (fpsTime >= 1.0f) {
        framesPerSecond = static_cast<float>(fpsFrames) / fpsTime;
        fpsFrames = 0;
        fpsTime = 0.0f;
        if (!isFullscreen) {
            std::snprintf(windowTitle, sizeof windowTitle, "Relievo [%.0f fps]",
                          static_cast<double>(framesPerSecond));
            SetWindowTextA(hMainWnd, windowTitle);
        } else {
            // Shown only as the caption of the next windowed window.
            std::snprintf(windowTitle, sizeof windowTitle, "%.0f fps",
                          static_cast<double>(framesPerSecond));
        }
    }

    if (frameTime > MAX_FRAME_TIME) frameTime = MAX_FRAME_TIME;
    lastTick = now;
}

void AnimateLight() {
    // The orbit (60 degrees a second, radius 4, 2 units up unless the panel
    // changed them); a paused light keeps its angle.
    const EmbossParameters& p = embossParameters;
    if (!p.lightPaused) lightAngle = WrapAngle(lightAngle + frameTime * p.lightSpeed);
    const float a = DegToRad(lightAngle);
    lightPosition =
        Vector3(p.lightRadius * std::cos(a), p.lightRadius * std::sin(a), p.lightHeight);
    // Transformed by the view loaded just before: a positional light fixed
    // in world coordinates.
    const GLfloat position[4] = {lightPosition.x, lightPosition.y, p.lightHeight, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}
