// frame_capture.cpp -- the real frame in a hidden main window with the light
// standing still, and its read-back; what the two ports do otherwise is in
// frame_capture_layer.cpp (Linux) and frame_capture_windows.cpp.
#include "tests/support/frame_capture.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <GL/gl.h>

#include "app/app.h"
#include "render/frame.h"
#include "tests/support/frame_capture_port.h"

namespace frame_capture {
namespace {

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void Pose(View view) {
    viewFrame.Reset();
    switch (view) {
    case View::START: viewFrame.SetPosition(Vector3(0.0f, 0.0f, 10.0f)); break;
    case View::OVERVIEW:
        // Between the observer at (5, 5, 5) and the plane, near the
        // observer so that the camera model stands half the picture high,
        // its lens turned up toward the observer and its body rolled so
        // that the front and the left and lower faces show.
        viewFrame.SetPosition(Vector3(3.7f, 3.9f, 3.6f));
        viewFrame.LookAt(Vector3(5.0f, 3.0f, 5.0f));
        viewFrame.Roll(4.0f);
        viewFrame.flags &= ~VF_TARGET;
        break;
    case View::OVERVIEW_TARGET:
        // Aimed at a point above the plane's far side, seen from behind:
        // the back, right and upper faces, the yellow line and the point
        // in the clear (a target on the plane sinks into it).
        viewFrame.SetPosition(Vector3(2.7f, 2.7f, 3.3f));
        viewFrame.LookAt(Vector3(-2.0f, 2.0f, 1.0f));
        viewFrame.Roll(1.5f);
        break;
    case View::OVERVIEW_CENTRE:
        // Nearer the plane and aimed at its centre, as the T key aims it.
        viewFrame.SetPosition(Vector3(3.0f, 1.0f, 3.5f));
        viewFrame.LookAt(Vector3(0.0f, 0.0f, 0.0f));
        break;
    case View::OBLIQUE:
        // Low beyond the plane's near edge, pitched up to look across it,
        // turned and rolled a little.
        viewFrame.SetPosition(Vector3(-2.0f, -9.0f, 3.5f));
        viewFrame.Pitch(1.0f);
        viewFrame.Yaw(-0.3f);
        viewFrame.Roll(0.35f);
        break;
    }
    if (view != View::START && view != View::OBLIQUE) viewFrame.flags |= VF_OVERVIEW;
}

}  // namespace

bool Open(int width, int height) {
    HINSTANCE instance = 0;
    if (!port::Start(&instance)) return false;
    // WinMain's first steps, with a class without the menu so that the
    // pictures show the frame alone; the window stays hidden.
    LoadWindowStrings(instance);
    RegisterMainWindowClass(instance, 1);
    if (!CreateMainWindow(instance, SW_HIDE, 0)) {
        std::fprintf(stderr, "frame_capture: no main window\n");
        port::Stop();
        return false;
    }
    port::SizeClientArea(hMainWnd, width, height);
    PumpMessages();
    // The first frame after the resize goes to the drawable of the old size.
    RenderFrame();
    RECT client;
    GetClientRect(hMainWnd, &client);
    if (client.right - client.left != width || client.bottom - client.top != height) {
        std::fprintf(stderr, "frame_capture: the window is %d x %d, not %d x %d\n",
                     int(client.right - client.left), int(client.bottom - client.top), width,
                     height);
        return false;
    }
    return true;
}

void Close() {
    closeRequested = 1;
    DestroyWindow(hMainWnd);
    ReleaseWindowAndContext();
    closeRequested = 0;
    port::Stop();
}

Picture Draw(const Stage& stage) {
    bumpMode = stage.mode;
    passView = stage.passView;
    useMultitexture = stage.multitexture && multitextureAvailable;
    lightAngle = stage.lightDegrees;
    Pose(stage.view);
    PumpMessages();
    // The overview draws the camera model before the frame's light step, by
    // the light the previous frame placed: a first frame places it.
    RenderFrame();
    RenderFrame();

    // RenderFrame ends in the swap, which on Mesa's software rasteriser copies
    // the back buffer out and keeps it, so the back buffer still holds the frame.
    RECT client;
    GetClientRect(hMainWnd, &client);
    Picture picture;
    picture.width = client.right - client.left;
    picture.height = client.bottom - client.top;
    std::vector<unsigned char> rows(size_t(picture.width) * picture.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run bottom-up.
    picture.rgb.resize(rows.size());
    const size_t stride = size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(&rows[(picture.height - 1 - y) * stride], stride, &picture.rgb[y * stride]);
    }
    return picture;
}

}  // namespace frame_capture
