// ui_notes_test.cpp -- the layer's notes over a window (SetWindowNote, GetWindowNote) without a
// display, on a scripted clock: shown, replaced, taken away, gone when their time is up or with
// their window; and the wheel through the main window's procedure, a unit a notch.
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/panel.h"
#include "platform/testing.h"
#include "state/state.h"
#include "state/testing.h"

namespace {

namespace pt = platform_testing;

uint64_t now = 5000;
uint64_t Clock() { return now; }

class NoteRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pt::StartHeadlessLayer());
        pt::SetClockHook(Clock);
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = pt::ModuleInstance();
        windowClass.lpszClassName = "notes";
        ASSERT_TRUE(RegisterClassExA(&windowClass));
        window_ = CreateWindowExA(0, "notes", "notes", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0,
                                  pt::ModuleInstance(), nullptr);
        ASSERT_NE(window_, 0u);
    }
    void TearDown() override {
        pt::SetClockHook(nullptr);
        pt::StopLayer();
    }
    std::string Note(UINT id) const {
        const char* text = GetWindowNote(window_, id);
        return text ? text : "(none)";
    }
    HWND window_ = 0;
};

TEST_F(NoteRecords, ANoteShowsItsTextUntilReplacedOrTakenAway) {
    EXPECT_EQ(Note(1), "(none)");
    ASSERT_TRUE(SetWindowNote(window_, 1, "first", 0, 0));
    ASSERT_TRUE(SetWindowNote(window_, 2, "second", 0, WNF_CENTRED));
    EXPECT_EQ(Note(1), "first");
    EXPECT_EQ(Note(2), "second");
    ASSERT_TRUE(SetWindowNote(window_, 1, "again", 0, 0));
    EXPECT_EQ(Note(1), "again");
    now += 24 * 3600 * 1000u;  // no time of its own: it stays
    EXPECT_EQ(Note(1), "again");
    ASSERT_TRUE(SetWindowNote(window_, 1, "", 0, 0));
    EXPECT_EQ(Note(1), "(none)");
    ASSERT_TRUE(SetWindowNote(window_, 2, nullptr, 0, 0));
    EXPECT_EQ(Note(2), "(none)");
    EXPECT_TRUE(SetWindowNote(window_, 3, nullptr, 0, 0)) << "taking away a note not shown";
}

// A timed note shows until its milliseconds are up, counted from its last setting, across the
// clock's wrap.
TEST_F(NoteRecords, ATimedNoteGoesWhenItsTimeIsUp) {
    for (uint64_t start : {uint64_t(5000), (uint64_t(1) << 32) - 1000}) {
        SCOPED_TRACE(start);
        now = start;
        ASSERT_TRUE(SetWindowNote(window_, 7, "for 4 s", 4000, 0));
        now += 2000;
        ASSERT_TRUE(SetWindowNote(window_, 7, "for 4 s more", 4000, 0));
        now += 3999;
        EXPECT_EQ(Note(7), "for 4 s more");
        now += 1;
        EXPECT_EQ(Note(7), "(none)");
    }
}

TEST_F(NoteRecords, NoWindowNoNote_ErrorPath) {
    EXPECT_FALSE(SetWindowNote(0, 1, "text", 0, 0));
    EXPECT_EQ(GetWindowNote(0, 1), nullptr);
    ASSERT_TRUE(SetWindowNote(window_, 1, "text", 0, 0));
    ASSERT_TRUE(DestroyWindow(window_));
    EXPECT_EQ(GetWindowNote(window_, 1), nullptr) << "the note outlived its window";
    EXPECT_FALSE(SetWindowNote(window_, 1, "text", 0, 0));
}

// The wheel through the main window's procedure: a notch (WHEEL_DELTA) away from the user walks
// the eye a unit forward, toward the plane, as Up does; toward the user a unit back; a part of
// a notch its share.
TEST(Wheel, ANotchWalksAUnitForwardOrBack) {
    const struct {
        short delta;
        float z;  // the eye's, from 10
    } cases[] = {{WHEEL_DELTA, 9.0f}, {2 * WHEEL_DELTA, 8.0f}, {-WHEEL_DELTA, 11.0f}, {60, 9.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        state_testing::ResetAppState();
        viewFrame.SetPosition(Vector3(0, 0, 10));
        EXPECT_EQ(MainWindowProc(0, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)c.delta), 0), 0);
        const Vector3 eye = viewFrame.EyePosition();
        EXPECT_NEAR(eye.z, c.z, 1e-5f);
        EXPECT_NEAR(eye.x, 0.0f, 1e-6f);
        EXPECT_NEAR(eye.y, 0.0f, 1e-6f);
    }
    state_testing::ResetAppState();
}

}  // namespace
