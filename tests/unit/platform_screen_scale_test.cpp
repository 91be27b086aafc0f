// platform_screen_scale_test.cpp -- the UI's scale from the screen's resolution: Xft.dpi read
// from the server's resources as XResourceManagerString gives them, and the resolution turned
// into a scale in quarter steps.
#include <gtest/gtest.h>

#include "platform/platform_local.h"

namespace {

using platform::ScaleForDpi;
using platform::XftDpiFrom;

TEST(XftDpi, IsReadFromItsOwnLineAmongTheOthers) {
    struct Case {
        const char* resources;
        double dpi;
    };
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192.0},
        {"Xft.dpi:\t120", 120.0},  // the last line, with no line ending
        {"Xft.antialias:\t1\nXft.dpi:\t144.5\nXft.hinting:\t1\n", 144.5},
        {"Xft.dpi: 96\n", 96.0},
        {"Xcursor.size:\t24\n", 0.0},
        {"Xft.dpix:\t192\n", 0.0},   // another resource
        {"XXft.dpi:\t192\n", 0.0},   // another resource
        {"Xft.dpi:\tlarge\n", 0.0},  // not a number
        {"Xft.dpi:\t-96\n", 0.0},
        {"Xft.dpi:\t0\n", 0.0},
        {"", 0.0},
        {nullptr, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XftDpiFrom(c.resources), c.dpi) << (c.resources ? c.resources : "(null)");
}

TEST(ScaleForDpi, IsTheResolutionOver96InQuarterStepsFromOneToFour) {
    struct Case {
        double dpi;
        float scale;
    };
    const Case cases[] = {
        {96.0, 1.0f},  {100.0, 1.0f},  {107.0, 1.0f}, {109.0, 1.25f}, {120.0, 1.25f},
        {144.0, 1.5f}, {168.0, 1.75f}, {192.0, 2.0f}, {288.0, 3.0f},  {1000.0, 4.0f},
        {72.0, 1.0f},  {0.0, 1.0f},    {-1.0, 1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi), c.scale) << c.dpi;
}

}  // namespace
