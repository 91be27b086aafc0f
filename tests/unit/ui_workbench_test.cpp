// ui_workbench_test.cpp -- the workbench through the main window's procedure, without a display:
// View > Workbench (and so F2) opens and closes it and its item shows the mark, the panel's rows
// and their commands change the program's state as a user's changes would, WM_INITPANEL brings
// the texts and the plot up to date, and the Bump menu's modes undo a pass shown alone.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/workbench.h"
#include "platform/panel.h"
#include "platform/testing.h"
#include "render/frame_times.h"
#include "render/parameters.h"
#include "res/resource.h"
#include "state/state.h"
#include "state/testing.h"

namespace {

namespace pt = platform_testing;

class Workbench : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pt::StartHeadlessLayer());
        state_testing::ResetAppState();
        ClearFrameTimes();
    }
    void TearDown() override {
        if (WorkbenchOpen()) ToggleWorkbench();
        state_testing::ResetAppState();
        pt::StopLayer();
    }
    static LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return MainWindowProc(0, message, wParam, lParam);
    }
    // The panel's row with this label (the first, from the top); fails when there is none.
    static const PANELROW& Row(const char* label, UINT kind) {
        const PANEL& panel = WorkbenchPanel();
        for (int i = 0; i < panel.rowCount; ++i)
            if (panel.rows[i].kind == kind && panel.rows[i].label &&
                std::strcmp(panel.rows[i].label, label) == 0)
                return panel.rows[i];
        ADD_FAILURE() << "no row \"" << label << "\"";
        static const PANELROW none = {};
        return none;
    }
    // What the layer does when the user changes a row: the value written, the command posted.
    static void Change(const PANELROW& row, int value) {
        *static_cast<int*>(row.value) = value;
        Send(WM_COMMAND, MAKEWPARAM(row.id, PN_CHANGED), 0);
    }
};

TEST_F(Workbench, ViewWorkbenchOpensAndClosesItAndItsItemShowsTheMark) {
    HMENU menu = LoadMenuA(pt::ModuleInstance(), MAKEINTRESOURCEA(IDC_BUMP));
    ASSERT_NE(menu, 0u);
    for (int open : {1, 0, 1}) {
        Send(WM_COMMAND, MAKEWPARAM(ID_VIEW_WORKBENCH, 0), 0);
        EXPECT_EQ(WorkbenchOpen(), open);
        Send(WM_INITMENU, (WPARAM)menu, 0);
        EXPECT_EQ((GetMenuState(menu, ID_VIEW_WORKBENCH, MF_BYCOMMAND) & MF_CHECKED) != 0,
                  open != 0);
        // The demo's marks are as they were.
        EXPECT_TRUE(GetMenuState(menu, ID_BUMP_ALL, MF_BYCOMMAND) & MF_CHECKED);
    }
}

// The sliders offer the ranges the README gives, and start at the demo's values: the numbers
// are written here, so a row whose range or a parameter whose value is wrong in the program's
// own constants fails.
TEST_F(Workbench, TheSlidersOfferTheParametersRanges) {
    struct Slider {
        const char* label;
        UINT kind;
        const void* value;
        float minimum, maximum;
    };
    const Slider sliders[] = {
        {"Shift scale", PR_FLOAT, &embossParameters.shiftScale, 0.0f, 0.02f},
        {"Light's orbit radius", PR_FLOAT, &embossParameters.lightRadius, 0.0f, 8.0f},
        {"Light's height", PR_FLOAT, &embossParameters.lightHeight, 0.25f, 8.0f},
        {"Light's speed", PR_FLOAT, &embossParameters.lightSpeed, -180.0f, 180.0f},
        {"Grid cells a side", PR_INT, &embossParameters.gridCells, 1.0f, 64.0f},
        {"Amplified", PR_FLOAT, &differenceGain, 1.0f, 32.0f},
    };
    for (const Slider& s : sliders) {
        const PANELROW& row = Row(s.label, s.kind);
        EXPECT_EQ(row.value, s.value) << s.label;
        EXPECT_EQ(row.minimum, s.minimum) << s.label;
        EXPECT_EQ(row.maximum, s.maximum) << s.label;
    }
    EXPECT_EQ(Row("Pause the light", PR_CHECK).value, &embossParameters.lightPaused);
    EXPECT_EQ(embossParameters.shiftScale, 0.004f);
    EXPECT_EQ(embossParameters.lightRadius, 4.0f);
    EXPECT_EQ(embossParameters.lightHeight, 2.0f);
    EXPECT_EQ(embossParameters.lightSpeed, 60.0f);
    EXPECT_EQ(embossParameters.lightPaused, 0);
    EXPECT_EQ(embossParameters.gridCells, 10);
    EXPECT_EQ(differenceGain, 8.0f);
}

// The last line of the program's log (appLog, in the working folder).
std::string LastLogLine() {
    std::ifstream in(appLog.fileName);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// A folder of the process's own, the working folder while it lasts, for a case that reads the
// log: appLog writes to its relative name, and every process of this program (the suite's other
// cases, run beside this one in the same folder) empties that file there as it starts.
class OwnFolder {
public:
    OwnFolder() : previous_(std::filesystem::current_path()) {
        folder_ = previous_ / ("log." + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    ~OwnFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path previous_, folder_;
};

// "Sync to the display" is a check over syncToDisplay that sets the swap interval at once.
// Without a context there is no driver to set it: the frames are paced by the clock, as on a
// driver without swap control, and the log says which.
TEST_F(Workbench, SyncToTheDisplaySetsTheSwapIntervalAtOnce) {
    const OwnFolder folder;
    const PANELROW& sync = Row("Sync to the display", PR_CHECK);
    ASSERT_EQ(sync.value, &syncToDisplay);
    EXPECT_EQ(syncToDisplay, 0) << "off by default";
    Change(sync, 1);
    EXPECT_EQ(LastLogLine(),
              "Sync to the display: on, by the clock at 60 frames a second (the driver offers no "
              "swap control).");
    Change(sync, 0);
    EXPECT_EQ(LastLogLine(), "Sync to the display: off.");
}

TEST_F(Workbench, DefaultsPutsEveryParameterBack) {
    embossParameters = {0.02f, 7.0f, 0.5f, -120.0f, 1, 3};
    const PANELROW& defaults = Row("Defaults", PR_BUTTON);
    Send(WM_COMMAND, MAKEWPARAM(defaults.id, PN_CLICKED), 0);
    EXPECT_EQ(embossParameters.shiftScale, 0.004f);
    EXPECT_EQ(embossParameters.lightRadius, 4.0f);
    EXPECT_EQ(embossParameters.lightHeight, 2.0f);
    EXPECT_EQ(embossParameters.lightSpeed, 60.0f);
    EXPECT_EQ(embossParameters.lightPaused, 0);
    EXPECT_EQ(embossParameters.gridCells, 10);
}

// The stage choice: a pass alone is a pass view; the relief, the lit base and the product are
// the Bump menu's modes; the menu's modes show their stage again whatever was shown alone.
TEST_F(Workbench, StagesAreThePassViewsAndTheBumpModes) {
    const PANELROW& stages = Row("", PR_CHOICE);  // the three-pass renderer's, first of them
    struct Case {
        int choice;
        PassView view;
        BumpMode mode;
    };
    const Case cases[] = {
        {0, PASS_VIEW_FIRST, All},
        {2, PASS_VIEW_BUMP_MODE, HeightMapOnly},
        {1, PASS_VIEW_SECOND, HeightMapOnly},
        {3, PASS_VIEW_BUMP_MODE, BaseTextureOnly},
        {4, PASS_VIEW_BUMP_MODE, All},
    };
    for (const Case& c : cases) {
        Change(stages, c.choice);
        EXPECT_EQ(passView, c.view) << c.choice;
        EXPECT_EQ(bumpMode, c.mode) << c.choice;
    }
    Change(stages, 1);
    Send(WM_COMMAND, MAKEWPARAM(ID_BUMP_ALL, 0), 0);
    EXPECT_EQ(passView, PASS_VIEW_BUMP_MODE) << "All from the menu shows the product";
    EXPECT_EQ(bumpMode, All);
    // And the choice follows the menu at the panel's next frame.
    Send(WM_COMMAND, MAKEWPARAM(ID_BUMP_BASETEXTURE, 0), 0);
    Send(WM_INITPANEL);
    EXPECT_EQ(*static_cast<int*>(stages.value), 3);
}

// Before each frame of the panel: the renderer's name, the frame times' figures in the plot's
// caption and the plot's frames, oldest first.
TEST_F(Workbench, InitPanelBringsTheTextsAndThePlotUpToDate) {
    for (int i = 0; i < 99; ++i) RecordFrameTime(2.0f);
    RecordFrameTime(30.0f);
    RecordFrameTime(31.0f);
    useMultitexture = 1;
    EXPECT_EQ(Send(WM_INITPANEL), 0);
    const PANELROW& name = Row("Renderer:\n", PR_TEXT);
    const PANELROW& frames = (&name)[1];  // the count, on the row under the name
    EXPECT_STREQ(static_cast<const char*>(name.value), "two texture units");
    const PANELROW& plotRow = [] {
        const PANEL& panel = WorkbenchPanel();
        for (int i = 0; i < panel.rowCount; ++i)
            if (panel.rows[i].kind == PR_PLOT) return panel.rows[i];
        return PANELROW{};
    }();
    const PANELPLOT* plot = static_cast<const PANELPLOT*>(plotRow.value);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->count, 101);
    EXPECT_EQ(plot->values[0], 2.0f);
    EXPECT_EQ(plot->values[100], 31.0f);
    EXPECT_STREQ(plot->caption, "median 2.00 ms, 99th 30.00 ms");
    EXPECT_STREQ(static_cast<const char*>(frames.value), "101 frames in the last 4 seconds");
    EXPECT_GE(plot->maximum, 30.0f) << "the slow frames fit the scale";
    // Without a context the reference has not been tried: no reason to show yet.
    useMultitexture = 0;
    Send(WM_INITPANEL);
    EXPECT_STREQ(static_cast<const char*>(name.value), "three passes");
}

// "Back to the demo" takes input while the workbench's variables are not the demo's and puts
// them back: the parameters, the pass view, the renderer, the difference's gain. The Bump
// menu's mode and Use Multitexture are the menu's, which shows them with its marks.
TEST_F(Workbench, BackToTheDemoIsOfferedWhileTheWorkbenchsVariablesAreNotTheDemosAndPutsThemBack) {
    const PANELROW& back = Row("Back to the demo", PR_BUTTON);
    ASSERT_NE(back.enabled, nullptr);
    auto offered = [&] {
        Send(WM_INITPANEL);
        return *back.enabled != 0;
    };
    auto press = [&] { Send(WM_COMMAND, MAKEWPARAM(back.id, PN_CLICKED), 0); };
    Send(WM_COMMAND, MAKEWPARAM(ID_VIEW_WORKBENCH, 0), 0);
    EXPECT_FALSE(offered()) << "the demo as it started";
    Send(WM_COMMAND, MAKEWPARAM(ID_BUMP_HEIGHTMAP, 0), 0);
    EXPECT_FALSE(offered()) << "the Bump menu's mode";
    Send(WM_COMMAND, MAKEWPARAM(ID_BUMP_ALL, 0), 0);
    struct Change {
        const char* what;
        void (*make)();
    };
    const Change changes[] = {
        {"the light paused", [] { embossParameters.lightPaused = 1; }},
        {"the grid", [] { embossParameters.gridCells = 3; }},
        {"the first pass alone", [] { passView = PASS_VIEW_FIRST; }},
        {"per-pixel lighting", [] { frameRenderer = RENDERER_PER_PIXEL; }},
        {"the difference's gain", [] { differenceGain = 2.0f; }},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_TRUE(offered()) << change.what;
        press();
        EXPECT_FALSE(offered()) << change.what << " stayed";
    }
    EXPECT_TRUE(WorkbenchStateAtStart());
}

}  // namespace
