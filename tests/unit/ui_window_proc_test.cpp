// ui_window_proc_test.cpp -- the main window's procedure on the program state, without
// a display: the drag into the mouse-look angles, the menu marks after each command,
// the view characters, the space bar and F12, the zero-height projection, the About box's
// procedure.
#include <cmath>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/main_window.h"
#include "platform/testing.h"
#include "render/picture.h"
#include "res/resource.h"
#include "state/state.h"
#include "state/testing.h"

namespace {

namespace pt = platform_testing;

// Floats near 360 are 2^-15 (3.1e-5) apart; one rounding of each sum and of the
// wrap stays well inside 1e-4.
constexpr float kAngleTolerance = 1e-4f;

// Each test starts from a reset program state on a fresh headless layer. It calls the procedure
// directly rather than through a message queue, so the globals can be read as soon as Send
// returns.
class WindowProc : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no case runs without the layer.
        ASSERT_TRUE(pt::StartHeadlessLayer());
        state_testing::ResetAppState();
        // Set after the reset, so that whatever it leaves in these two, every case starts with
        // multitexture available and in use. Marks then overrides both from its table.
        multitextureAvailable = 1;
        useMultitexture = 1;
    }
    void TearDown() override { pt::StopLayer(); }

    // The window handle is 0 throughout, so the messages sent here must be handled without a real
    // window.
    static LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return MainWindowProc(0, message, wParam, lParam);
    }
};

// ---------------------------------------------------------------------------
// The left-button drag
// ---------------------------------------------------------------------------

struct DragCase {
    const char* name;
    // 2 while the button is held, 1 once it is up.
    int button;  // leftButton before the move
    float yaw, pitch;
    int fromX, fromY, toX, toY;
    // Degrees after the wrap, so a turn below zero is expected just under 360 and never as a
    // negative angle.
    float expectedYaw, expectedPitch;
};

// A pixel is 0.3 degrees and the sum is wrapped to one turn: 359 + 10 * 0.3 = 362 gives 2, and 0 -
// 0.3 gives 359.7. The last row moves 200 by 100 pixels with the button up, and the angles must
// stay at 5 and 6.
const DragCase kDragCases[] = {
    {"TenPixelsRightAddThreeDegrees", 2, 0.0f, 0.0f, 100, 100, 110, 100, 3.0f, 0.0f},
    {"OnePixelLeftFromZeroGives359_7", 2, 0.0f, 0.0f, 100, 100, 99, 100, 359.7f, 0.0f},
    {"TenPixelsDownRaisePitch", 2, 0.0f, 0.0f, 50, 50, 50, 60, 0.0f, 3.0f},
    {"OnePixelUpFromZeroGives359_7", 2, 0.0f, 0.0f, 50, 50, 50, 49, 0.0f, 359.7f},
    {"PastAFullTurnWraps", 2, 359.0f, 1.0f, 0, 0, 10, 0, 2.0f, 1.0f},
    {"ButtonUpTurnsNothing", 1, 5.0f, 6.0f, 100, 100, 300, 200, 5.0f, 6.0f},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of DragCase.
// Failures then print the case's name instead of its bytes.
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class Drag : public WindowProc, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, MoveTurnsByPointThreeDegreesAPixel) {
    const DragCase& c = GetParam();
    // The drag is set up in mid-course through the globals, so each row tests the move alone,
    // without a press before it.
    leftButton = c.button;
    pendingYaw = c.yaw;
    pendingPitch = c.pitch;
    lastMouseX = c.fromX;
    lastMouseY = c.fromY;
    // wParam carries no MK_LBUTTON even in the rows that turn the view: leftButton decides, not
    // the message's key flags.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(c.toX, c.toY));
    EXPECT_NEAR(pendingYaw, c.expectedYaw, kAngleTolerance);
    EXPECT_NEAR(pendingPitch, c.expectedPitch, kAngleTolerance);
    EXPECT_EQ(lastMouseX, c.toX);  // remembered whether or not the button is held
    EXPECT_EQ(lastMouseY, c.toY);
}

// The case names become part of the test names, where gtest takes only letters, digits and
// underscores, hence 359_7 for 359.7. They must also be unique within the table.
INSTANTIATE_TEST_SUITE_P(Cases, Drag, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The press sets the reference point at (200, 150), so the move to 210 turns 10 * 0.3 = 3 degrees.
// The move after the release covers 50 by 40 pixels and would add 15 and 12 degrees if the button
// still counted.
TEST_F(WindowProc, PressDragReleaseThenMoveTurnsOnlyWhileHeld) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    EXPECT_EQ(leftButton, 2);
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(210, 150));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(210, 150));
    EXPECT_EQ(leftButton, 1);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(260, 190));
    EXPECT_NEAR(pendingYaw, 3.0f, kAngleTolerance);
    // Exact, because the drag stayed at y = 150 and nothing but zero could have been added.
    EXPECT_EQ(pendingPitch, 0.0f);
    // A right press only moves the reference point.
    Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(7, 9));
    EXPECT_EQ(lastMouseX, 7);
    EXPECT_EQ(lastMouseY, 9);
    EXPECT_EQ(leftButton, 1);
}

// ---------------------------------------------------------------------------
// Commands and the menu marks on WM_INITMENU
// ---------------------------------------------------------------------------

struct MarkCase {
    const char* name;
    int available;  // multitextureAvailable
    int use;        // useMultitexture before the command
    UINT command;
    // Compared with bumpMode as well as with the menu, so the BumpMode values must stay equal to
    // the command ids.
    UINT checkedMode;  // the one bump item checked afterwards
    bool multitextureChecked;
    bool multitextureGrayed;
};

// Rows whose command picks no mode expect ID_BUMP_ALL, the mode after the reset. In
// UnavailableGrays the mode still changes while the multitexture item is grayed and unchecked.
const MarkCase kMarkCases[] = {
    {"HeightMap", 1, 1, ID_BUMP_HEIGHTMAP, ID_BUMP_HEIGHTMAP, true, false},
    {"BaseTexture", 1, 1, ID_BUMP_BASETEXTURE, ID_BUMP_BASETEXTURE, true, false},
    {"All", 1, 1, ID_BUMP_ALL, ID_BUMP_ALL, true, false},
    {"MultitextureOff", 1, 1, ID_BUMP_MULTITEXTURE, ID_BUMP_ALL, false, false},
    {"MultitextureOn", 1, 0, ID_BUMP_MULTITEXTURE, ID_BUMP_ALL, true, false},
    {"UnavailableGrays", 0, 0, ID_BUMP_HEIGHTMAP, ID_BUMP_HEIGHTMAP, false, true},
    {"UnknownCommandChangesNothing", 1, 1, 40000, ID_BUMP_ALL, true, false},
};

void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class Marks : public WindowProc, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(Marks, InitMenuShowsTheStateAfterTheCommand) {
    const MarkCase& c = GetParam();
    HMENU menu = LoadMenuA(pt::ModuleInstance(), MAKEINTRESOURCEA(IDC_BUMP));
    ASSERT_NE(menu, 0u);
    multitextureAvailable = c.available;
    useMultitexture = c.use;
    Send(WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
    // The marks are read only after this message. It brings the menu's handle in wParam, so no
    // window has to own the menu.
    Send(WM_INITMENU, (WPARAM)menu, 0);
    // All three items are checked, so a mark left on the previous mode fails as surely as a
    // missing one.
    for (UINT mode : {ID_BUMP_HEIGHTMAP, ID_BUMP_BASETEXTURE, ID_BUMP_ALL})
        EXPECT_EQ((GetMenuState(menu, mode, MF_BYCOMMAND) & MF_CHECKED) != 0, mode == c.checkedMode)
            << "item " << mode;
    EXPECT_EQ((UINT)bumpMode, c.checkedMode);
    UINT multi = GetMenuState(menu, ID_BUMP_MULTITEXTURE, MF_BYCOMMAND);
    EXPECT_EQ((multi & MF_CHECKED) != 0, c.multitextureChecked);
    EXPECT_EQ((multi & MF_GRAYED) != 0, c.multitextureGrayed);
}

INSTANTIATE_TEST_SUITE_P(Cases, Marks, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Keys and characters
// ---------------------------------------------------------------------------

TEST_F(WindowProc, CtrlOControlCharacterDoesNothingWhileOLevelsTheView) {
    // Moves and turns the view away from its start, so that a levelling by mistake would show in
    // the matrix.
    viewFrame.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    viewFrame.Yaw(0.5f);
    const ViewFrame before = viewFrame;
    Send(WM_CHAR, 0x0F, 0);  // Ctrl+O
    EXPECT_EQ(viewFrame.flags, before.flags);
    // Exact comparison: an ignored character must not even recompute the matrix with new rounding.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(viewFrame.matrix.m[i], before.matrix.m[i]) << i;

    EXPECT_EQ(Send(WM_CHAR, 'O', 0), 0);
    EXPECT_EQ(viewFrame.matrix.m[0], 1.0f);  // level again: the 3x3 is the identity
    EXPECT_EQ(viewFrame.matrix.m[8], 0.0f);
}

// Three key-downs with no key-up between them give on, off, on, so the repeat bit must not be
// filtered out here as it is for F12.
TEST_F(WindowProc, SpaceTogglesOverviewOnEveryKeyDownAutoRepeatIncluded) {
    const LPARAM firstPress = 1;
    const LPARAM repeat = 1 | (1 << 30);  // previous state down: an auto-repeat
    EXPECT_EQ(Send(WM_KEYDOWN, VK_SPACE, firstPress), 0);
    EXPECT_TRUE(viewFrame.flags & VF_OVERVIEW);
    Send(WM_KEYDOWN, VK_SPACE, repeat);
    EXPECT_FALSE(viewFrame.flags & VF_OVERVIEW);
    Send(WM_KEYDOWN, VK_SPACE, repeat);
    EXPECT_TRUE(viewFrame.flags & VF_OVERVIEW);
    Send(WM_KEYDOWN, 'A', firstPress);  // any other key leaves it
    EXPECT_TRUE(viewFrame.flags & VF_OVERVIEW);
}

// The repeat and F11 come first, while no picture is pending. Nothing here takes the picture, so
// after the fresh press the request stays set and later checks could no longer tell who made it.
TEST_F(WindowProc, F12AsksForOnePictureAPressAndNoMoreWhileHeld) {
    const LPARAM firstPress = 1;
    const LPARAM repeat = 1 | (1 << 30);
    EXPECT_FALSE(PicturePending());
    EXPECT_EQ(Send(WM_KEYDOWN, VK_F12, repeat), 0) << "handled, even as a repeat";
    EXPECT_FALSE(PicturePending());
    Send(WM_KEYDOWN, VK_F1 + 10, firstPress);  // F11
    EXPECT_FALSE(PicturePending());
    EXPECT_EQ(Send(WM_KEYDOWN, VK_F12, firstPress), 0);
    EXPECT_TRUE(PicturePending());
    EXPECT_FALSE(viewFrame.flags & VF_OVERVIEW);
}

// The first T sets both flags; the second clears VF_ORBIT and leaves VF_TARGET set. Either letter
// case works.
TEST_F(WindowProc, TStartsTheOrbitAndTheSecondTStopsIt) {
    viewFrame.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    Send(WM_CHAR, 't', 0);
    EXPECT_EQ(viewFrame.flags & (VF_ORBIT | VF_TARGET), VF_ORBIT | VF_TARGET);
    Send(WM_CHAR, 'T', 0);
    EXPECT_EQ(viewFrame.flags & (VF_ORBIT | VF_TARGET), VF_TARGET);
    EXPECT_NEAR(viewFrame.EyePosition().z, 10.0f, 1e-5f);  // the eye stayed (float rounding)
}

// ---------------------------------------------------------------------------
// Size and activation
// ---------------------------------------------------------------------------

TEST_F(WindowProc, ZeroHeightClientGivesTheAspectOfOnePixel) {
    EXPECT_EQ(ProjectionAspect(600, 0), 600.0);
    // 481 does not divide 600, so an integer division, which would give 1, fails here.
    EXPECT_EQ(ProjectionAspect(600, 481), 600.0 / 481.0);
    // A height of 0 counts as 1, so this is 0 / 1 = 0, where 0 / 0 would be NaN.
    EXPECT_TRUE(std::isfinite(ProjectionAspect(0, 0)));
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 0));
    EXPECT_EQ(screenWidth, 600);
    // The raw height is stored; the step up to one pixel belongs to ProjectionAspect, so a
    // division by screenHeight elsewhere needs its own guard.
    EXPECT_EQ(screenHeight, 0);
}

TEST_F(WindowProc, MinimizeStopsFramesAndActivationSetsThem) {
    Send(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(isActive, 0);
    // Activation sets isActive again with no restoring WM_SIZE in between.
    Send(WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(isActive, 1);
    Send(WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(isActive, 0);
}

// ---------------------------------------------------------------------------
// The About box's procedure
// ---------------------------------------------------------------------------

TEST(AboutDialogProc, HandlesItsFourMessagesAndNoOther) {
    struct Case {
        UINT message;
        WPARAM wParam;
        // TRUE means the procedure handled the message; FALSE leaves it to the dialog's default
        // handling.
        INT_PTR result;
    };
    // WM_COMMAND appears with three ids because the id decides the result: OK and Cancel are
    // handled, another command is not.
    const Case cases[] = {
        {WM_INITDIALOG, 0, TRUE},
        {WM_WINDOWPOSCHANGED, 0, TRUE},
        {WM_COMMAND, MAKEWPARAM(IDOK, 0), TRUE},
        {WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), TRUE},
        {WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0), FALSE},
        {WM_PAINT, 0, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutDialogProc(0, c.message, c.wParam, 0), c.result) << "message " << c.message;
}

}  // namespace
