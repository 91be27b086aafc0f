// screenshots.cpp -- the README's pictures: the real program's main window
// (without its menu bar), hidden on the run's X server, drawn by the real
// RenderFrame in each bump mode and in the overview, read back and written
// as PNG files.
//
//   relievo_screenshots <output folder>
//
// Run it in a folder that holds basetex.bmp and bump.bmp (`make screenshots`
// does that under Xvfb). The clock is stopped, so the pictures do not depend
// on the machine's speed: the light stands at LIGHT_DEGREES on its orbit.
#include <cstdio>
#include <string>

#include "tools/common/frame_capture.h"

namespace {

using frame_capture::View;

constexpr float LIGHT_DEGREES = 50.0f;
constexpr int WIDTH = 600;  // the main window's client area as the program opens it
constexpr int HEIGHT = 500;

struct Picture {
    const char* file;
    BumpMode mode;
    View view;
};

const Picture pictures[] = {
    {"heightmap.png", HeightMapOnly, View::START},
    {"basetexture.png", BaseTextureOnly, View::START},
    {"all.png", All, View::START},
    {"overview.png", All, View::OVERVIEW_CENTRE},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    if (!frame_capture::Open(WIDTH, HEIGHT)) return 1;
    int failures = 0;
    for (const Picture& p : pictures) {
        const frame_capture::Picture frame = frame_capture::Draw({p.mode, 1, p.view, LIGHT_DEGREES});
        const std::string path = out + "/" + p.file;
        if (frame_capture::WritePng(path, frame)) {
            std::printf("%s (%dx%d, %s)\n", path.c_str(), frame.width, frame.height,
                        useMultitexture ? "two texture units" : "three passes");
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    frame_capture::Close();
    return failures ? 1 : 0;
}
