// platform_model_test.cpp -- the layer's Win32 model on its own (relievo_platform_model, no
// SDL: no backend, windows as records): window classes and records, the queue's posted
// messages, the menu model over menu 109 and the resource look-ups.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/platform_local.h"
#include "platform/win32.h"
#include "platform_window_fixture.h"
#include "res/resource.h"

namespace {

// The model started with no backend, as a unit test starts it.
struct ModelAlone {
    // StartModel's outcome is not examined, so this answers true every time; the bool is there
    // because the fixtures assert on Begin().
    static bool Begin() {
        platform::StartModel(platform::LayerMode::Headless, nullptr);
        return true;
    }
    // Runs from each fixture's TearDown. The next SetUp registers "TestClass" again, and Win32
    // refuses a duplicate class name, so no class may outlive its test.
    static void End() {
        platform::ResetModelState();
        platform::StopModel();
    }
    static HINSTANCE Instance() { return platform::ModuleInstance(); }
};
using ModelWindow = WindowTest<ModelAlone>;

// SetUp empties the record just before it creates the window, so seen[0] and seen[1] are the first
// two messages of that creation.
TEST_F(ModelWindow, CreationSendsCreateThenSizeOfTheClientBelowTheMenuBar) {
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, (UINT)WM_CREATE);
    EXPECT_EQ(seen[1].message, (UINT)WM_SIZE);
    EXPECT_EQ(seen[1].wParam, (WPARAM)SIZE_RESTORED);
    // The size packs the width in the low word and the height in the high word. Of the 600 x 500
    // asked for, only the 19 rows of the menu bar are taken off, leaving 600 x 481; no caption or
    // border is deducted, despite WS_OVERLAPPEDWINDOW.
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(600, 500 - 19));
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 481);
    EXPECT_NE(GetMenu(window), 0u);
    EXPECT_NE(GetDC(window), 0u);
}

TEST_F(ModelWindow, CreateFailsWhenCreateAnswersMinusOne) {
    // Drops the messages of the window SetUp made, so that the count below covers the failed
    // creation alone.
    seen.clear();
    createResult = -1;
    HWND failed = CreateWindowExA(0, "TestClass", "Fails", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0,
                                  0, instance, nullptr);
    EXPECT_EQ(failed, 0u);
    ASSERT_EQ(seen.size(), 2u);  // WM_CREATE, then the destruction; never WM_SIZE
    EXPECT_EQ(seen[1].message, (UINT)WM_DESTROY);
}

TEST_F(ModelWindow, PeekWithoutRemoveLeavesTheMessageAndQuitCarriesTheExitCode) {
    PostQuitMessage(3);
    MSG msg;
    // Were this peek to take the message, the next one would find the queue empty and fail.
    ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(ModelWindow, CloseThroughDefWindowProcDestroysTheWindowBeforeReturning) {
    seen.clear();
    // No message loop is needed: RecordingProc hands WM_CLOSE to DefWindowProcA, which destroys
    // the window inside the send, so WM_DESTROY is recorded before SendMessageA returns.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, (UINT)WM_CLOSE);
    EXPECT_EQ(seen[1].message, (UINT)WM_DESTROY);
    EXPECT_EQ(GetDC(window), 0u);
    EXPECT_TRUE(UnregisterClassA("TestClass", instance));
}

TEST_F(ModelWindow, UnregisterFailsWhileAWindowOfTheClassLives) {
    EXPECT_FALSE(UnregisterClassA("TestClass", instance));
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_TRUE(UnregisterClassA("testclass", instance));  // names are case-insensitive
    // Fails for another reason than the first call: no window is left, but the name is no longer
    // registered.
    EXPECT_FALSE(UnregisterClassA("TestClass", instance));
}

// Loads the menu with no window around it, afresh for each test, so a check mark or grayed item
// set by one test is not seen by the next.
class MenuModel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ModelAlone::Begin());
        menu = LoadMenuA(ModelAlone::Instance(), MAKEINTRESOURCEA(IDC_BUMP));
        ASSERT_NE(menu, 0u);
    }
    void TearDown() override { ModelAlone::End(); }
    HMENU menu = 0;
};

TEST_F(MenuModel, BarHoldsFourPopupsWithTheirItemCounts) {
    // A popup's state is MF_POPUP with its item count in the high byte.
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), (UINT)(MF_POPUP | (3 << 8)));  // File
    // With five items the value is 0x10 | 0x500 = 0x510.
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), (UINT)(MF_POPUP | (5 << 8)));  // Bump
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), (UINT)(MF_POPUP | (1 << 8)));  // View
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), (UINT)(MF_POPUP | (1 << 8)));  // Help
    // Position 4 is one past the last popup, which proves that the bar holds exactly four.
    EXPECT_EQ(GetMenuState(menu, 4, MF_BYPOSITION), (UINT)-1);
}

struct ItemCase {
    UINT id;
    // The whole expected GetMenuState value; 0 means enabled and unchecked, since MF_ENABLED and
    // MF_UNCHECKED are both 0.
    UINT state;
};

// The search starts at the bar, whose own entries are popups, so a command is found only if the
// look-up descends into them.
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

TEST_F(MenuModel, CheckAndEnableReturnThePreviousState) {
    EXPECT_EQ(CheckMenuItem(menu, ID_BUMP_ALL, MF_BYCOMMAND | MF_UNCHECKED), (DWORD)MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, ID_BUMP_HEIGHTMAP, MF_BYCOMMAND | MF_CHECKED),
              (DWORD)MF_UNCHECKED);
    // Each call changes only the item it names: checking one does not uncheck another.
    EXPECT_EQ(GetMenuState(menu, ID_BUMP_ALL, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuState(menu, ID_BUMP_HEIGHTMAP, MF_BYCOMMAND), (UINT)MF_CHECKED);

    // The previous state MF_ENABLED is 0, which stays distinct from the -1 given for an absent
    // item.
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

// Keeps no record, unlike the fixture's procedure. The default answer to WM_CREATE is 0, which
// lets the creation go on.
LRESULT CALLBACK QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(MenuModel, EachWindowOfAMenuClassGetsItsOwnCopy) {
    WNDCLASSEXA c = {};
    c.cbSize = sizeof c;
    c.lpfnWndProc = QuietProc;
    c.hInstance = ModelAlone::Instance();
    c.lpszMenuName = MAKEINTRESOURCEA(IDC_BUMP);
    c.lpszClassName = "MenuClass";
    ASSERT_NE(RegisterClassExA(&c), 0);
    // The menu argument is 0, so the window takes the menu named by its class.
    HWND a = CreateWindowExA(0, "MenuClass", "", 0, 0, 0, 100, 100, 0, 0, c.hInstance, nullptr);
    HWND b = CreateWindowExA(0, "MenuClass", "", 0, 0, 0, 100, 100, 0, 0, c.hInstance, nullptr);
    ASSERT_NE(GetMenu(a), 0u);
    ASSERT_NE(GetMenu(b), 0u);
    EXPECT_NE(GetMenu(a), GetMenu(b));
    // Clears the mark in the first window's menu only; the second must still show the checked
    // state it was loaded with.
    CheckMenuItem(GetMenu(a), ID_BUMP_ALL, MF_BYCOMMAND | MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(GetMenu(b), ID_BUMP_ALL, MF_BYCOMMAND), (UINT)MF_CHECKED);
    // Taken before the destruction, because the window can't be asked for its menu afterwards.
    HMENU gone = GetMenu(a);
    DestroyWindow(a);
    EXPECT_EQ(GetMenuState(gone, ID_BUMP_ALL, MF_BYCOMMAND), (UINT)-1) << "went with its window";
}

// Runs without starting the model.
TEST(Resources, LoadStringCutsToTheBufferAndAlwaysTerminates) {
    // clang-format off
    struct Case {
        UINT id;
        // Counts the terminator: size 4 leaves room for "Rel" and its null, size 1 for the null
        // alone.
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
        // Filling with 'x' exposes a missing terminator, which zeroed memory would hide.
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadStringA(1, c.id, buffer, c.size), c.length) << c.id << "/" << c.size;
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(Resources, IconsAndCursorsKeepOneHandleAndUnknownNamesGiveNone) {
    ASSERT_TRUE(ModelAlone::Begin());
    HINSTANCE instance = ModelAlone::Instance();
    HICON big = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BUMP));
    HICON small = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL));
    EXPECT_NE(big, 0u);
    EXPECT_NE(small, 0u);
    EXPECT_NE(big, small);
    // Loading the same icon again must give the handle of the first load, not a new one.
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(IDI_BUMP)), big);
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(4242)), 0u);
    EXPECT_EQ(LoadIconA(instance, "Named"), 0u);
    // Predefined cursors are asked for with instance 0, not the module's.
    HCURSOR arrow = LoadCursorA(0, IDC_ARROW);
    EXPECT_NE(arrow, 0u);
    EXPECT_EQ(LoadCursorA(0, IDC_ARROW), arrow);
    // IDC_BUMP also names the menu and a string; the function called decides which kind of
    // resource is looked up.
    EXPECT_NE(LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDC_BUMP)), 0u);
    EXPECT_EQ(LoadAcceleratorsA(instance, MAKEINTRESOURCEA(4242)), 0u);
    ModelAlone::End();
}

}  // namespace
