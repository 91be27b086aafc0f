// pixel_format_order_test.cpp -- the order of the display's pixel formats as the layer numbers
// them on the real X server: every format that draws to a window comes before every one that
// draws only to a pixmap, so that format 1, where the program falls back when nothing matches
// its request, is one a window can take, and a window can take each of the first formats.
#include <string>
#include <vector>

#include "tests/gl/gl_fixture.h"

namespace {

using gl_test::GlTest;
using gl_test::GlWindow;

class PixelFormatOrder : public GlTest {
protected:
    // PFD_DRAW_TO_WINDOW of each format, 1..n, in the layer's order.
    std::vector<bool> ToWindow() const {
        const int count = DescribePixelFormat(gl_.dc, 1, 0, nullptr);
        std::vector<bool> toWindow;
        for (int format = 1; format <= count; ++format) {
            PIXELFORMATDESCRIPTOR pfd;
            EXPECT_EQ(DescribePixelFormat(gl_.dc, format, sizeof pfd, &pfd), count);
            toWindow.push_back((pfd.dwFlags & PFD_DRAW_TO_WINDOW) != 0);
        }
        return toWindow;
    }
};

TEST_F(PixelFormatOrder, WindowFormatsComeFirstThenThePixmapOnlyOnes) {
    const std::vector<bool> toWindow = ToWindow();
    int lastWindow = 0, firstPixmap = 0;  // formats, 1..n; 0 for none
    for (size_t i = 0; i < toWindow.size(); ++i) {
        if (toWindow[i]) lastWindow = static_cast<int>(i) + 1;
        else if (!firstPixmap) firstPixmap = static_cast<int>(i) + 1;
    }
    // Xvfb's GLX offers both kinds: without pixmap-only ones the order could not be seen.
    ASSERT_GT(lastWindow, 0) << "no format draws to a window";
    ASSERT_GT(firstPixmap, 0) << "the server lists no pixmap-only configuration";
    EXPECT_LT(lastWindow, firstPixmap)
        << "format " << lastWindow << " draws to a window, after "
        << "the pixmap-only format " << firstPixmap << " of " << toWindow.size();
}

// Format 1, the program's fallback, and the last window format give a window and a context;
// the first pixmap-only format is refused for a window.
TEST_F(PixelFormatOrder, FormatOneAndTheLastWindowFormatTakeAWindowThePixmapOnesDoNot) {
    const std::vector<bool> toWindow = ToWindow();
    int windows = 0;
    while (windows < static_cast<int>(toWindow.size()) && toWindow[windows]) ++windows;
    ASSERT_LT(windows, static_cast<int>(toWindow.size()));
    GlWindow one;
    EXPECT_TRUE(one.OpenFormat(16, 16, 1)) << "format 1 takes no window";
    if (windows > 1) {
        GlWindow last;
        EXPECT_TRUE(last.OpenFormat(16, 16, windows)) << "format " << windows;
    }
    GlWindow pixmapOnly;
    EXPECT_FALSE(pixmapOnly.OpenFormat(16, 16, windows + 1)) << "format " << windows + 1;
}

}  // namespace
