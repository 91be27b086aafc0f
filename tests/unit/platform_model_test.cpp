// platform_model_test.cpp -- the layer's menu model over menu 109, the resource
// look-ups and the 32-bit clock.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/testing.h"
#include "platform/win32.h"
#include "res/resource.h"

namespace {

namespace pt = platform_testing;

// Each test gets a freshly started headless layer and its own load of the menu, so a test that
// changes check marks or greys items can't affect the next. A failed ASSERT in SetUp skips the
// test body, but TearDown still runs and stops the layer.
class MenuModel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pt::StartHeadlessLayer());
        menu = LoadMenuA(pt::ModuleInstance(), MAKEINTRESOURCEA(IDC_BUMP));
        ASSERT_NE(menu, 0u);
    }
    void TearDown() override { pt::StopLayer(); }
    HMENU menu = 0;
};

// The File popup with three items reads MF_POPUP (0x10) | 0x300 = 0x310.
TEST_F(MenuModel, BarHoldsFourPopupsWithTheirItemCounts) {
    // A popup's state is MF_POPUP with its item count in the high byte.
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), (UINT)(MF_POPUP | (3 << 8)));  // File
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), (UINT)(MF_POPUP | (5 << 8)));  // Bump
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), (UINT)(MF_POPUP | (1 << 8)));  // View
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), (UINT)(MF_POPUP | (1 << 8)));  // Help
    // Positions count from zero, so 4 is one past the last popup; the -1 here proves that the bar
    // has exactly four.
    EXPECT_EQ(GetMenuState(menu, 4, MF_BYPOSITION), (UINT)-1);
}

struct ItemCase {
    UINT id;
    UINT state;
};

// The lookups start from the bar's handle, yet the commands sit inside the popups, so MF_BYCOMMAND
// has to search the submenus. ID_BUMP_ALL is the one item that starts checked.
TEST_F(MenuModel, ItemsByCommandAreFoundInsideTheirPopups) {
    const ItemCase items[] = {
        {ID_FILE_FULLSCREEN, 0},   {IDM_EXIT, 0},
        {ID_BUMP_HEIGHTMAP, 0},    {ID_BUMP_BASETEXTURE, 0},
        {ID_BUMP_ALL, MF_CHECKED}, {ID_BUMP_MULTITEXTURE, 0},
        {ID_VIEW_WORKBENCH, 0},    {IDM_ABOUT, 0},
    };
    for (const ItemCase& item : items)
        EXPECT_EQ(GetMenuState(menu, item.id, MF_BYCOMMAND), item.state) << item.id;
}

// The calls build on one another: each return value is the state left by the resource or by the
// call before it, and GetMenuState then reads the new state. MF_UNCHECKED and MF_ENABLED are both
// zero, so a cleared item reads 0.
TEST_F(MenuModel, CheckAndEnableReturnThePreviousState) {
    EXPECT_EQ(CheckMenuItem(menu, ID_BUMP_ALL, MF_BYCOMMAND | MF_UNCHECKED), (DWORD)MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, ID_BUMP_HEIGHTMAP, MF_BYCOMMAND | MF_CHECKED),
              (DWORD)MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(menu, ID_BUMP_ALL, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuState(menu, ID_BUMP_HEIGHTMAP, MF_BYCOMMAND), (UINT)MF_CHECKED);

    EXPECT_EQ(EnableMenuItem(menu, ID_BUMP_MULTITEXTURE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(menu, ID_BUMP_MULTITEXTURE, MF_BYCOMMAND), (UINT)MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, ID_BUMP_MULTITEXTURE, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, ID_BUMP_MULTITEXTURE, MF_BYCOMMAND), 0u);
}

TEST_F(MenuModel, AbsentItemsAnswerMinusOne) {
    EXPECT_EQ(CheckMenuItem(menu, 4242, MF_BYCOMMAND | MF_CHECKED), (DWORD)-1);
    EXPECT_EQ(EnableMenuItem(menu, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(GetMenuState(menu, 4242, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(GetMenuState(0, ID_BUMP_ALL, MF_BYCOMMAND), (UINT)-1);
}

LRESULT CALLBACK QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The windows are created with no menu of their own, so each takes the one named by the class.
// Unchecking ID_BUMP_ALL in the first must leave it checked in the second.
TEST_F(MenuModel, EachWindowOfAMenuClassGetsItsOwnCopy) {
    WNDCLASSEXA c = {};
    c.cbSize = sizeof c;
    c.lpfnWndProc = QuietProc;
    c.hInstance = pt::ModuleInstance();
    c.lpszMenuName = MAKEINTRESOURCEA(IDC_BUMP);
    c.lpszClassName = "MenuClass";
    ASSERT_NE(RegisterClassExA(&c), 0);
    HWND a = CreateWindowExA(0, "MenuClass", "", 0, 0, 0, 100, 100, 0, 0, c.hInstance, nullptr);
    HWND b = CreateWindowExA(0, "MenuClass", "", 0, 0, 0, 100, 100, 0, 0, c.hInstance, nullptr);
    ASSERT_NE(GetMenu(a), 0u);
    ASSERT_NE(GetMenu(b), 0u);
    EXPECT_NE(GetMenu(a), GetMenu(b));
    CheckMenuItem(GetMenu(a), ID_BUMP_ALL, MF_BYCOMMAND | MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(GetMenu(b), ID_BUMP_ALL, MF_BYCOMMAND), (UINT)MF_CHECKED);
    // The handle is saved first because the window can't be asked for it once destroyed.
    HMENU gone = GetMenu(a);
    DestroyWindow(a);
    EXPECT_EQ(GetMenuState(gone, ID_BUMP_ALL, MF_BYCOMMAND), (UINT)-1) << "went with its window";
}

// The size counts the terminator: 4 leaves room for "Rel" and returns 3, and 1 leaves room for the
// terminator alone. An unknown id gives an empty string and 0.
TEST(Resources, LoadStringCutsToTheBufferAndAlwaysTerminates) {
    // clang-format off
    struct Case {
        UINT id;
        int size;
        const char* text;
        int length;
    } cases[] = {
        {IDS_APP_TITLE, 100, "Relievo", 7},
        {IDS_APP_TITLE, 4, "Rel", 3},
        {IDS_APP_TITLE, 1, "", 0},
        {IDC_BUMP, 100, "Tessel", 6},
        {4242, 100, "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        char buffer[100];
        // The filler makes a missing terminator show up as trailing x characters in the string
        // comparison.
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadStringA(1, c.id, buffer, c.size), c.length) << c.id << "/" << c.size;
        EXPECT_STREQ(buffer, c.text);
    }
}

// There is no fixture here, so the test starts and stops the layer itself. The checks after the
// start are EXPECTs, which let a failing run still reach StopLayer.
TEST(Resources, IconsAndCursorsKeepOneHandleAndUnknownNamesGiveNone) {
    ASSERT_TRUE(pt::StartHeadlessLayer());
    HINSTANCE instance = pt::ModuleInstance();
    HICON big = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BUMP));
    HICON small = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL));
    EXPECT_NE(big, 0u);
    EXPECT_NE(small, 0u);
    EXPECT_NE(big, small);
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(IDI_BUMP)), big);
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(4242)), 0u);
    EXPECT_EQ(LoadIconA(instance, "Named"), 0u);
    HCURSOR arrow = LoadCursorA(0, IDC_ARROW);
    EXPECT_NE(arrow, 0u);
    EXPECT_EQ(LoadCursorA(0, IDC_ARROW), arrow);
    EXPECT_NE(LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDC_BUMP)), 0u);
    EXPECT_EQ(LoadAcceleratorsA(instance, MAKEINTRESOURCEA(4242)), 0u);
    pt::StopLayer();
}

// timeGetTime is the millisecond source truncated to 32 bits.
uint64_t scriptedTicks = 0;
// The hook takes no arguments, so a test sets the time through scriptedTicks before each reading.
uint64_t ScriptedTicks() { return scriptedTicks; }

TEST(Clock, TimeGetTimeWrapsAt32BitsAndDifferencesStayRight) {
    pt::SetClockHook(ScriptedTicks);
    struct Case {
        uint64_t ticks;
        DWORD expected;
    } cases[] = {
        {0, 0},
        {0xFFFFFFFFull, 0xFFFFFFFFu},
        {0x100000000ull, 0},
        {0x100000005ull, 5},
        {0x3000000FFull, 0xFF},
    };
    for (const Case& c : cases) {
        scriptedTicks = c.ticks;
        EXPECT_EQ(timeGetTime(), c.expected) << std::hex << c.ticks;
    }
    // The readings are 0xFFFFFFFE and 5; 5 - 0xFFFFFFFE modulo 2^32 is 7, the same as the 64-bit
    // distance.
    scriptedTicks = 0xFFFFFFFEull;
    DWORD before = timeGetTime();
    scriptedTicks = 0x100000005ull;
    EXPECT_EQ(timeGetTime() - before, 7u) << "callers subtract as unsigned across the wrap";
    pt::SetClockHook(nullptr);
}

uint64_t FixedClock() { return 1234; }

TEST(Clock, ClockHookReplacesTheWholeClock) {
    pt::SetClockHook(FixedClock);
    EXPECT_EQ(timeGetTime(), 1234u);
    // A null hook brings back the layer's own clock. As the difference is unsigned, a clock that
    // ran backwards would give a huge value and fail too.
    pt::SetClockHook(nullptr);
    DWORD a = timeGetTime();
    DWORD b = timeGetTime();
    EXPECT_LT(b - a, 1000u);
}

}  // namespace
