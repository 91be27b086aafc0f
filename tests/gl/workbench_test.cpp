// workbench_test.cpp -- the workbench on the program's own main window and a real Mesa context:
// opened, the panel is on the window and the window takes drops; a drop loads its first file as
// the height map (or the base texture, as chosen), "Restore pictures" brings the demo's back,
// and the user's picture is loaded again into the new context of a display-mode switch, where
// the panel stays open; closed, the window takes no drops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/workbench.h"
#include "image/emboss_textures.h"
#include "platform/panel.h"
#include "platform/testing.h"
#include "render/frame.h"
#include "state/state.h"
#include "state/testing.h"
#include "tests/gl/gl_fixture.h"
#include "tools/common/bmp_writer.h"

#include <GL/gl.h>

namespace {

namespace pt = platform_testing;
namespace fs = std::filesystem;

std::vector<uint8_t> Texels(unsigned int texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> texels(size_t(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The program's main window, as WinMain makes it (shown: a display-mode switch shows the next
// one too), in a folder of the test's own with the demo's pictures.
class Workbench : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::current_path() / ("workbench." + std::to_string(getpid()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
        for (const char* name : {"basetex.bmp", "bump.bmp"})
            fs::copy_file(std::string(RELIEVO_SOURCE_DIR) + "/assets/" + name, name);
        ASSERT_TRUE(pt::StartLayer()) << "the gl tests need an X server";
        state_testing::ResetAppState();
        const HINSTANCE instance = pt::ModuleInstance();
        LoadWindowStrings(instance);
        RegisterMainWindowClass(instance, 0);
        ASSERT_TRUE(CreateMainWindow(instance, SW_SHOWNORMAL, 0));
        Pump();
        demoHeight_ = Texels(TEX_HEIGHT);

        bmp::File map;
        map.info = bmp::InfoHeader(4, 4, 8);
        map.palette = bmp::GreyPalette(256);
        map.pixels.assign(size_t(bmp::RowStride(4, 8)) * 4, 255);
        ASSERT_TRUE(bmp::Write("white.bmp", map));
        white_ = (folder_ / "white.bmp").string();
    }
    void TearDown() override {
        if (WorkbenchOpen()) ToggleWorkbench();
        if (isFullscreen) ToggleFullscreen(0, 0, 0);
        ReleaseWindowAndContext();
        pt::StopLayer();
        fs::current_path(folder_.parent_path());
        fs::remove_all(folder_);
    }
    // Sends the command of the panel's button with this label, as a press of it posts.
    static void Press(const char* label) {
        const PANEL& panel = WorkbenchPanel();
        for (int i = 0; i < panel.rowCount; ++i)
            if (panel.rows[i].kind == PR_BUTTON && std::string(panel.rows[i].label) == label)
                SendMessageA(hMainWnd, WM_COMMAND, MAKEWPARAM(panel.rows[i].id, PN_CLICKED), 0);
    }

    fs::path folder_;
    std::vector<uint8_t> demoHeight_;
    std::string white_;
};

TEST_F(Workbench, ADropLoadsItsFirstFileAndRestoreBringsTheDemosPicturesBack) {
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {white_}));
    Pump();
    EXPECT_EQ(Texels(TEX_HEIGHT), demoHeight_) << "a drop while the panel is closed";

    ToggleWorkbench();
    EXPECT_EQ(GetWindowPanel(hMainWnd), &WorkbenchPanel());
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {white_, (folder_ / "bump.bmp").string()}));
    Pump();
    EXPECT_EQ(Texels(TEX_HEIGHT), std::vector<uint8_t>(4 * 4 * 3, 128)) << "the first file";
    EXPECT_STREQ(WorkbenchPictureStatus(), "Height map: white.bmp, 4 x 4");

    Press("Restore pictures");
    EXPECT_EQ(Texels(TEX_HEIGHT), demoHeight_);
    EXPECT_STREQ(WorkbenchPictureStatus(), "Pictures: basetex.bmp and bump.bmp");

    std::ifstream file("Bump.wri");
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Height map loaded: " + white_ + " (4x4)\n"), std::string::npos) << log;

    ToggleWorkbench();
    EXPECT_EQ(GetWindowPanel(hMainWnd), nullptr);
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {white_}));
    Pump();
    EXPECT_EQ(Texels(TEX_HEIGHT), demoHeight_) << "a drop after the panel closed";
}

// A display-mode switch builds a new window and context: the open panel and the drop target
// are on the new window, and the user's height map is in the new context.
TEST_F(Workbench, APanelAndAUsersPictureOutliveADisplayModeSwitch) {
    ToggleWorkbench();
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {white_}));
    Pump();
    const HWND before = hMainWnd;
    ASSERT_TRUE(ToggleFullscreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 GetDeviceCaps(hDC, BITSPIXEL)));
    Pump();
    ASSERT_NE(hMainWnd, before);
    EXPECT_EQ(GetWindowPanel(hMainWnd), &WorkbenchPanel());
    EXPECT_EQ(Texels(TEX_HEIGHT), std::vector<uint8_t>(4 * 4 * 3, 128));
    ToggleFullscreen(0, 0, 0);
    Pump();
    EXPECT_EQ(GetWindowPanel(hMainWnd), &WorkbenchPanel());
    EXPECT_EQ(Texels(TEX_HEIGHT), std::vector<uint8_t>(4 * 4 * 3, 128));

    // Dropped on the new window, a picture loads there too.
    Press("Restore pictures");
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {white_}));
    Pump();
    EXPECT_EQ(Texels(TEX_HEIGHT), std::vector<uint8_t>(4 * 4 * 3, 128));
}

// The picture F12 saved is named in the panel, and so is one that could not be saved.
void Leap(SYSTEMTIME* time) {
    *time = {};
    time->wYear = 2024;
    time->wMonth = 2;
    time->wDay = 29;
    time->wHour = 12;
}

TEST_F(Workbench, ThePanelNamesThePictureF12Saved) {
    ToggleWorkbench();
    const PANEL& panel = WorkbenchPanel();
    const char* saved = static_cast<const char*>(panel.rows[panel.rowCount - 1].value);
    SendMessageA(hMainWnd, WM_INITPANEL, 0, 0);
    EXPECT_STREQ(saved, "F12 saves the frame as a PNG in the working folder.");
    pt::SetLocalTimeHook(Leap);
    SendMessageA(hMainWnd, WM_KEYDOWN, VK_F12, 1);
    RenderFrame();  // a frame whether or not the window has the focus
    SendMessageA(hMainWnd, WM_INITPANEL, 0, 0);
    RECT client;
    GetClientRect(hMainWnd, &client);
    const std::string expected = "F12: relievo-20240229-120000.png, " +
                                 std::to_string(client.right) + " x " +
                                 std::to_string(client.bottom);
    EXPECT_EQ(std::string(saved), expected);
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove(folder_ / "gone");
    SendMessageA(hMainWnd, WM_KEYDOWN, VK_F12, 1);
    RenderFrame();
    SendMessageA(hMainWnd, WM_INITPANEL, 0, 0);
    fs::current_path(folder_);
    pt::SetLocalTimeHook(nullptr);
    EXPECT_STREQ(saved, "F12: cannot write relievo-20240229-120000.png: No such file or directory");
}

}  // namespace
