// fullscreen_test.cpp -- ToggleFullscreen against a scripted display on the layer without a
// display: the search of the first 50 modes, the record given to the change, the refused
// changes with their boxes, the order of change, release and restore, and the end of the
// program when the window cannot be made again (the layer can make no GL context here, so
// every re-creation fails).
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/testing.h"
#include "state/state.h"
#include "state/testing.h"
#include "tests/unit/display_test_support.h"
#include "tests/unit/log_test_support.h"

namespace {

using display_test::Box;
using display_test::Mode;
using display_test::RecordBox;
std::vector<Box>& boxes = display_test::Boxes();

// Modes near the request: each differs from 1280x1024x24 in one field only.
std::vector<DEVMODEA> NearMisses(size_t count) {
    const DEVMODEA misses[] = {Mode(1280, 1024, 16), Mode(1280, 1000, 24), Mode(1024, 1024, 24),
                               Mode(1280, 1024, 32)};
    std::vector<DEVMODEA> modes;
    for (size_t i = 0; i < count; ++i) modes.push_back(misses[i % 4]);
    return modes;
}

int CursorCounter() {
    int counter = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return counter;
}

// The program's state with a main window of the test's own class under the program's class
// name, so that ReleaseWindowAndContext destroys it and unregisters the class.
class ToggleFullscreenTest : public log_test::ScratchDirectory {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        ASSERT_TRUE(platform_testing::StartHeadlessLayer());
        platform_testing::SetMessageBoxHook(RecordBox);
        boxes.clear();
        changesAtDestroy = -1;
        state_testing::ResetAppState();
        std::strcpy(windowClassName, "Tessel");
        std::strcpy(windowTitle, "Relievo");
        hInstance = platform_testing::ModuleInstance();

        WNDCLASSEXA windowClass;
        std::memset(&windowClass, 0, sizeof windowClass);
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = hInstance;
        windowClass.lpszClassName = windowClassName;
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        hMainWnd = CreateWindowExA(0, windowClassName, windowTitle, WS_OVERLAPPEDWINDOW, 50, 50,
                                   600, 500, 0, 0, hInstance, nullptr);
        ASSERT_NE(hMainWnd, 0u);
        window = hMainWnd;
    }
    void TearDown() override {
        platform_testing::SetScriptedDisplay(nullptr, 0, 0);
        platform_testing::SetMessageBoxHook(nullptr);
        platform_testing::StopLayer();
        state_testing::ResetAppState();
        ScratchDirectory::TearDown();
    }
    // Notes how many display changes had been made when the window went.
    static LRESULT Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DESTROY) changesAtDestroy = platform_testing::DisplayChangeCount();
        return DefWindowProcA(handle, message, wParam, lParam);
    }
    static std::string Log() { return log_test::ReadFile("Bump.wri"); }
    static platform_testing::DisplayChange Change(int index) {
        platform_testing::DisplayChange change = {};
        EXPECT_TRUE(platform_testing::GetDisplayChange(index, &change)) << index;
        return change;
    }
    // The window, the state and the display as they were before a refused switch.
    void ExpectNothingElseChanged() {
        EXPECT_EQ(isFullscreen, 0);
        EXPECT_EQ(hMainWnd, window);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(changesAtDestroy, -1) << "the window was released";
        EXPECT_EQ(CursorCounter(), 0);
        MSG msg;
        EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
    }

    static inline int changesAtDestroy = -1;
    HWND window = 0;
};

constexpr const char* kAttempt = "Changing Display Mode..\nAttempting Fullscreen 1280x1024x24bpp\n";

TEST_F(ToggleFullscreenTest, MatchAtIndex49IsUsedWithSizeAndDepthFieldsOnly) {
    std::vector<DEVMODEA> modes = NearMisses(49);
    modes.push_back(Mode(1280, 1024, 24, 75));  // index 49, told apart by its refresh rate
    platform_testing::SetScriptedDisplay(modes.data(), (int)modes.size(), DISP_CHANGE_SUCCESSFUL);

    EXPECT_EQ(ToggleFullscreen(1280, 1024, 24), 1);

    ASSERT_GE(platform_testing::DisplayChangeCount(), 1);
    platform_testing::DisplayChange change = Change(0);
    EXPECT_FALSE(change.restore);
    EXPECT_EQ(change.flags, 0u);
    EXPECT_EQ(change.mode.dmDisplayFrequency, 75u) << "the record of index 49";
    EXPECT_EQ(change.mode.dmFields, DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT);
    EXPECT_EQ(change.mode.dmSize, sizeof(DEVMODEA));
    EXPECT_EQ(changesAtDestroy, 1) << "the display changes while the windowed window exists";
    EXPECT_EQ(isFullscreen, 1);
    EXPECT_EQ(Log().rfind(std::string(kAttempt) + "Display Change Successfull: 1280x1024x24bpp\n"
                                                  "Restoring..\n",
                          0),
              0u)
        << Log();
    for (const Box& box : boxes) EXPECT_NE(box.caption, "Changing..") << box.text;
}

TEST_F(ToggleFullscreenTest, NoMatchInTheFirst50ErrorPathSaysNotSupported) {
    std::vector<DEVMODEA> modes = NearMisses(50);
    modes.push_back(Mode(1280, 1024, 24));  // index 50 is past the search
    platform_testing::SetScriptedDisplay(modes.data(), (int)modes.size(), DISP_CHANGE_SUCCESSFUL);

    EXPECT_EQ(ToggleFullscreen(1280, 1024, 24), 0);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, 0u);
    EXPECT_EQ(boxes[0].text, "Fullscreen 1280x1024x24bpp not supported");
    EXPECT_EQ(boxes[0].caption, "Changing..");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(platform_testing::DisplayChangeCount(), 0);
    EXPECT_EQ(Log(), kAttempt);
    ExpectNothingElseChanged();
}

struct RefusedChange {
    const char* name;
    LONG result;
    const char* text;  // nullptr: no box
    UINT icon;
};

void PrintTo(const RefusedChange& refused, std::ostream* out) { *out << refused.name; }

class RefusedChangeTest : public ToggleFullscreenTest,
                          public ::testing::WithParamInterface<RefusedChange> {};

TEST_P(RefusedChangeTest, ErrorPathLogsShowsItsBoxAndChangesNothingElse) {
    const RefusedChange& refused = GetParam();
    DEVMODEA mode = Mode(1280, 1024, 24);
    platform_testing::SetScriptedDisplay(&mode, 1, refused.result);

    EXPECT_EQ(ToggleFullscreen(1280, 1024, 24), 0);

    EXPECT_EQ(Log(), std::string(kAttempt) + "Error attempting to change display settings.\n");
    if (refused.text) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, 0u);
        EXPECT_EQ(boxes[0].text, refused.text);
        EXPECT_EQ(boxes[0].caption, "Changing..");
        EXPECT_EQ(boxes[0].type, MB_OK | refused.icon);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(platform_testing::DisplayChangeCount(), 1) << "no restore after a refusal";
    ExpectNothingElseChanged();
}

INSTANTIATE_TEST_SUITE_P(
    Results, RefusedChangeTest,
    ::testing::Values(RefusedChange{"Restart", DISP_CHANGE_RESTART,
                                    "You must manually set 1280x1024x24bpp and restart",
                                    MB_ICONWARNING},
                      RefusedChange{"BadMode", DISP_CHANGE_BADMODE, "1280x1024x24bpp not supported",
                                    MB_ICONERROR},
                      RefusedChange{"Failed", DISP_CHANGE_FAILED,
                                    "Hardware failed to change to 1280x1024x24bpp", MB_ICONERROR},
                      RefusedChange{"OtherNegative", -3, nullptr, 0},
                      RefusedChange{"OtherPositive", 2, nullptr, 0}),
    [](const ::testing::TestParamInfo<RefusedChange>& info) { return info.param.name; });

// The layer cannot make the new window's context, so the re-creation fails as in start-up:
// its box and log line, then the program ends through the loop (a quit with status 1).
TEST_F(ToggleFullscreenTest, ReCreationFailsErrorPathEndsTheProgram) {
    DEVMODEA mode = Mode(1280, 1024, 24);
    platform_testing::SetScriptedDisplay(&mode, 1, DISP_CHANGE_SUCCESSFUL);

    EXPECT_EQ(ToggleFullscreen(1280, 1024, 24), 1);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error creating window");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(hMainWnd, 0u);
    EXPECT_FALSE(IsWindow(window));
    const std::string log = Log();
    size_t creating = log.find("Registering Window class..\nCreating Main Window..\n");
    EXPECT_NE(creating, std::string::npos) << log;
    EXPECT_NE(log.find("Error creating Main Window.\n", creating), std::string::npos) << log;
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 1u);
}

TEST_F(ToggleFullscreenTest, BackToWindowedReleasesThenRestoresThenShowsTheCursor) {
    DEVMODEA mode = Mode(1280, 1024, 24);
    platform_testing::SetScriptedDisplay(&mode, 1, DISP_CHANGE_SUCCESSFUL);
    isFullscreen = 1;
    ShowCursor(FALSE);  // as entering full screen left it

    EXPECT_EQ(ToggleFullscreen(1280, 1024, 24), 1);

    EXPECT_EQ(changesAtDestroy, 0) << "the restore waits until the full-screen window is gone";
    ASSERT_EQ(platform_testing::DisplayChangeCount(), 1);
    EXPECT_TRUE(Change(0).restore);
    EXPECT_EQ(Change(0).flags, 0u);
    EXPECT_EQ(isFullscreen, 0);
    EXPECT_EQ(CursorCounter(), 0);
    EXPECT_EQ(Log().rfind("Changing Display Mode..\nSwitching back to windowed\nRestoring..\n", 0),
              0u)
        << Log();
    EXPECT_NE(Log().find("Destroying Window: " + std::to_string(window) + "\n"), std::string::npos);
}

// Without a screen there is no mode to list or to change to; the restore has nothing to undo.
TEST(DisplayWithoutScreen, NoModesAndAChangeFailsErrorPath) {
    ASSERT_TRUE(platform_testing::StartHeadlessLayer());
    DEVMODEA mode = Mode(1280, 1024, 24);
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, &mode));
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, 0), DISP_CHANGE_FAILED);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    platform_testing::StopLayer();
}

}  // namespace
