// view_motions_test.cpp -- the view frame's rotations and moves, and how each
// keeps or forgets the remembered target in the free, target and orbit regimes.
#include <functional>

#include "tests/unit/view_test_support.h"

namespace {

const Vector3 kOrigin(0.0f, 0.0f, 0.0f);
constexpr float kQuarterTurn = 1.5707964f;  // pi / 2 in single precision

using Motion = std::function<void(ViewFrame&)>;
using Start = ViewFrame (*)();

// A motion from the eye at (0, 0, 10) facing the origin with the target
// remembered (no orbit): where the eye ends and whether the target is kept.
struct TargetMove {
    const char* name;
    Motion motion;
    Vector3 eye;
    int flags;
    friend void PrintTo(const TargetMove& c, std::ostream* os) { *os << c.name; }
};

class ViewMotionWithTarget : public ::testing::TestWithParam<TargetMove> {};

TEST_P(ViewMotionWithTarget, EyeAndTarget) {
    ViewFrame frame = FrameWithTarget();
    const Matrix4 before = frame.matrix;
    GetParam().motion(frame);
    ExpectVectorNear(frame.EyePosition(), GetParam().eye, kRounding);
    EXPECT_EQ(frame.flags, GetParam().flags);
    for (int k : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(frame.matrix.m[k], before.m[k]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewMotionWithTarget,
    ::testing::Values(TargetMove{"WalkForward1Kept", [](ViewFrame& f) { f.Walk(-1.0f); },
                                 Vector3(0.0f, 0.0f, 9.0f), VF_TARGET},
                      // Exactly the distance to the target still keeps it.
                      TargetMove{"WalkOntoTargetKept", [](ViewFrame& f) { f.Walk(-10.0f); },
                                 Vector3(0.0f, 0.0f, 0.0f), VF_TARGET},
                      TargetMove{"WalkPastTargetForgotten", [](ViewFrame& f) { f.Walk(-11.0f); },
                                 Vector3(0.0f, 0.0f, -1.0f), 0},
                      // Only the lengths count: 11 units away from the target also forgets it.
                      TargetMove{"WalkBack11Forgotten", [](ViewFrame& f) { f.Walk(11.0f); },
                                 Vector3(0.0f, 0.0f, 21.0f), 0},
                      TargetMove{"StrafeForgotten", [](ViewFrame& f) { f.Strafe(1.0f); },
                                 Vector3(1.0f, 0.0f, 10.0f), 0},
                      TargetMove{"ClimbForgotten", [](ViewFrame& f) { f.Climb(1.0f); },
                                 Vector3(0.0f, 1.0f, 10.0f), 0},
                      TargetMove{"TranslateZeroKept", [](ViewFrame& f) { f.Translate(kOrigin); },
                                 Vector3(0.0f, 0.0f, 10.0f), VF_TARGET},
                      // The sideways test is an exact comparison with zero.
                      TargetMove{"TranslateTinySidewaysForgotten",
                                 [](ViewFrame& f) { f.Translate(Vector3(1e-30f, 0.0f, 0.0f)); },
                                 Vector3(0.0f, 0.0f, 10.0f), 0},
                      TargetMove{"WalkZeroNothing", [](ViewFrame& f) { f.Walk(0.0f); },
                                 Vector3(0.0f, 0.0f, 10.0f), VF_TARGET},
                      TargetMove{"StrafeZeroNothing", [](ViewFrame& f) { f.Strafe(0.0f); },
                                 Vector3(0.0f, 0.0f, 10.0f), VF_TARGET}),
    CaseName());

// The same start orbiting the origin: every move ends facing it, still orbiting.
struct OrbitMove {
    const char* name;
    Motion motion;
    Vector3 eye;
    friend void PrintTo(const OrbitMove& c, std::ostream* os) { *os << c.name; }
};

class ViewMotionInOrbit : public ::testing::TestWithParam<OrbitMove> {};

TEST_P(ViewMotionInOrbit, MovesThenFacesTarget) {
    ViewFrame frame = FrameOrbiting();
    GetParam().motion(frame);
    ExpectVectorNear(frame.EyePosition(), GetParam().eye, kRounding);
    ExpectFacing(frame, kOrigin, kRounding);
    EXPECT_EQ(frame.flags, VF_TARGET | VF_ORBIT);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewMotionInOrbit,
    ::testing::Values(
        OrbitMove{"Strafe", [](ViewFrame& f) { f.Strafe(1.0f); }, Vector3(1.0f, 0.0f, 10.0f)},
        OrbitMove{"Climb", [](ViewFrame& f) { f.Climb(1.0f); }, Vector3(0.0f, 1.0f, 10.0f)},
        OrbitMove{"WalkPastTarget", [](ViewFrame& f) { f.Walk(-15.0f); },
                  Vector3(0.0f, 0.0f, -5.0f)},
        // Climb(0) composes a zero move and re-aims, which undoes a roll.
        OrbitMove{"ClimbZeroUndoesRoll",
                  [](ViewFrame& f) {
                      f.Roll(0.6f);
                      f.Climb(0.0f);
                      EXPECT_NEAR(f.matrix.m[0], 1.0f, kRounding);
                  },
                  Vector3(0.0f, 0.0f, 10.0f)}),
    CaseName());

// Rotations that end at a given eye position and backward axis.
struct Turn {
    const char* name;
    Start start;
    Motion motion;
    Vector3 eye;
    Vector3 backward;
    int flags;
    float tolerance;
    friend void PrintTo(const Turn& c, std::ostream* os) { *os << c.name; }
};

class ViewMotionTurn : public ::testing::TestWithParam<Turn> {};

TEST_P(ViewMotionTurn, EyeAndBackwardAxis) {
    ViewFrame frame = GetParam().start();
    GetParam().motion(frame);
    ExpectVectorNear(frame.EyePosition(), GetParam().eye, GetParam().tolerance);
    ExpectVectorNear(frame.matrix.ZAxis(), GetParam().backward, GetParam().tolerance);
    EXPECT_EQ(frame.flags, GetParam().flags);
    if (frame.flags & VF_ORBIT) ExpectFacing(frame, kOrigin, kRounding);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewMotionTurn,
    ::testing::Values(
        // Positive yaw turns the view to the left: from looking along -z to -x.
        Turn{"YawQuarterFree", FrameAtStart, [](ViewFrame& f) { f.Yaw(kQuarterTurn); },
             Vector3(0.0f, 0.0f, 10.0f), Vector3(1.0f, 0.0f, 0.0f), 0, kRounding},
        Turn{"YawQuarterForgetsTarget", FrameWithTarget, [](ViewFrame& f) { f.Yaw(kQuarterTurn); },
             Vector3(0.0f, 0.0f, 10.0f), Vector3(1.0f, 0.0f, 0.0f), 0, kRounding},
        Turn{"YawQuarterOrbit", FrameOrbiting, [](ViewFrame& f) { f.Yaw(kQuarterTurn); },
             Vector3(10.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), VF_TARGET | VF_ORBIT,
             kRounding},
        // Positive pitch tilts the view up: in orbit the eye sinks below the target.
        Turn{"PitchOrbit", FrameOrbiting, [](ViewFrame& f) { f.Pitch(0.1f); },
             Vector3(0.0f, -0.998f, 9.950f), Vector3(0.0f, -0.0998f, 0.995f), VF_TARGET | VF_ORBIT,
             kThreeDecimals},
        Turn{"PitchFree", FrameAtStart, [](ViewFrame& f) { f.Pitch(0.5f); },
             Vector3(0.0f, 0.0f, 10.0f), Vector3(0.0f, -0.479f, 0.878f), 0, kThreeDecimals}),
    CaseName());

// Roll turns the eye about its view axis and keeps every regime as it was.
class ViewMotionRoll : public ::testing::TestWithParam<Regime> {};

TEST_P(ViewMotionRoll, AxesTurnFlagsKept) {
    ViewFrame frame = GetParam().start();
    const int flags = frame.flags;
    frame.Roll(0.5f);
    ExpectVectorNear(frame.matrix.XAxis(), Vector3(0.878f, 0.479f, 0.0f), kThreeDecimals);
    ExpectVectorNear(frame.matrix.YAxis(), Vector3(-0.479f, 0.878f, 0.0f), kThreeDecimals);
    ExpectVectorNear(frame.EyePosition(), Vector3(0.0f, 0.0f, 10.0f), kRounding);
    EXPECT_EQ(frame.flags, flags);
}

INSTANTIATE_TEST_SUITE_P(Regimes, ViewMotionRoll, ::testing::Values(kFree, kTarget, kOrbit),
                         CaseName());

// Pitch(a) then Pitch(-a) gives the matrix back, free and orbiting, from a
// turned start.
struct PitchBack {
    const char* name;
    Regime regime;
    int flags;
    friend void PrintTo(const PitchBack& c, std::ostream* os) { *os << c.name; }
};

class ViewMotionPitchBack : public ::testing::TestWithParam<PitchBack> {};

TEST_P(ViewMotionPitchBack, RestoresMatrix) {
    ViewFrame frame = GetParam().regime.start();
    frame.Yaw(0.4f);
    if (GetParam().flags & VF_ORBIT) {
        ASSERT_EQ(frame.flags, VF_TARGET | VF_ORBIT);
    }
    const Matrix4 before = frame.matrix;
    frame.Pitch(0.7f);
    frame.Pitch(-0.7f);
    ExpectMatrixNear(frame.matrix, before, kRounding);
    EXPECT_EQ(frame.flags, GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewMotionPitchBack,
                         ::testing::Values(PitchBack{"OutsideOrbit", kTarget, 0},
                                           PitchBack{"Orbit", kOrbit, VF_TARGET | VF_ORBIT}),
                         CaseName());

// RotateAxis about the eye's x and z axes (any length) builds the matrices of
// Pitch and Roll, with and without the orbit pivot.
class ViewMotionRotateAxis : public ::testing::TestWithParam<Regime> {};

TEST_P(ViewMotionRotateAxis, MatchesPitchAndRoll) {
    ViewFrame byAxis = GetParam().start();
    ViewFrame byPitch = byAxis;
    byAxis.RotateAxis(Vector3(3.0f, 0.0f, 0.0f), 0.6f);
    byPitch.Pitch(0.6f);
    ExpectMatrixNear(byAxis.matrix, byPitch.matrix, kRounding);

    byAxis = GetParam().start();
    ViewFrame byRoll = byAxis;
    byAxis.RotateAxis(Vector3(0.0f, 0.0f, 0.5f), 0.6f);
    byRoll.Roll(0.6f);
    ExpectMatrixNear(byAxis.matrix, byRoll.matrix, kRounding);
}

INSTANTIATE_TEST_SUITE_P(Regimes, ViewMotionRotateAxis, ::testing::Values(kFree, kOrbit),
                         CaseName());

TEST(ViewMotionWalk, VerticalViewDoesNotWalk) {
    ViewFrame frame;
    frame.SetPosition(Vector3(0.0f, 10.0f, 0.0f));
    frame.LookAt(kOrigin);  // straight down
    const ViewFrame before = frame;
    frame.Walk(-3.0f);
    ExpectFrameUnchanged(frame, before);
}

TEST(ViewMotionWalk, PitchedViewWalksLevel) {
    ViewFrame frame;
    frame.SetPosition(Vector3(1.0f, 5.0f, 10.0f));
    frame.Pitch(-1.5f);  // 86 degrees down
    frame.Walk(-2.0f);
    ExpectVectorNear(frame.EyePosition(), Vector3(1.0f, 5.0f, 8.0f), kRounding);
}

TEST(ViewMotionWalk, StrafeOfQuarterRolledViewDoesNotMove) {
    ViewFrame frame = FrameAtStart();
    frame.Roll(kQuarterTurn);                      // right axis now world y, up to rounding
    frame.matrix.m[0] = frame.matrix.m[8] = 0.0f;  // make it exactly vertical
    const ViewFrame before = frame;
    frame.Strafe(1.0f);
    ExpectFrameUnchanged(frame, before);
}

}  // namespace
