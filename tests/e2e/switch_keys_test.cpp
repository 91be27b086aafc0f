// switch_keys_test.cpp -- keys across a display switch, on the real program: a motion key
// held down through the switch keeps moving the eye in the new window until it is let go,
// and stops when it is; a synthetic Escape sent to the new window as soon as it shows (as an
// automation tool or an on-screen keyboard sends one, XSendEvent) switches again, after one
// sent to the window before it, whose release went with that window. What the eye does is
// read off the picture: walking back with Down, the plane shrinks.
#include <algorithm>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"

namespace {

e2e::TopWindow WindowOf(unsigned long id) {
    e2e::TopWindow window;
    window.id = id;
    return window;
}

bool Yellow(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) < 100;
}

// The height in pixels of the plane in the picture: the rows that hold anything but the
// black background and the light's yellow marker (full screen has no menu bar).
int PlaneHeight(const e2e::Image& shot) {
    int top = -1, bottom = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = shot.width / 4; x < shot.width * 3 / 4; x += 2) {
            const uint32_t rgb = shot.Pixel(x, y);
            if (rgb == 0 || Yellow(rgb)) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    return top < 0 ? 0 : bottom - top + 1;
}

int Switches(const e2e::Program& relievo) {
    int count = 0;
    for (const std::string& line : e2e::SplitLines(relievo.ReadLog()))
        count += line == "Changing Display Mode..";
    return count;
}

// The running program, its window found and drawing, and a watch on the windows to come (made
// once the first one shows, before any switch).
struct Session : e2e::Launched {
    std::unique_ptr<e2e::WindowWatch> watch;

    ::testing::AssertionResult Start() {
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
        watch = std::make_unique<e2e::WindowWatch>(x);
        if (!relievo.TakeFocus(window)) return ::testing::AssertionFailure() << "no frames";
        return ::testing::AssertionSuccess();
    }

    // The next window the program maps; false when none came.
    bool NextWindow() {
        const unsigned long id = watch->WaitForMapped(window.id);
        if (!id) return false;
        window = relievo.Refresh(WindowOf(id));
        return true;
    }
};

// Down held through an XTest Escape: in the new full-screen window the eye starts again at
// (0, 0, 10) and goes on walking back while the key stays down (X repeats its press there,
// but the key is one press, held); let go, it stands. Two cases: let go after a while in the
// new window, where X's repeats reach it, and at once, before the first repeat.
struct HeldCase {
    const char* name;
    bool waitForRepeats;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
class HeldThroughASwitch : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldThroughASwitch, AMotionKeyKeepsMovingTheEyeInTheNewWindowUntilLetGo) {
    Session s;
    ASSERT_TRUE(s.Start());
    s.relievo.KeyDown("Down");
    s.relievo.Key("Escape");
    ASSERT_TRUE(s.NextWindow()) << "no switch";
    ASSERT_TRUE(s.relievo.WaitForSwitchDone());
    // The first frame of the new window: the plane seen from about 10 units away.
    const e2e::Image first = s.relievo.WaitForScreen(
        s.window, [](const e2e::Image& shot) { return PlaneHeight(shot) > 0; });
    const int near = PlaneHeight(first);
    ASSERT_GT(near, 0) << "no plane in the new window";
    first.WritePng(s.relievo.FilePath("held_first.png"));
    // Walking back at 10 units a second, the plane's height halves within a second or so.
    const e2e::Image walked = s.relievo.WaitForScreen(
        s.window, [&](const e2e::Image& shot) { return PlaneHeight(shot) * 10 < near * 7; },
        GetParam().waitForRepeats ? e2e::kDefaultTimeoutMs : 3000);
    walked.WritePng(s.relievo.FilePath("held_walked.png"));
    EXPECT_LT(PlaneHeight(walked) * 10, near * 7)
        << "the eye stood still with Down held: plane " << near << " then " << PlaneHeight(walked)
        << " pixels high";
    if (GetParam().waitForRepeats) e2e::SleepMs(800);  // past X's delay before it repeats
    s.relievo.KeyUp("Down");

    // Let go, the eye stands: two pictures 300 ms apart show the plane alike, and still there.
    // A loaded machine may hand the release over a few frames late, so a few such pairs are
    // tried; with the key still taken as down, the eye walks on until the plane is past the far
    // plane and gone, and no pair counts.
    bool stood = false;
    int before = 0, after = 0;
    for (int pair = 0; pair < 10 && !stood; ++pair) {
        ASSERT_TRUE(s.relievo.WaitForFrame(s.window));
        before = PlaneHeight(s.relievo.Screenshot(s.window));
        e2e::SleepMs(300);
        ASSERT_TRUE(s.relievo.WaitForFrame(s.window));
        after = PlaneHeight(s.relievo.Screenshot(s.window));
        stood = after == before && after > 0;
    }
    EXPECT_TRUE(stood) << "still walking, let go: plane " << before << " then " << after
                       << " pixels high";
    EXPECT_EQ(Switches(s.relievo), 1);

    s.relievo.Close(s.window);
    EXPECT_EQ(s.relievo.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldThroughASwitch,
                         ::testing::Values(HeldCase{"LetGoAfterRepeats", true},
                                           HeldCase{"LetGoAtOnce", false}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.name);
                         });

// Synthetic Escapes, each sent to the window the program shows as soon as it maps: every one
// is a press of its own, so each switches once, there and back, round after round.
TEST(SyntheticKeys, AnEscapeSentToEachNewWindowSwitchesAgain) {
    constexpr int kSwitches = 6;
    Session s;
    ASSERT_TRUE(s.Start());
    for (int i = 1; i <= kSwitches; ++i) {
        s.relievo.SendKey(s.window, "Escape");
        ASSERT_TRUE(s.NextWindow()) << "the Escape sent to window " << i << " did not switch; "
                                    << Switches(s.relievo) << " switches";
    }
    ASSERT_TRUE(s.relievo.WaitForSwitchDone());
    // Past X's delay before it repeats a key, though none is down on the server here.
    EXPECT_EQ(s.watch->WaitForMapped(s.window.id, 1000), 0u) << "a switch more than pressed";
    EXPECT_EQ(Switches(s.relievo), kSwitches);
    s.relievo.Close(s.window);
    EXPECT_EQ(s.relievo.WaitForExit(), 0);
}

}  // namespace
