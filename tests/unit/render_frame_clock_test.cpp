// render_frame_clock_test.cpp -- the frame clock, the rate text and the light
// orbit on a scripted millisecond clock.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "render/frame.h"
#include "render/parameters.h"
#include "state/state.h"
#include "state/testing.h"

namespace {

DWORD scriptedNow = 0;
uint64_t ScriptedClock() { return scriptedNow; }

class FrameClock : public ::testing::Test {
protected:
    void SetUp() override {
        platform_testing::SetClockHook(ScriptedClock);
        state_testing::ResetAppState();
        std::strcpy(windowTitle, "Relievo");
    }
    void TearDown() override {
        platform_testing::SetClockHook(nullptr);
        state_testing::ResetAppState();
    }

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

// The orbit's live parameters: one frame of 0.1 s from 30 degrees.
struct OrbitCase {
    const char* name;
    EmbossParameters parameters;
    float angle;  // after the frame
    float radius, height;
};
void PrintTo(const OrbitCase& c, std::ostream* out) { *out << c.name; }

class LightOrbit : public FrameClock, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(LightOrbit, FollowsTheParameters) {
    const OrbitCase& c = GetParam();
    embossParameters = c.parameters;
    lightAngle = 30.0f;
    FrameAt(1000);
    FrameAt(1100);
    AnimateLight();
    EXPECT_NEAR(lightAngle, c.angle, 1e-4f);
    const float a = c.angle * 3.14159265f / 180.0f;
    EXPECT_NEAR(lightPosition.x, c.radius * std::cos(a), 1e-5f);
    EXPECT_NEAR(lightPosition.y, c.radius * std::sin(a), 1e-5f);
    EXPECT_EQ(lightPosition.z, c.height);
}

constexpr EmbossParameters With(float radius, float height, float speed, int paused) {
    return {EMBOSS_DEFAULTS.shiftScale, radius, height, speed, paused, EMBOSS_DEFAULTS.gridCells};
}

const OrbitCase orbitCases[] = {
    {"Defaults", EMBOSS_DEFAULTS, 36.0f, 4.0f, 2.0f},
    {"PausedKeepsTheAngle", With(4.0f, 2.0f, 60.0f, 1), 30.0f, 4.0f, 2.0f},
    {"FasterTurnsFurther", With(4.0f, 2.0f, 180.0f, 0), 48.0f, 4.0f, 2.0f},
    {"BackwardsWrapsBelowZero", With(4.0f, 2.0f, -180.0f, 0), 12.0f, 4.0f, 2.0f},
    {"WiderAndHigher", With(7.5f, 6.0f, 60.0f, 0), 36.0f, 7.5f, 6.0f},
    {"OnTheAxis", With(0.0f, 0.25f, 60.0f, 0), 36.0f, 0.0f, 0.25f},
};
INSTANTIATE_TEST_SUITE_P(Parameters, LightOrbit, ::testing::ValuesIn(orbitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameClock, BackwardsFromZeroWrapsToJustBelowAFullTurn) {
    embossParameters.lightSpeed = -60.0f;
    FrameAt(0);
    FrameAt(100);
    AnimateLight();
    EXPECT_NEAR(lightAngle, 354.0f, 1e-4f);
}

}  // namespace
