// render_picture_test.cpp -- F12's picture on a real Mesa context: the next frame's client
// area before the swap, as a PNG of the viewport's size holding the frame's pixels, named
// after the local time, another name for a second picture in the same second, nothing
// overwritten, and a named failure when the folder refuses the file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "render/frame.h"
#include "render/parameters.h"
#include "render/picture.h"
#include "state/state.h"
#include "tests/gl/render_gl_support.h"
#include "tests/support/png.h"

using namespace render_gl;

namespace {

namespace fs = std::filesystem;

DWORD scriptedNow = 4000;
uint64_t ScriptedClock() { return scriptedNow; }
// A moment no other test of this folder uses, so that parallel tests do not share names.
void NewYearsEve(SYSTEMTIME* time) {
    *time = {};
    time->wYear = 1999;
    time->wMonth = 12;
    time->wDay = 31;
    time->wHour = 23;
    time->wMinute = 59;
    time->wSecond = 58;
}

class Picture : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        platform_testing::SetClockHook(ScriptedClock);
        platform_testing::SetLocalTimeHook(NewYearsEve);
        hDC = gl_.dc;
        directory_ = fs::current_path() / ("pictures." + std::to_string(getpid()));
        fs::create_directories(directory_);
        fs::current_path(directory_);
    }
    void TearDown() override {
        fs::current_path(directory_.parent_path());
        fs::remove_all(directory_);
        SceneTest::TearDown();
    }
    // A frame with the light held still, through the real RenderFrame.
    void Frame() {
        embossParameters.lightPaused = 1;
        lightAngle = 120.0f;
        scriptedNow += 20;
        RenderFrame();
    }

    // The PNG files in the folder (the log is written beside them).
    static int Pictures() {
        int n = 0;
        for (const auto& entry : fs::directory_iterator("."))
            n += entry.path().extension() == ".png";
        return n;
    }

    fs::path directory_;
};

TEST(PictureName, IsTheLocalTimeThenANumberForTheSameSecond) {
    SYSTEMTIME t = {};
    t.wYear = 2024;
    t.wMonth = 1;
    t.wDay = 9;
    t.wHour = 7;
    t.wMinute = 5;
    t.wSecond = 3;
    EXPECT_EQ(PictureFileName(t, 1), "relievo-20240109-070503.png");
    EXPECT_EQ(PictureFileName(t, 2), "relievo-20240109-070503-2.png");
    EXPECT_EQ(PictureFileName(t, 17), "relievo-20240109-070503-17.png");
}

TEST_F(Picture, IsTheFramesClientAreaAsAPngOfItsSize) {
    RequestPicture();
    Frame();
    // The frame is still in the back buffer after the swap on Mesa's software rasteriser.
    const Image frame = ReadBack();
    png_io::Picture saved;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng("relievo-19991231-235958.png", &saved, &error)) << error;
    ASSERT_EQ(saved.width, WIDTH);
    ASSERT_EQ(saved.height, HEIGHT);
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            for (int c = 0; c < 3; ++c)
                differing += saved.rgb[3 * (y * WIDTH + x) + c] != frame.At(x, HEIGHT - 1 - y)[c];
    EXPECT_EQ(differing, 0) << "the file holds the frame, top row first";
    EXPECT_STREQ(LastPictureMessage(), "relievo-19991231-235958.png, 600 x 500");
    // The log, written in the working folder, names it.
    std::ifstream log("Bump.wri");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Picture saved: relievo-19991231-235958.png (600x500)\n"),
              std::string::npos)
        << text;

    // Frames without a request save nothing more; the next request, in the same second, a
    // second name.
    Frame();
    Frame();
    EXPECT_EQ(Pictures(), 1);
    RequestPicture();
    RequestPicture();
    Frame();
    EXPECT_TRUE(fs::exists("relievo-19991231-235958-2.png"));
    EXPECT_EQ(Pictures(), 2);
    EXPECT_STREQ(LastPictureMessage(), "relievo-19991231-235958-2.png, 600 x 500");
}

// A file in the way under the first name is not overwritten, even as a link to elsewhere.
TEST_F(Picture, NothingIsOverwritten) {
    fs::create_symlink("elsewhere.txt", "relievo-19991231-235958.png");
    RequestPicture();
    Frame();
    EXPECT_FALSE(fs::exists("elsewhere.txt"));
    EXPECT_TRUE(fs::is_symlink("relievo-19991231-235958.png"));
    png_io::Picture saved;
    EXPECT_TRUE(png_io::ReadPng("relievo-19991231-235958-2.png", &saved));
}

// Every name of the second taken: the first is named with the reason, in the log too.
TEST_F(Picture, WhenEveryNameOfTheSecondIsTakenNoneIsOverwritten) {
    SYSTEMTIME t;
    NewYearsEve(&t);
    for (int attempt = 1; attempt <= 100; ++attempt)
        std::ofstream(PictureFileName(t, attempt)) << "kept";
    RequestPicture();
    Frame();
    EXPECT_STREQ(LastPictureMessage(),
                 "cannot write relievo-19991231-235958.png: every name of this second is taken");
    std::ifstream log("Bump.wri");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Picture not saved: relievo-19991231-235958.png (every name of this second "
                        "is taken)\n"),
              std::string::npos)
        << text;
    std::ifstream first("relievo-19991231-235958.png");
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>()),
        "kept");
}

// The working folder gone (removed while the program runs in it): the failure is named, in
// the log too, and the next picture in a folder that takes it is saved.
TEST_F(Picture, AFolderThatTakesNoFileIsNamed) {
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove(directory_ / "gone");
    RequestPicture();
    Frame();
    EXPECT_STREQ(LastPictureMessage(),
                 "cannot write relievo-19991231-235958.png: No such file or directory");
    fs::current_path(directory_);
    RequestPicture();
    Frame();
    EXPECT_STREQ(LastPictureMessage(), "relievo-19991231-235958.png, 600 x 500");
}

}  // namespace
