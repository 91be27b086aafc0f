// workbench_test.cpp -- the workbench on the program's own main window and a real Mesa context:
// opened, the panel is on the window and the window takes drops; a drop loads its first file as
// the height map (or the base texture, as chosen), "Restore pictures" brings the demo's back,
// and the user's picture is loaded again into the new context of a display-mode switch, where
// the panel stays open; a drop while it is closed opens it; a refused drop is named in a note.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/workbench.h"
#include "image/bitmap_image.h"
#include "image/emboss_textures.h"
#include "platform/panel.h"
#include "platform/testing.h"
#include "render/frame.h"
#include "render/frame_times.h"
#include "render/picture.h"
#include "state/state.h"
#include "state/testing.h"
#include "tests/gl/gl_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/png.h"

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
        Press("Restore pictures");  // the user's pictures are kept for the process's life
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

// A drop with the panel closed opens it, and its first file is loaded.
TEST_F(Workbench, ADropOpensThePanelLoadsItsFirstFileAndRestoreBringsTheDemosPicturesBack) {
    ASSERT_FALSE(WorkbenchOpen());
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {white_, (folder_ / "bump.bmp").string()}));
    Pump();
    EXPECT_TRUE(WorkbenchOpen()) << "a drop while the panel is closed opens it";
    EXPECT_EQ(GetWindowPanel(hMainWnd), &WorkbenchPanel());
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
    EXPECT_EQ(GetWindowPanel(hMainWnd), &WorkbenchPanel()) << "a drop after the panel closed";
    EXPECT_EQ(Texels(TEX_HEIGHT), std::vector<uint8_t>(4 * 4 * 3, 128));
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

// What the program logged since the test began.
std::string LogText() {
    std::ifstream file("Bump.wri");
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The names of the folder's files opened since the watch was set (inotify).
std::vector<std::string> OpenedFiles(int watch) {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = read(watch, buffer, sizeof buffer)) > 0)
        for (char* p = buffer; p < buffer + n;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(p);
            if (event->len) names.push_back(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    return names;
}

// A picture dropped goes into each new context from memory: its file may change or go after the
// drop, and the switch neither reads it nor falls back to the start-up picture. The log of the
// switch names the user's pictures as before.
TEST_F(Workbench, ADroppedPictureGoesIntoEachNewContextFromMemoryNotFromItsFile) {
    ToggleWorkbench();
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {white_}));
    Pump();
    bmp::File base;
    base.info = bmp::InfoHeader(4, 4, 24);
    base.pixels.resize(size_t(bmp::RowStride(4, 24)) * 4);
    for (size_t i = 0; i < base.pixels.size(); i += 3) base.pixels[i + 1] = 200;  // green
    ASSERT_TRUE(bmp::Write("green.bmp", base));
    const std::string green = (folder_ / "green.bmp").string();
    const PANEL& panel = WorkbenchPanel();
    for (int i = 0; i < panel.rowCount; ++i)
        if (panel.rows[i].kind == PR_CHOICE && panel.rows[i].flags & PRF_INLINE)
            *static_cast<int*>(panel.rows[i].value) = PICTURE_BASE_TEXTURE;
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {green}));
    Pump();
    const std::vector<uint8_t> height(4 * 4 * 3, 128), inverse(4 * 4 * 3, 0);
    std::vector<uint8_t> greenTexels(4 * 4 * 3, 0);
    for (size_t i = 1; i < greenTexels.size(); i += 3) greenTexels[i] = 200;
    ASSERT_EQ(Texels(TEX_HEIGHT), height);
    ASSERT_EQ(Texels(TEX_BASE), greenTexels);

    // The height map's file becomes another picture; the base texture's goes.
    bmp::File black;
    black.info = bmp::InfoHeader(4, 4, 24);
    black.pixels.assign(size_t(bmp::RowStride(4, 24)) * 4, 0);
    ASSERT_TRUE(bmp::Write("white.bmp", black));
    fs::remove("green.bmp");
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder_.c_str(), IN_OPEN), 0);
    const size_t logBefore = LogText().size();

    const HWND before = hMainWnd;
    ASSERT_TRUE(ToggleFullscreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 GetDeviceCaps(hDC, BITSPIXEL)));
    Pump();
    ASSERT_NE(hMainWnd, before);
    EXPECT_EQ(Texels(TEX_HEIGHT), height);
    EXPECT_EQ(Texels(TEX_HEIGHT_INV), inverse);
    EXPECT_EQ(Texels(TEX_BASE), greenTexels);
    ToggleFullscreen(0, 0, 0);
    Pump();
    EXPECT_EQ(Texels(TEX_HEIGHT), height);
    EXPECT_EQ(Texels(TEX_HEIGHT_INV), inverse);
    EXPECT_EQ(Texels(TEX_BASE), greenTexels);
    EXPECT_STREQ(WorkbenchPictureStatus(), "Base texture: green.bmp, 4 x 4");

    const std::vector<std::string> opened = OpenedFiles(watch);
    close(watch);
    for (const std::string& name : opened)
        EXPECT_TRUE(name != "white.bmp" && name != "green.bmp")
            << "a switch read the dropped " << name;
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "bump.bmp"), 2) << "read at each creation";
    const std::string log = LogText().substr(logBefore);
    const std::string lines[] = {"Loading Textures...\n",
                                 "Height map loaded: " + white_ + " (4x4)\n",
                                 "Base texture loaded: " + green + " (4x4)\n"};
    for (const std::string& line : lines) {
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << line << " at each of the two switches:\n" << log;
    }
    EXPECT_EQ(log.find("Cannot use"), std::string::npos) << log;

    // Restored, the start-up pictures are what a new context gets.
    Press("Restore pictures");
    ASSERT_TRUE(ToggleFullscreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 GetDeviceCaps(hDC, BITSPIXEL)));
    Pump();
    EXPECT_EQ(Texels(TEX_HEIGHT), demoHeight_);
}

// An entry of a drop that names no file is refused as such, named as it came; a path too long
// for the log's line is shortened in its middle, and the line and the panel keep the reason.
TEST_F(Workbench, ADropEntryThatNamesNoFileOrAPathTooLongIsRefusedWithItsReason) {
    ToggleWorkbench();
    // 5 MiB of folder names, then a file name of 2000 characters.
    const std::string tooLong =
        "/" + std::string(5 << 20, 'a') + "/" + std::string(2000, 'b') + ".bmp";
    const std::string text = (folder_ / "notes.png").string();
    std::ofstream(text) << "notes, not a picture\n";
    const struct {
        std::string entry;
        std::string logLine;  // the refusal's line, its start for the long path
        std::string status;
        std::string note;  // the window's note, its start for the long path
    } cases[] = {
        {"", "Cannot use dropped entry \"\": empty.\n", "Refused dropped entry \"\": empty",
         "Cannot use dropped entry \"\": empty.\nThe pictures stay as they were."},
        {"notes.bmp", "Cannot use dropped entry \"notes.bmp\": not an absolute path.\n",
         "Refused dropped entry \"notes.bmp\": not an absolute path",
         "Cannot use dropped entry \"notes.bmp\": not an absolute path.\nThe pictures stay as "
         "they were."},
        {text, "Cannot use " + text + ": not a BMP, PNG or JPEG file.\n",
         "Refused notes.png: not a BMP, PNG or JPEG file",
         "Cannot use " + text + ": not a BMP, PNG or JPEG file.\nThe pictures stay as they were."},
        {tooLong, "Cannot use /aaaa", "", "Cannot use /aaaa"},
    };
    const std::vector<uint8_t> heights = Texels(TEX_HEIGHT);
    for (const auto& c : cases) {
        const size_t logBefore = LogText().size();
        ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {c.entry}));
        Pump();
        const std::string log = LogText().substr(logBefore);
        EXPECT_EQ(log.rfind(c.logLine, 0), 0u) << log.substr(0, 200);
        if (!c.status.empty()) {
            EXPECT_STREQ(WorkbenchPictureStatus(), c.status.c_str());
        }
        const char* note = GetWindowNote(hMainWnd, NOTE_DROP_REFUSED);
        ASSERT_NE(note, nullptr) << "no note for " << c.logLine;
        EXPECT_EQ(std::string(note).rfind(c.note, 0), 0u) << note;
        EXPECT_EQ(Texels(TEX_HEIGHT), heights) << "the picture changed";
    }
    // The long path's note: its middle left out, its start and end and the reason kept.
    const std::string note = GetWindowNote(hMainWnd, NOTE_DROP_REFUSED);
    EXPECT_LT(note.size(), 400u) << "the note's path is not shortened";
    EXPECT_NE(note.find("aaa...bbb"), std::string::npos) << note;
    EXPECT_NE(note.find("bbb.bmp: cannot be read (File name too long).\n"), std::string::npos)
        << note;
    // The long path's line: within the log's 1023 characters, its start and end, the reason.
    const std::string log = LogText();
    const size_t start = log.find("Cannot use /aaaa");
    ASSERT_NE(start, std::string::npos);
    const std::string line = log.substr(start, log.find('\n', start) + 1 - start);
    const std::string reason = ": cannot be read (File name too long).\n";
    EXPECT_LE(line.size(), 1023u);
    EXPECT_GE(line.size(), 1000u) << "no more shortened than it must be";
    ASSERT_GE(line.size(), reason.size());
    EXPECT_EQ(line.substr(line.size() - reason.size()), reason) << line;
    EXPECT_NE(line.find("aaa...bbb"), std::string::npos) << line;
    EXPECT_NE(line.find("bbb.bmp: "), std::string::npos) << line;
    // The panel names the file without its folders, shortened to its 511 characters.
    const std::string status = WorkbenchPictureStatus();
    const std::string panelReason = "b.bmp: cannot be read (File name too long)";
    EXPECT_EQ(status.rfind("Refused bbbb", 0), 0u) << status;
    EXPECT_NE(status.find("bbb...bbb"), std::string::npos) << status;
    EXPECT_EQ(status.size(), 511u) << status;
    EXPECT_EQ(status.substr(status.size() - panelReason.size()), panelReason) << status;
    // A picture that can be used takes the note away.
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {white_}));
    Pump();
    EXPECT_EQ(GetWindowNote(hMainWnd, NOTE_DROP_REFUSED), nullptr);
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
    EXPECT_STREQ(saved, "F12 saves the scene as a PNG\nin the working folder.");
    pt::SetLocalTimeHook(Leap);
    SendMessageA(hMainWnd, WM_KEYDOWN, VK_F12, 1);
    RenderFrame();  // a frame whether or not the window has the focus
    SendMessageA(hMainWnd, WM_INITPANEL, 0, 0);
    RECT client;
    GetClientRect(hMainWnd, &client);
    // The scene's part of the client area, beside the panel, on a line of its own.
    const std::string expected = "F12: relievo-20240229-120000.png\n" +
                                 std::to_string(client.right - GetWindowPanelWidth(hMainWnd)) +
                                 " x " + std::to_string(client.bottom);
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

// A frame F12 saved, dropped back with the base texture chosen as the target, becomes the base
// texture as it was saved: its rows as the PNG holds them, resampled to powers of two as the
// scaler resamples them.
TEST_F(Workbench, AFrameF12SavedDroppedBackBecomesTheBaseTextureAsSaved) {
    ToggleWorkbench();
    pt::SetLocalTimeHook(Leap);
    SendMessageA(hMainWnd, WM_KEYDOWN, VK_F12, 1);
    RenderFrame();
    pt::SetLocalTimeHook(nullptr);
    const std::string saved = (folder_ / "relievo-20240229-120000.png").string();
    png_io::Picture frame;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng(saved, &frame, &error)) << error;
    ASSERT_GT(frame.width, 100);

    const PANEL& panel = WorkbenchPanel();
    int* target = nullptr;
    for (int i = 0; i < panel.rowCount; ++i)
        if (panel.rows[i].kind == PR_CHOICE && (panel.rows[i].flags & PRF_INLINE))
            target = static_cast<int*>(panel.rows[i].value);
    ASSERT_NE(target, nullptr) << "no choice of the drop's target";
    *target = PICTURE_BASE_TEXTURE;  // as a click on its second button sets it
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {saved}));
    Pump();
    *target = PICTURE_HEIGHT_MAP;

    // The frame's rows bottom-up, as the textures take them, resampled by the scaler.
    std::vector<uint8_t> rows(frame.rgb.size());
    const size_t row = size_t(frame.width) * 3;
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(&frame.rgb[size_t(frame.height - 1 - y) * row], row, &rows[size_t(y) * row]);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int width = PowerOfTwoSize(frame.width, largest);
    const int height = PowerOfTwoSize(frame.height, largest);
    EXPECT_EQ(std::string(WorkbenchPictureStatus()), "Base texture: relievo-20240229-120000.png, " +
                                                         std::to_string(width) + " x " +
                                                         std::to_string(height));
    std::vector<uint8_t> expected(size_t(width) * height * 3);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ASSERT_EQ(gluScaleImage(GL_RGB, frame.width, frame.height, GL_UNSIGNED_BYTE, rows.data(), width,
                            height, GL_UNSIGNED_BYTE, expected.data()),
              0);
    EXPECT_TRUE(Texels(TEX_BASE) == expected) << "the base texture is not the saved frame";
}

// Every text of the panel, at its longest, fits its line at the panel's first width: the frame
// times' figures for many short frames and for few long ones, each renderer's name and rows,
// F12's line for the longest name a second gives. Drawn by the real frame and overlay.
TEST_F(Workbench, EveryTextFitsThePanelsFirstWidthAtItsLongest) {
    struct Times {
        const char* what;
        int frames;
        float milliseconds;
        int slow;  // of them, this many of 999.99 ms
    };
    const Times cases[] = {
        {"8192 frames of 0.48 ms", 8192, 0.48f, 0},
        {"40 frames of 100 ms, 2 of them 999.99 ms", 40, 100.0f, 2},
    };
    SYSTEMTIME t;
    Leap(&t);
    for (int attempt = 1; attempt < 100; ++attempt)
        bmp::WriteBytes(PictureFileName(t, attempt), {});
    pt::SetLocalTimeHook(Leap);
    SendMessageA(hMainWnd, WM_KEYDOWN, VK_F12, 1);
    RenderFrame();  // relievo-20240229-120000-100.png
    pt::SetLocalTimeHook(nullptr);
    ToggleWorkbench();
    ASSERT_EQ(GetWindowPanelWidth(hMainWnd), WorkbenchPanel().width);
    for (const Times& times : cases) {
        for (FrameRenderer renderer : {RENDERER_EMBOSS, RENDERER_PER_PIXEL, RENDERER_DIFFERENCE}) {
            SCOPED_TRACE(std::string(times.what) + ", renderer " + std::to_string(renderer));
            frameRenderer = renderer;
            ClearFrameTimes();
            for (int i = 0; i < times.frames; ++i)
                RecordFrameTime(i < times.slow ? 999.99f : times.milliseconds);
            RenderFrame();  // records one more frame; the panel is drawn in its swap
            const std::vector<std::string> cut = pt::PanelTextsCut();
            std::string list;
            for (const std::string& text : cut) list += "\n  \"" + text + "\"";
            EXPECT_TRUE(cut.empty()) << "wrapped or cut:" << list;
        }
    }
    for (int attempt = 1; attempt <= 100; ++attempt)
        std::remove(PictureFileName(t, attempt).c_str());
}

}  // namespace
