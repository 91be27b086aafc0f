// render_frame_clock_test.cpp -- the frame clock, the rate text and the light
// orbit on a scripted millisecond clock.
#include <gtest/gtest.h>

#include <cstring>

#include "app/state.h"
#include "platform/testing.h"
#include "render/frame.h"

namespace {

DWORD scriptedNow = 0;
DWORD ScriptedClock() { return scriptedNow; }

class FrameClock : public ::testing::Test {
protected:
    void SetUp() override {
        platform_testing::SetClockHook(ScriptedClock);
        clockStarted = false;
        lastTick = 0;
        frameTime = 0.0f;
        fpsFrames = 0;
        fpsTime = 0.0f;
        framesPerSecond = 0.0f;
        lightAngle = 0.0f;
        isFullscreen = 0;
        hMainWnd = 0;
        std::strcpy(windowTitle, "Relievo");
    }
    void TearDown() override { platform_testing::SetClockHook(nullptr); }

    static void FrameAt(DWORD now) {
        scriptedNow = now;
        UpdateFrameClock();
    }
};

// One clock step after a first frame at `start`: the frame time moves the
// scene, the rate sum counts the whole step.
struct StepCase {
    const char* name;
    DWORD start;
    DWORD next;
    float frameTime;
    float fpsTime;
};
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class FrameClockStep : public FrameClock, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FrameClockStep, MovesByTheClampedStepAndCountsTheWholeOne) {
    const StepCase& c = GetParam();
    FrameAt(c.start);
    EXPECT_EQ(frameTime, 0.0f) << "the first frame moves nothing";
    FrameAt(c.next);
    // One float product of a millisecond count and 0.001f, and one sum:
    // a few units in the last place.
    EXPECT_NEAR(frameTime, c.frameTime, 1e-6f);
    EXPECT_NEAR(fpsTime, c.fpsTime, 1e-6f);
    EXPECT_EQ(lastTick, c.next);
    EXPECT_EQ(fpsFrames, 2u);
}

const StepCase stepCases[] = {
    {"Typical", 1000, 1016, 0.016f, 0.016f},
    {"LongFrameMovesAsATenth", 1000, 1250, 0.1f, 0.25f},
    {"ClockWrapPast2To32", 0xFFFFFFF0u, 0x00000010u, 0.032f, 0.032f},
    {"ClampIsInclusive", 500, 600, 0.1f, 0.1f},
};
INSTANTIATE_TEST_SUITE_P(Steps, FrameClockStep, ::testing::ValuesIn(stepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 40 frames over 1.02 s: the first at 0, 38 of 26 ms (0.988 s) and one of
// 32 ms. The rate is 40 / 1.02 = 39.2, once, at the 40th frame.
struct RateCase {
    const char* name;
    int fullscreen;
    const char* title;
};
void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

class FrameRateText : public FrameClock, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateText, WrittenOncePerAccumulatedSecond) {
    const RateCase& c = GetParam();
    isFullscreen = c.fullscreen;
    DWORD now = 7000;
    FrameAt(now);
    for (int i = 0; i < 38; ++i) {
        now += 26;
        FrameAt(now);
    }
    EXPECT_STREQ(windowTitle, "Relievo") << "not a second yet";
    EXPECT_EQ(fpsFrames, 39u);
    FrameAt(now + 32);
    EXPECT_STREQ(windowTitle, c.title);
    // 40 / 1.02 in float, the sum of 39 rounded steps: well within 1e-3.
    EXPECT_NEAR(framesPerSecond, 40.0f / 1.02f, 1e-3f);
    EXPECT_EQ(fpsFrames, 0u);
    EXPECT_EQ(fpsTime, 0.0f);

    // The next second starts from nothing: a frame later the text stays.
    std::strcpy(windowTitle, "unchanged");
    FrameAt(now + 32 + 500);
    EXPECT_STREQ(windowTitle, "unchanged");
}

const RateCase rateCases[] = {
    {"Windowed", 0, "Relievo [39 fps]"},
    {"FullScreenKeepsTheCaptionForm", 1, "39 fps"},
};
INSTANTIATE_TEST_SUITE_P(Modes, FrameRateText, ::testing::ValuesIn(rateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The light moves 60 degrees a second of clamped frame time and wraps. No
// context is current: the light position call goes to the GL library's
// no-context entry and does nothing.
TEST_F(FrameClock, SevenSecondsOfTenthsLeaveTheLightAtSixtyDegrees) {
    DWORD now = 123456;
    FrameAt(now);
    AnimateLight();
    for (int i = 0; i < 70; ++i) {
        now += 100;
        FrameAt(now);
        AnimateLight();
    }
    // 70 steps of exactly 6 degrees (0.1f * 60 rounds to 6), one wrap.
    EXPECT_NEAR(lightAngle, 60.0f, 1e-4f);
    // cos and sin of a float angle times 4: a few float ulps.
    EXPECT_NEAR(lightPosition.x, 2.0f, 1e-5f);
    EXPECT_NEAR(lightPosition.y, 3.4641016f, 1e-5f);
    EXPECT_EQ(lightPosition.z, 2.0f);
}

TEST_F(FrameClock, LongFramesMoveTheLightAsTenths) {
    FrameAt(0);
    FrameAt(250);
    AnimateLight();
    EXPECT_NEAR(lightAngle, 6.0f, 1e-5f);
}

}  // namespace
