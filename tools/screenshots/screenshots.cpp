// screenshots.cpp -- the README's pictures: the real program's main window
// (without its menu bar), hidden on the run's X server, drawn by the real
// RenderFrame in each bump mode and in the overview, read back and written
// as PNG files.
//
//   relievo_screenshots <output folder>
//
// Run it in a folder that holds basetex.bmp and bump.bmp (`make screenshots`
// does that under Xvfb). The clock is scripted, so the pictures do not depend
// on the machine's speed: the light stands at LIGHT_DEGREES on its orbit.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/testing.h"
#include "render/frame.h"
#include "res/resource.h"
#include "state/state.h"

#include <GL/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr float LIGHT_DEGREES = 50.0f;

uint64_t StoppedClock() { return 100000; }

struct Picture {
    const char* file;
    BumpMode mode;
    bool overview;
};

const Picture pictures[] = {
    {"heightmap.png", HeightMapOnly, false},
    {"basetexture.png", BaseTextureOnly, false},
    {"all.png", All, false},
    {"overview.png", All, true},
};

// The frame just drawn: RenderFrame ends in the swap, which on Mesa's
// software rasteriser copies the back buffer out and keeps it, so the back
// buffer still holds the frame.
bool WriteFrame(const std::string& path, int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    stbi_flip_vertically_on_write(1);  // OpenGL's rows run bottom-up
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    if (!platform_testing::StartLayer()) return 1;
    platform_testing::SetClockHook(StoppedClock);

    // WinMain's first steps, with a class without the menu so that the
    // pictures show the frame alone; the window stays hidden.
    const HINSTANCE instance = platform_testing::ModuleInstance();
    LoadStringA(instance, IDS_APP_TITLE, windowTitle, sizeof windowTitle);
    LoadStringA(instance, IDC_BUMP, windowClassName, sizeof windowClassName);
    RegisterMainWindowClass(instance, 1);
    if (!CreateMainWindow(instance, SW_HIDE, 0)) return 1;

    int failures = 0;
    for (const Picture& p : pictures) {
        bumpMode = p.mode;
        lightAngle = LIGHT_DEGREES;
        viewFrame.Reset();
        viewFrame.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
        if (p.overview) {
            // The eye nearer the plane and aimed at its centre (the T key),
            // seen from the overview observer with its line to the target.
            viewFrame.SetPosition(Vector3(3.0f, 1.0f, 3.5f));
            viewFrame.LookAt(Vector3(0.0f, 0.0f, 0.0f));
            viewFrame.flags |= VF_OVERVIEW;
        }
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        RenderFrame();
        const std::string path = out + "/" + p.file;
        RECT client;
        GetClientRect(hMainWnd, &client);
        const int width = client.right - client.left, height = client.bottom - client.top;
        if (WriteFrame(path, width, height)) {
            std::printf("%s (%dx%d, %s)\n", path.c_str(), width, height,
                        useMultitexture ? "two texture units" : "three passes");
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }

    closeRequested = 1;
    DestroyWindow(hMainWnd);
    ReleaseWindowAndContext();
    platform_testing::SetClockHook(nullptr);
    return failures ? 1 : 0;
}
