// screenshots.cpp -- the README's pictures: the real program's main window
// (without its menu bar), hidden on the run's X server, drawn by the real
// frame, read back and written as PNG files: the effect pass by pass (the
// first pass alone, the first two, the lit base, their product), the
// overview, All beside Only Base Texture, and the workbench's per-pixel
// lighting beside its difference from emboss, and its panel.
//
//   relievo_screenshots <output folder>
//
// Run it in a folder that holds basetex.bmp and bump.bmp (`make screenshots`
// does that under Xvfb). The clock is stopped, so the pictures do not depend
// on the machine's speed: the light stands at LIGHT_DEGREES on its orbit.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/workbench.h"
#include "tests/support/frame_capture.h"

namespace {

using frame_capture::Picture;
using frame_capture::View;

// Above and to the left of the plane, where a picture of a relief is most
// often lit from, so that what stands out reads as standing out.
constexpr float LIGHT_DEGREES = 150.0f;
constexpr int WIDTH = 600;  // the main window's client area as the program opens it
constexpr int HEIGHT = 500;
constexpr int MARGIN = 3;  // of background kept round the plane in the cropped pictures
constexpr int GAP = 8;     // between the two halves of the side-by-side picture

struct Rect {
    int x, y, width, height;
};

// The plane in the start view: everything that is not the black background.
Rect PlaneBounds(const Picture& p) {
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.At(x, y);
            if (c[0] < 8 && c[1] < 8 && c[2] < 8) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    left = std::max(0, left - MARGIN), top = std::max(0, top - MARGIN);
    right = std::min(p.width - 1, right + MARGIN), bottom = std::min(p.height - 1, bottom + MARGIN);
    return {left, top, right - left + 1, bottom - top + 1};
}

Picture Crop(const Picture& p, const Rect& r) {
    Picture out;
    out.width = r.width;
    out.height = r.height;
    out.rgb.resize(size_t(r.width) * r.height * 3);
    for (int y = 0; y < r.height; ++y) {
        std::copy_n(p.At(r.x, r.y + y), size_t(r.width) * 3, &out.rgb[size_t(y) * r.width * 3]);
    }
    return out;
}

// Two pictures of one height side by side, with a black gap between.
Picture SideBySide(const Picture& left, const Picture& right) {
    Picture out;
    out.width = left.width + GAP + right.width;
    out.height = left.height;
    out.rgb.assign(size_t(out.width) * out.height * 3, 0);
    for (int y = 0; y < out.height; ++y) {
        unsigned char* row = &out.rgb[size_t(y) * out.width * 3];
        std::copy_n(left.At(0, y), size_t(left.width) * 3, row);
        std::copy_n(right.At(0, y), size_t(right.width) * 3, row + size_t(left.width + GAP) * 3);
    }
    return out;
}

frame_capture::Stage StartView(BumpMode mode, PassView passView = PASS_VIEW_BUMP_MODE) {
    return {mode, 1, View::START, LIGHT_DEGREES, passView};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    if (!frame_capture::Open(WIDTH, HEIGHT)) return 1;

    const Picture firstPass = frame_capture::Draw(StartView(All, PASS_VIEW_FIRST));
    const Picture relief = frame_capture::Draw(StartView(HeightMapOnly));
    const Picture base = frame_capture::Draw(StartView(BaseTextureOnly));
    const Picture all = frame_capture::Draw(StartView(All));
    const Picture overview = frame_capture::Draw({All, 1, View::OVERVIEW_CENTRE, LIGHT_DEGREES});
    const char* renderer = useMultitexture ? "two texture units" : "three passes";
    // The workbench's per-pixel lighting and the difference, then its panel over the frame
    // (drawn by the overlay into the frame before the swap) in the difference view.
    frameRenderer = RENDERER_PER_PIXEL;
    const Picture reference = frame_capture::Draw(StartView(All));
    frameRenderer = RENDERER_DIFFERENCE;
    const Picture difference = frame_capture::Draw(StartView(All));
    ToggleWorkbench();
    const Picture workbench = frame_capture::Draw(StartView(All));
    ToggleWorkbench();
    frameRenderer = RENDERER_EMBOSS;
    frame_capture::Close();

    const Rect plane = PlaneBounds(relief);
    const struct {
        const char* file;
        Picture picture;
    } pictures[] = {
        {"first_pass.png", Crop(firstPass, plane)},
        {"heightmap.png", Crop(relief, plane)},
        {"basetexture.png", Crop(base, plane)},
        {"all.png", Crop(all, plane)},
        {"overview.png", overview},
        {"all_and_base.png", SideBySide(Crop(all, plane), Crop(base, plane))},
        {"reference_and_difference.png",
         SideBySide(Crop(reference, plane), Crop(difference, plane))},
        {"workbench.png", workbench},
    };
    int failures = 0;
    for (const auto& p : pictures) {
        const std::string path = out + "/" + p.file;
        std::string error;
        if (png_io::WritePng(path, p.picture, png_io::Effort::Smallest, &error)) {
            std::printf("%s (%dx%d, %s)\n", path.c_str(), p.picture.width, p.picture.height,
                        renderer);
        } else {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
