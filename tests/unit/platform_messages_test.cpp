// platform_messages_test.cpp -- the layer's queue, key state, characters,
// accelerators, mouse and window messages, driven by SDL events pushed onto
// SDL's own queue (headless: no display, no on-screen window). The window and queue calls
// that need no event are the model's own (platform_model_test.cpp).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/panel.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "platform_window_fixture.h"
#include "res/resource.h"

namespace {

namespace pt = platform_testing;

// The layer started headless: SDL's events, no display.
struct HeadlessLayer {
    // WindowTest gets this struct as a template argument, not as an object, so its functions are
    // static and any state stays in the layer itself.
    static bool Begin() { return pt::StartHeadlessLayer(); }
    static void End() { pt::StopLayer(); }
    static HINSTANCE Instance() { return pt::ModuleInstance(); }
};
using Layer = WindowTest<HeadlessLayer>;

// The calls come in nearly the reverse of the expected order, so arrival order alone cannot give
// the result: the paint is asked for first and comes last, and the key is pushed before the two
// posts and comes after them. WM_CHAR exists only once the key message has been translated, yet it
// still goes ahead of the paint that was already waiting.
TEST_F(Layer, PostedMessagesComeBeforeInputAndPaintComesLast) {
    seen.clear();
    InvalidateRect(window, nullptr, FALSE);
    ASSERT_TRUE(pt::PushKeyEvent(window, "A", true, 0, "a"));
    PostMessageA(window, WM_USER, 1, 0);
    PostMessageA(window, WM_USER + 1, 2, 0);
    InvalidateRect(window, nullptr, FALSE);  // still one paint
    std::vector<MSG> taken = Drain();
    EXPECT_EQ(Messages(taken),
              (std::vector<UINT>{WM_USER, WM_USER + 1, WM_KEYDOWN, WM_CHAR, WM_PAINT}));
    EXPECT_TRUE(Drain().empty()) << "the paint was validated by DefWindowProcA";
}

// Two things must count as waiting: a posted message and a window that needs painting. If either
// is missed, the test hangs in WaitMessage instead of failing an expectation.
TEST_F(Layer, WaitMessageReturnsAtOnceWhileAMessageIsWaiting) {
    PostMessageA(window, WM_USER, 0, 0);
    EXPECT_TRUE(WaitMessage());  // would block in SDL if it did not look at the queue
    InvalidateRect(window, nullptr, FALSE);
    Drain();
    // The drain has taken the posted message and the first paint, so this new invalid area alone
    // has to end the second wait.
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_TRUE(WaitMessage());
}

// GetAsyncKeyState after a sequence of key events and queries.
struct KeyStateCase {
    const char* name;
    std::vector<bool> events;  // key down (true) / up (false), in order
    // Each result is the whole 16-bit answer, so a stray bit fails the row too. Queries have a
    // side effect: each one clears bit 0, which makes their order part of the case.
    std::vector<int> results;  // the following queries, in order
};

// The fixture comes from Layer and only the parameter from WithParamInterface. TestWithParam would
// bring in a second ::testing::Test base.
class KeyState : public Layer, public ::testing::WithParamInterface<KeyStateCase> {};

TEST_P(KeyState, BitFifteenWhileDownBitZeroWhenPressedSinceTheLastQuery) {
    const KeyStateCase& c = GetParam();
    for (bool down : c.events) ASSERT_TRUE(pt::PushKeyEvent(window, "Q", down, 0));
    // The events are taken by the layer here, before the first query. For "tapped" the key is
    // therefore up again when it is asked about, and only bit 0 still tells of the press.
    Drain();
    // GetAsyncKeyState returns a signed short, so 0x8001 would widen to -32767 and differ from the
    // int in the table. The cast to unsigned short keeps it 0x8001.
    for (size_t i = 0; i < c.results.size(); ++i)
        EXPECT_EQ((unsigned short)GetAsyncKeyState('Q'), c.results[i]) << "query " << i;
}

// In "held" the first query gives 0x8000 | 0x0001 and the later ones 0x8000, as the press has been
// reported. In "autorepeat" two downs without an up still leave just one press to report, so its
// second query is 0x8000 as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyState,
    ::testing::Values(KeyStateCase{"never", {}, {0x0000}},
                      KeyStateCase{"held", {true}, {0x8001, 0x8000, 0x8000}},
                      KeyStateCase{"tapped", {true, false}, {0x0001, 0x0000}},
                      KeyStateCase{"autorepeat", {true, true}, {0x8001, 0x8000}}),
    [](const auto& info) { return std::string(info.param.name); });

// One Shift press has to set two keys, the general VK_SHIFT and the side that was pressed. Each
// keeps its own bit 0: the query of VK_SHIFT comes first and VK_LSHIFT still answers 0x8001 after
// it. Mouse button 3 is SDL's number for the right button.
TEST_F(Layer, KeyStateCoversModifierSidesAndMouseButtons) {
    ASSERT_TRUE(pt::PushKeyEvent(window, "Left Shift", true, pt::MOD_SHIFT));
    ASSERT_TRUE(pt::PushMouseEvent(window, pt::MouseAction::Press, 10, 100, 3));
    Drain();
    EXPECT_EQ((unsigned short)GetAsyncKeyState(VK_SHIFT), 0x8001);
    EXPECT_EQ((unsigned short)GetAsyncKeyState(VK_LSHIFT), 0x8001);
    EXPECT_EQ((unsigned short)GetAsyncKeyState(VK_RSHIFT), 0x0000);
    EXPECT_EQ((unsigned short)GetAsyncKeyState(VK_RBUTTON), 0x8001);
    EXPECT_EQ((unsigned short)GetAsyncKeyState(VK_LBUTTON), 0x0000);
}

// No key-up event is pushed, so the release must come from the focus loss itself. Without it a key
// let go while another program has the focus would seem held for good.
TEST_F(Layer, FocusLossReleasesEveryKey) {
    ASSERT_TRUE(pt::PushKeyEvent(window, "Up", true, 0));
    ASSERT_TRUE(pt::PushWindowEvent(window, pt::WindowAction::FocusLost));
    std::vector<MSG> taken = Drain();
    // All bits must be zero, not just bit 15: the press is forgotten too, although this is the
    // first query since it.
    EXPECT_EQ(GetAsyncKeyState(VK_UP), 0);
    // The two are WM_KEYDOWN and WM_ACTIVATEAPP. The keys are released in the state alone, with no
    // WM_KEYUP sent for them, and wParam 0 says the program is losing the focus.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].message, (UINT)WM_ACTIVATEAPP);
    EXPECT_EQ(taken[1].wParam, 0u);
}

// A key press through TranslateMessage: the key message and the character after it.
struct CharacterCase {
    const char* name;
    const char* key;
    unsigned modifiers;
    // A null differs from a text: the layer must then work out the character from the key and the
    // modifiers.
    const char* layoutText;  // what SDL's text event says; null when it sends none
    UINT keyMessage;
    UINT charMessage;  // 0: no character
    WPARAM character;
};

class Characters : public Layer, public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(Characters, KeyDownGivesTheLayoutsCharacterOrTheControlCode) {
    const CharacterCase& c = GetParam();
    ASSERT_TRUE(pt::PushKeyEvent(window, c.key, true, c.modifiers, c.layoutText));
    std::vector<MSG> taken = Drain();
    // ASSERT leaves the test on failure, so taken[0] is not read from an empty vector. The later
    // size check guards taken[1] in the same way.
    ASSERT_GE(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, c.keyMessage);
    if (!c.charMessage) {
        EXPECT_EQ(taken.size(), 1u);
        return;
    }
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].message, c.charMessage);
    EXPECT_EQ(taken[1].wParam, c.character);
}

// With Ctrl a letter gives its code's low five bits: 'O' is 0x4F, and 0x4F & 0x1F is 0x0F; 'A' is
// 0x41 and gives 0x01. Alt changes both messages to their WM_SYS forms but leaves the character as
// it is. The rows with a null text expect what a US keyboard gives, such as '?' for Shift and '/'.
INSTANTIATE_TEST_SUITE_P(
    Cases, Characters,
    ::testing::Values(
        CharacterCase{"Letter", "O", 0, "o", WM_KEYDOWN, WM_CHAR, 'o'},
        CharacterCase{"ShiftedLetter", "O", pt::MOD_SHIFT, "O", WM_KEYDOWN, WM_CHAR, 'O'},
        CharacterCase{"LetterWithoutLayoutText", "T", 0, nullptr, WM_KEYDOWN, WM_CHAR, 't'},
        CharacterCase{"CtrlO", "O", pt::MOD_CONTROL, nullptr, WM_KEYDOWN, WM_CHAR, 0x0F},
        CharacterCase{"CtrlA", "A", pt::MOD_CONTROL, nullptr, WM_KEYDOWN, WM_CHAR, 0x01},
        CharacterCase{"ShiftSlashFromTheLayout", "/", pt::MOD_SHIFT, "?", WM_KEYDOWN, WM_CHAR, '?'},
        CharacterCase{"ShiftSlashWithoutLayoutText", "/", pt::MOD_SHIFT, nullptr, WM_KEYDOWN,
                      WM_CHAR, '?'},
        CharacterCase{"AltSlash", "/", pt::MOD_ALT, "/", WM_SYSKEYDOWN, WM_SYSCHAR, '/'},
        CharacterCase{"Escape", "Escape", 0, nullptr, WM_KEYDOWN, WM_CHAR, 0x1B},
        CharacterCase{"Space", "Space", 0, " ", WM_KEYDOWN, WM_CHAR, ' '},
        CharacterCase{"ArrowGivesNone", "Left", 0, nullptr, WM_KEYDOWN, 0, 0},
        CharacterCase{"CtrlDigitGivesNone", "1", pt::MOD_CONTROL, nullptr, WM_KEYDOWN, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An arrow key sends no text event. If the layer simply gave each key the next text in the queue,
// Left would take the "x" and WM_CHAR would come between the two WM_KEYDOWN messages.
TEST_F(Layer, AKeyWithoutTextLeavesTheNextKeysTextToIt) {
    // Layout text "x" on the B key shows whose text it is (a US table would give 'b').
    ASSERT_TRUE(pt::PushKeyEvent(window, "Left", true, 0));
    ASSERT_TRUE(pt::PushKeyEvent(window, "B", true, 0, "x"));
    std::vector<MSG> taken = Drain();
    EXPECT_EQ(Messages(taken), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR}));
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[2].wParam, (WPARAM)'x');
}

// Bit 30 of lParam says whether the key was down before the message, bit 31 whether it is being
// released. Shifted right by 30 they read 0 for a first press, 1 for a repeat and 3 for a release.
TEST_F(Layer, KeyMessagesCarryVirtualKeysAndTheTransitionBits) {
    ASSERT_TRUE(pt::PushKeyEvent(window, "Escape", true, 0));
    // The last argument marks the event as a repeat.
    ASSERT_TRUE(pt::PushKeyEvent(window, "Escape", true, 0, nullptr, true));
    ASSERT_TRUE(pt::PushKeyEvent(window, "Escape", false, 0));
    ASSERT_TRUE(pt::PushKeyEvent(window, "Insert", true, 0));
    // Escape also produces a WM_CHAR (0x1B), which would shift the indexes below, so only the key
    // messages are kept.
    std::vector<MSG> keys;
    for (const MSG& m : Drain())
        if (m.message != WM_CHAR) keys.push_back(m);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].wParam, (WPARAM)VK_ESCAPE);
    EXPECT_EQ(keys[0].lParam >> 30, 0);        // first press: was up
    EXPECT_EQ((keys[1].lParam >> 30) & 3, 1);  // repeat: was down
    EXPECT_EQ(keys[2].message, (UINT)WM_KEYUP);
    EXPECT_EQ((keys[2].lParam >> 30) & 3, 3);  // release: was down, going up
    EXPECT_EQ(keys[3].wParam, (WPARAM)VK_INSERT);
}

// The program's accelerator table 109, on a key press run through the loop's pass.
struct AcceleratorCase {
    const char* name;
    const char* key;
    unsigned modifiers;
    const char* layoutText;
    WORD command;  // 0: no WM_COMMAND
};

class Accelerators : public Layer, public ::testing::WithParamInterface<AcceleratorCase> {};

// TranslateAcceleratorA sends WM_COMMAND straight to the window procedure and does not queue it.
// The test therefore looks in seen, which the procedure fills, and not in what Drain returns.
TEST_P(Accelerators, MatchSendsTheCommandToTheWindow) {
    const AcceleratorCase& c = GetParam();
    HACCEL table = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDC_BUMP));
    ASSERT_NE(table, 0u);
    // Messages recorded before the key press must not be counted among its commands.
    seen.clear();
    ASSERT_TRUE(pt::PushKeyEvent(window, c.key, true, c.modifiers, c.layoutText));
    Drain(table);
    std::vector<Seen> commands;
    for (const Seen& s : seen)
        if (s.message == WM_COMMAND) commands.push_back(s);
    if (!c.command) {
        EXPECT_TRUE(commands.empty());
        return;
    }
    ASSERT_EQ(commands.size(), 1u);
    // The high word 1 marks a command that came from an accelerator (a menu gives 0), and lParam
    // is 0 because no control sent it.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.command, 1));
    EXPECT_EQ(commands[0].lParam, 0);
}

// Modifiers must match exactly: Escape alone is a command, but with Shift, Ctrl or Alt it is none,
// and likewise F2 with Shift. '/' needs Alt. The '?' row without layout text shows that the match
// also works when the layer has to derive the character itself.
INSTANTIATE_TEST_SUITE_P(
    Table109, Accelerators,
    ::testing::Values(AcceleratorCase{"AltSlash", "/", pt::MOD_ALT, "/", IDM_ABOUT},
                      AcceleratorCase{"AltQuestionMark", "/", pt::MOD_ALT | pt::MOD_SHIFT, "?",
                                      IDM_ABOUT},
                      AcceleratorCase{"AltQuestionMarkWithoutLayoutText", "/",
                                      pt::MOD_ALT | pt::MOD_SHIFT, nullptr, IDM_ABOUT},
                      AcceleratorCase{"Escape", "Escape", 0, nullptr, ID_FILE_FULLSCREEN},
                      AcceleratorCase{"SlashWithoutAltNoMatch", "/", 0, "/", 0},
                      AcceleratorCase{"ShiftEscapeNoMatch", "Escape", pt::MOD_SHIFT, nullptr, 0},
                      AcceleratorCase{"CtrlEscapeNoMatch", "Escape", pt::MOD_CONTROL, nullptr, 0},
                      AcceleratorCase{"AltEscapeNoMatch", "Escape", pt::MOD_ALT, nullptr, 0},
                      AcceleratorCase{"F2", "F2", 0, nullptr, ID_VIEW_WORKBENCH},
                      AcceleratorCase{"ShiftF2NoMatch", "F2", pt::MOD_SHIFT, nullptr, 0},
                      AcceleratorCase{"F12IsNoAccelerator", "F12", 0, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Mouse input at window coordinates (the bar is the top 19 pixels of 600 x 500).
struct MouseCase {
    const char* name;
    pt::MouseAction action;
    // SDL's numbering, 1 for left and 3 for right; moves pass 0.
    int button;
    int x, y;
    UINT message;  // 0: nothing reaches the window
    int clientX, clientY;
};

class Mouse : public Layer, public ::testing::WithParamInterface<MouseCase> {};

// The layer takes the bar's height off y and leaves x alone. Points on the bar or outside the
// window must produce no message at all, not one with odd coordinates.
TEST_P(Mouse, ClientCoordinatesBelowTheMenuBarAndNothingOutside) {
    const MouseCase& c = GetParam();
    ASSERT_TRUE(pt::PushMouseEvent(window, c.action, c.x, c.y, c.button));
    std::vector<MSG> taken = Drain();
    if (!c.message) {
        EXPECT_TRUE(taken.empty());
        return;
    }
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, c.message);
    EXPECT_EQ(LOWORD(taken[0].lParam), c.clientX);
    EXPECT_EQ(HIWORD(taken[0].lParam), c.clientY);
    // A press already counts its own button in wParam. The mask ignores other flags that may be
    // set there.
    if (c.message == WM_LBUTTONDOWN) {
        EXPECT_EQ(taken[0].wParam & MK_LBUTTON, (WPARAM)MK_LBUTTON);
    }
}

// The client y is the window y less 19: 24 gives 5, 250 gives 231 and 499 gives 480, the last row.
// The edge lies between y 18, still on the bar and silent, and y 19, which is client row 0. An x
// of 700 is beyond the width of 600, and -1 is left of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mouse,
    ::testing::Values(
        MouseCase{"LeftPress", pt::MouseAction::Press, 1, 10, 24, WM_LBUTTONDOWN, 10, 5},
        MouseCase{"LeftRelease", pt::MouseAction::Release, 1, 599, 499, WM_LBUTTONUP, 599, 480},
        MouseCase{"RightPress", pt::MouseAction::Press, 3, 0, 19, WM_RBUTTONDOWN, 0, 0},
        MouseCase{"Move", pt::MouseAction::Move, 0, 300, 250, WM_MOUSEMOVE, 300, 231},
        MouseCase{"MoveOverTheMenuBar", pt::MouseAction::Move, 0, 300, 18, 0, 0, 0},
        MouseCase{"PressOverTheMenuBar", pt::MouseAction::Press, 1, 300, 0, 0, 0, 0},
        MouseCase{"ReleaseOutsideTheWindow", pt::MouseAction::Release, 1, 700, 250, 0, 0, 0},
        MouseCase{"MoveLeftOfTheWindow", pt::MouseAction::Move, 0, -1, 250, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Window events from SDL, as messages.
struct WindowEventCase {
    const char* name;
    pt::WindowAction action;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowEvents : public Layer, public ::testing::WithParamInterface<WindowEventCase> {};

// One message is taken and not dispatched, so WM_CLOSE does not destroy the window and the row
// checks only what the event was turned into.
TEST_P(WindowEvents, BecomeTheirMessages) {
    const WindowEventCase& c = GetParam();
    ASSERT_TRUE(pt::PushWindowEvent(window, c.action));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(msg.wParam, c.wParam);
    EXPECT_EQ(msg.lParam, c.lParam);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowEvents,
    ::testing::Values(
        WindowEventCase{"CloseRequest", pt::WindowAction::Close, WM_CLOSE, 0, 0},
        WindowEventCase{"QuitGoesToTheMainWindowAsClose", pt::WindowAction::Quit, WM_CLOSE, 0, 0},
        WindowEventCase{"FocusGained", pt::WindowAction::FocusGained, WM_ACTIVATEAPP, 1, 0},
        WindowEventCase{"FocusLost", pt::WindowAction::FocusLost, WM_ACTIVATEAPP, 0, 0},
        WindowEventCase{"Minimised", pt::WindowAction::Minimize, WM_SIZE, SIZE_MINIMIZED, 0},
        WindowEventCase{"Exposed", pt::WindowAction::Exposed, WM_PAINT, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The size must be that of the client area, not the window: 600 wide, and 500 - 19 = 481 high
// below the menu bar.
TEST_F(Layer, RestoreAfterMinimiseSendsTheClientSize) {
    ASSERT_TRUE(pt::PushWindowEvent(window, pt::WindowAction::Minimize));
    ASSERT_TRUE(pt::PushWindowEvent(window, pt::WindowAction::Restore));
    std::vector<MSG> taken = Drain();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].message, (UINT)WM_SIZE);
    EXPECT_EQ(taken[1].wParam, (WPARAM)SIZE_RESTORED);
    EXPECT_EQ(taken[1].lParam, MAKELPARAM(600, 481));
}

// WM_CLOSE is not pushed by the test. It follows from dispatching WM_SYSKEYDOWN, and its own
// dispatch then destroys the window. Alt+F4 gives no WM_SYSCHAR in between.
TEST_F(Layer, AltF4ClosesThroughDefWindowProc) {
    ASSERT_TRUE(pt::PushKeyEvent(window, "F4", true, pt::MOD_ALT));
    std::vector<MSG> taken = Drain();
    EXPECT_EQ(Messages(taken), (std::vector<UINT>{WM_SYSKEYDOWN, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(window));
}

// Dropped files: one WM_DROPFILES a drop, to a window that accepts them, with every path;
// nothing for a window that does not; the paths live until DragFinish.
TEST_F(Layer, ADropOnAWindowThatAcceptsFilesIsOneDropFilesMessage) {
    const std::vector<std::string> files = {"/tmp/a picture.bmp", "/tmp/b.bmp"};
    ASSERT_TRUE(pt::PushDropEvents(window, files));
    // The refused drop is discarded, not held back: after files are accepted below, only the
    // second drop arrives.
    EXPECT_TRUE(Messages(Drain()).empty()) << "no window accepts files at first";

    DragAcceptFiles(window, TRUE);
    ASSERT_TRUE(pt::PushDropEvents(window, files));
    const std::vector<MSG> taken = Drain();
    ASSERT_EQ(Messages(taken), (std::vector<UINT>{WM_DROPFILES}));
    EXPECT_EQ(taken[0].hwnd, window);
    const HDROP drop = (HDROP)taken[0].wParam;
    // The index 0xFFFFFFFF asks for the number of entries instead of a path.
    ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    // With no buffer the call gives the length without the ending 0, so a caller needs one byte
    // more than this.
    EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), files[0].size());
    char path[64];
    EXPECT_EQ(DragQueryFileA(drop, 1, path, sizeof path), files[1].size());
    EXPECT_STREQ(path, "/tmp/b.bmp");
    char small[5];
    // Five bytes hold four characters and the 0, yet the result is still the full length, 18. A
    // caller can tell that a path was cut by comparing the result with its buffer size.
    EXPECT_EQ(DragQueryFileA(drop, 0, small, sizeof small), files[0].size());
    EXPECT_STREQ(small, "/tmp") << "cut to the buffer, ended by a 0";
    EXPECT_EQ(DragQueryFileA(drop, 2, path, sizeof path), 0u);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 0u) << "freed";

    DragAcceptFiles(window, FALSE);
    ASSERT_TRUE(pt::PushDropEvents(window, files));
    EXPECT_TRUE(Messages(Drain()).empty());
}

// A drop's entries that name no file are in it all the same, each as it came, with the reason:
// the program can say why it takes none of them.
TEST_F(Layer, ADropsEntriesThatNameNoFileComeAsTheyAreWithTheirReason) {
    DragAcceptFiles(window, TRUE);
    ASSERT_TRUE(pt::PushDropEvents(window, {"", "notes.bmp", "/tmp/a.bmp"}));
    const std::vector<MSG> taken = Drain();
    ASSERT_EQ(Messages(taken), (std::vector<UINT>{WM_DROPFILES}));
    const HDROP drop = (HDROP)taken[0].wParam;
    ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 3u);
    const struct {
        const char* text;
        const char* problem;
    } expected[] = {{"", "empty"}, {"notes.bmp", "not an absolute path"}, {"/tmp/a.bmp", nullptr}};
    for (UINT i = 0; i < 3; ++i) {
        // The filler shows that the empty entry really writes an empty string. The returned length
        // 0 alone would look the same if the buffer had been left untouched.
        char text[64] = "unchanged";
        EXPECT_EQ(DragQueryFileA(drop, i, text, sizeof text), std::strlen(expected[i].text));
        EXPECT_STREQ(text, expected[i].text);
        const char* problem = DragQueryEntryProblem(drop, i);
        EXPECT_STREQ(problem ? problem : "none", expected[i].problem ? expected[i].problem : "none")
            << i;
    }
    // Null also means "no problem", so a caller must keep the index below the count, and ask
    // before DragFinish, for a null to mean a usable path.
    EXPECT_EQ(DragQueryEntryProblem(drop, 3), nullptr) << "past the last";
    DragFinish(drop);
    EXPECT_EQ(DragQueryEntryProblem(drop, 0), nullptr) << "freed";
}

}  // namespace
