// view_frame_test.cpp -- the view frame's state: construction, placing and
// aiming the eye, orbit, the resets, and Compose.
#include <cmath>
#include <functional>
#include <limits>

#include "tests/unit/view_test_support.h"

namespace {

// The point that FrameWithTarget and FrameOrbiting look at from (0, 0, 10), so it serves both as
// an aim and as the expected target.
const Vector3 kOrigin(0.0f, 0.0f, 0.0f);

TEST(ViewFrameState, ConstructionThenStartPosition) {
    ViewFrame frame;
    EXPECT_EQ(frame.flags, 0);
    ExpectVectorNear(frame.target, kOrigin, kExact);
    ExpectMatrixNear(frame.matrix, Identity(), kExact);

    frame.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    Matrix4 expected = Identity();
    // The matrix takes world to eye coordinates, so with unturned axes its translation is minus
    // the eye: an eye at z = 10 gives m[14] = -10.
    expected.m[14] = -10.0f;
    ExpectMatrixNear(frame.matrix, expected, kExact);
    ExpectVectorNear(frame.EyePosition(), Vector3(0.0f, 0.0f, 10.0f), kExact);
    EXPECT_EQ(frame.flags, 0);
}

TEST(ViewFrameState, LookAtOriginKeepsMatrixAndRemembersTarget) {
    ViewFrame frame = FrameAtStart();
    // A target other than the origin is planted first, so the check below passes only if LookAt
    // itself stores the point.
    frame.target = Vector3(7.0f, 7.0f, 7.0f);
    const Matrix4 before = frame.matrix;
    frame.LookAt(kOrigin);
    ExpectMatrixNear(frame.matrix, before, kRounding);
    ExpectVectorNear(frame.target, kOrigin, kExact);
    EXPECT_EQ(frame.flags, VF_TARGET);
    frame.SetOrbit(1);
    EXPECT_EQ(frame.flags, VF_TARGET | VF_ORBIT);
}

// Looking down, the backward axis is (0, 1, 0), parallel to world y, so crossing the two gives no
// right axis. With world z as up, right is (0, 0, 1) x (0, 1, 0) = (-1, 0, 0). The translation is
// minus the eye's component along each axis, here (0, 0, -10).
TEST(ViewFrameState, LookAtStraightDownUsesWorldZAsUp) {
    ViewFrame frame;
    frame.SetPosition(Vector3(0.0f, 10.0f, 0.0f));
    frame.LookAt(kOrigin);
    ExpectVectorNear(frame.matrix.XAxis(), Vector3(-1.0f, 0.0f, 0.0f), kRounding);
    ExpectVectorNear(frame.matrix.YAxis(), Vector3(0.0f, 0.0f, 1.0f), kRounding);
    ExpectVectorNear(frame.matrix.ZAxis(), Vector3(0.0f, 1.0f, 0.0f), kRounding);
    ExpectVectorNear(Vector3(frame.matrix.m[12], frame.matrix.m[13], frame.matrix.m[14]),
                     Vector3(0.0f, 0.0f, -10.0f), kRounding);
    EXPECT_EQ(frame.flags, VF_TARGET);
}

// Look-ats that must leave the frame exactly as it was.
struct IgnoredLookAt {
    const char* name;
    // A factory rather than a ready frame, so each test builds its own start when it runs.
    std::function<ViewFrame()> start;
    Vector3 point;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name on a
    // failure instead of the raw bytes of the struct.
    friend void PrintTo(const IgnoredLookAt& c, std::ostream* os) { *os << c.name; }
};

class ViewFrameIgnoredLookAt : public ::testing::TestWithParam<IgnoredLookAt> {};

TEST_P(ViewFrameIgnoredLookAt, ChangesNothing) {
    ViewFrame frame = GetParam().start();
    // The whole frame is copied, because an ignored look-at must leave the target and the flags
    // alone as well as the matrix.
    const ViewFrame before = frame;
    frame.LookAt(GetParam().point);
    ExpectFrameUnchanged(frame, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFrameIgnoredLookAt,
    ::testing::Values(
        // The eye itself, free and turned: VF_TARGET stays clear.
        IgnoredLookAt{"EyeItselfFree",
                      [] {
                          ViewFrame f = FrameAtStart();
                          // A free pitch turns the eye in place, so it still stands at (0, 0, 10),
                          // but a LookAt that wrongly rebuilt the axes would now show up in the
                          // matrix.
                          f.Pitch(0.3f);
                          return f;
                      },
                      Vector3(0.0f, 0.0f, 10.0f)},
        // The eye itself with a target remembered: target and flag kept.
        IgnoredLookAt{"EyeItselfWithTarget", FrameWithTarget, Vector3(0.0f, 0.0f, 10.0f)},
        // Orbiting: another point is ignored.
        IgnoredLookAt{"WhileOrbiting", FrameOrbiting, Vector3(3.0f, 1.0f, 0.0f)},
        // After Reset the eye is on the origin.
        IgnoredLookAt{"OriginAfterReset",
                      [] {
                          ViewFrame f = FrameWithTarget();
                          f.Reset();
                          return f;
                      },
                      Vector3(0.0f, 0.0f, 0.0f)}),
    CaseName());

struct OrbitCase {
    const char* name;
    std::function<ViewFrame()> start;
    // Passed to SetOrbit as it is; zero means off and any other value, negative ones included,
    // means on.
    int on;
    int expectedFlags;
    friend void PrintTo(const OrbitCase& c, std::ostream* os) { *os << c.name; }
};

class ViewFrameSetOrbit : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(ViewFrameSetOrbit, FlagsOnly) {
    ViewFrame frame = GetParam().start();
    // Switching orbit must not re-aim or move the eye, hence the exact comparison of the matrix
    // afterwards.
    const Matrix4 before = frame.matrix;
    frame.SetOrbit(GetParam().on);
    EXPECT_EQ(frame.flags, GetParam().expectedFlags);
    ExpectMatrixNear(frame.matrix, before, kExact);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFrameSetOrbit,
    ::testing::Values(OrbitCase{"OnWithoutTargetStaysOff", FrameAtStart, 1, 0},
                      OrbitCase{"OnWithTarget", FrameWithTarget, 1, VF_TARGET | VF_ORBIT},
                      OrbitCase{"OnAsAnyNonZero", FrameWithTarget, -5, VF_TARGET | VF_ORBIT},
                      OrbitCase{"OffKeepsTarget", FrameOrbiting, 0, VF_TARGET},
                      // Only SetPosition onto the target leaves orbit without a target.
                      OrbitCase{"OnAfterTargetLostTurnsOff",
                                [] {
                                    ViewFrame f = FrameOrbiting();
                                    // The move onto the target leaves VF_ORBIT set alone.
                                    // SetOrbit(1) then finds no target and clears the orbit flag
                                    // too, giving 0.
                                    f.SetPosition(Vector3(0.0f, 0.0f, 0.0f));
                                    return f;
                                },
                                1, 0}),
    CaseName());

TEST(ViewFrameState, SetPositionFreeKeepsOrientationAndForgetsTarget) {
    ViewFrame frame = FrameWithTarget();
    // The yaw gives the matrix a rotation worth preserving but drops the target, so the LookAt
    // that follows sets one again for SetPosition to forget.
    frame.Yaw(0.7f);
    frame.LookAt(Vector3(1.0f, 2.0f, 3.0f));
    const Matrix4 before = frame.matrix;
    const Vector3 p(-4.0f, 2.5f, 6.0f);
    frame.SetPosition(p);
    ExpectVectorNear(frame.EyePosition(), p, kRounding);
    // These nine elements are the rotation part, column by column. They must be bit-for-bit equal,
    // since a free move rewrites just the translation in 12 to 14.
    for (int k : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(frame.matrix.m[k], before.m[k]);
    EXPECT_EQ(frame.flags, 0);
}

TEST(ViewFrameState, SetPositionWhileOrbitingReaimsAtTarget) {
    ViewFrame frame = FrameOrbiting();
    const Vector3 p(5.0f, 3.0f, 4.0f);
    frame.SetPosition(p);
    ExpectVectorNear(frame.EyePosition(), p, kRounding);
    ExpectFacing(frame, kOrigin, kRounding);
    EXPECT_EQ(frame.flags, VF_TARGET | VF_ORBIT);
}

// With the eye on its target there is no direction to face, so VF_TARGET goes while VF_ORBIT
// stays. The start's axes are the world's, so a zero translation leaves the identity.
TEST(ViewFrameState, SetPositionOntoTargetWhileOrbitingKeepsOrbitLosesTarget) {
    ViewFrame frame = FrameOrbiting();
    frame.SetPosition(kOrigin);
    EXPECT_EQ(frame.flags, VF_ORBIT);
    ExpectMatrixNear(frame.matrix, Identity(), kRounding);
}

TEST(ViewFrameState, ResetOrientationLevelsViewWhereEyeStands) {
    ViewFrame frame = FrameOrbiting();
    frame.Yaw(0.4f);
    frame.Pitch(0.2f);
    frame.flags |= VF_OVERVIEW;
    // Read before the reset, because the eye's place is derived from the rotation and translation
    // together. Once the axes are level, the translation is simply minus this point.
    const Vector3 eye = frame.EyePosition();
    frame.ResetOrientation();
    Matrix4 expected = Identity();
    expected.m[12] = -eye.x;
    expected.m[13] = -eye.y;
    expected.m[14] = -eye.z;
    ExpectMatrixNear(frame.matrix, expected, kExact);
    EXPECT_EQ(frame.flags, VF_OVERVIEW);
}

TEST(ViewFrameState, ResetPositionFreeZeroesTranslationOnly) {
    ViewFrame frame = FrameWithTarget();
    // Roll keeps the target, so VF_TARGET is still set here and the final flag check proves that
    // ResetPosition clears it.
    frame.Roll(0.3f);
    Matrix4 expected = frame.matrix;
    expected.m[12] = expected.m[13] = expected.m[14] = 0.0f;
    frame.ResetPosition();
    ExpectMatrixNear(frame.matrix, expected, kExact);
    EXPECT_EQ(frame.flags, 0);
}

// Here the eye lands on the target as well, yet both flags survive, unlike SetPosition onto the
// target, which drops VF_TARGET. The yawed axes are levelled too.
TEST(ViewFrameState, ResetPositionOrbitingOriginLeavesIdentity) {
    ViewFrame frame = FrameOrbiting();
    frame.Yaw(1.0f);
    frame.ResetPosition();
    ExpectMatrixNear(frame.matrix, Identity(), kExact);
    EXPECT_EQ(frame.flags, VF_TARGET | VF_ORBIT);
}

TEST(ViewFrameState, ResetPositionOrbitingElsewhereFacesTargetFromOrigin) {
    ViewFrame frame = FrameAtStart();
    const Vector3 target(4.0f, 0.0f, 3.0f);
    frame.LookAt(target);
    // Orbit has to come after LookAt: SetOrbit needs a remembered target, and once orbiting a
    // look-at at another point is ignored.
    frame.SetOrbit(1);
    frame.ResetPosition();
    ExpectVectorNear(frame.EyePosition(), kOrigin, kRounding);
    ExpectFacing(frame, target, kRounding);
    EXPECT_EQ(frame.flags, VF_TARGET | VF_ORBIT);
}

TEST(ViewFrameState, ResetKeepsTargetAndThenTKeyHasNoEffect) {
    ViewFrame frame = FrameOrbiting();
    // Written straight into the field, which leaves the matrix alone, so that a target kept by
    // Reset can be told from one zeroed by it.
    frame.target = Vector3(1.0f, 2.0f, 3.0f);
    frame.flags |= VF_OVERVIEW;
    frame.Reset();
    EXPECT_EQ(frame.flags, 0);
    ExpectMatrixNear(frame.matrix, Identity(), kExact);
    ExpectVectorNear(frame.target, Vector3(1.0f, 2.0f, 3.0f), kExact);

    const ViewFrame before = frame;
    // The eye now stands on the origin, so the key's look-at is ignored, no target is set and
    // orbit cannot start.
    PressT(frame);
    ExpectFrameUnchanged(frame, before);
}

TEST(ViewFrameState, TKeyStartsThenStopsOrbit) {
    ViewFrame frame = FrameAtStart();
    PressT(frame);
    EXPECT_EQ(frame.flags, VF_TARGET | VF_ORBIT);
    frame.Yaw(0.5f);
    // Taken after an orbiting yaw, so a second press that re-aimed or moved the eye would be seen.
    const Matrix4 before = frame.matrix;
    PressT(frame);  // the look-at is ignored while orbiting
    EXPECT_EQ(frame.flags, VF_TARGET);
    ExpectMatrixNear(frame.matrix, before, kExact);
}

TEST(ViewFrameCompose, IdentityLeavesMatrix) {
    ViewFrame frame = FrameAtStart();
    frame.Yaw(0.3f);
    frame.Pitch(-0.2f);
    const Matrix4 before = frame.matrix;
    frame.Compose(Identity());
    ExpectMatrixNear(frame.matrix, before, kExact);
}

TEST(ViewFrameCompose, TranslationMovesEyeAlongItsOwnBackwardAxis) {
    ViewFrame frame;
    frame.SetPosition(Vector3(0.0f, 10.0f, 0.0f));
    frame.LookAt(Vector3(0.0f, 0.0f, 0.0f));  // backward axis is world +y
    Matrix4 t = Identity();
    // The composed matrix acts in eye coordinates after the view matrix. Shifting the scene by -1
    // along the eye's z equals moving the eye +1 along its backward axis, from y = 10 to y = 11.
    t.m[14] = -1.0f;
    frame.Compose(t);
    ExpectVectorNear(frame.EyePosition(), Vector3(0.0f, 11.0f, 0.0f), kRounding);
}

// NaN spreads through arithmetic, so filling the bottom row of both matrices with it exposes any
// read of that row as a NaN in the other twelve elements.
TEST(ViewFrameCompose, ReadsAndWritesOnlyRowsZeroToTwo) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ViewFrame frame = FrameAtStart();
    frame.Yaw(0.3f);
    // Copied before the NaNs go in, so the same move can be composed on clean numbers for
    // comparison.
    const ViewFrame reference = frame;

    frame.matrix.m[3] = frame.matrix.m[7] = frame.matrix.m[11] = frame.matrix.m[15] = nan;
    Matrix4 t = Identity();
    t.m[3] = t.m[7] = t.m[11] = t.m[15] = nan;
    t.m[12] = 2.0f;
    frame.Compose(t);

    ViewFrame expected = reference;
    expected.Compose([] {
        Matrix4 m = Identity();
        m.m[12] = 2.0f;
        return m;
    }());
    for (int k : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}) {
        EXPECT_EQ(frame.matrix.m[k], expected.matrix.m[k]) << "element " << k;
    }
    // NaN never equals itself, so isnan is needed to see that Compose put no ordinary number in
    // the bottom row.
    for (int k : {3, 7, 11, 15}) EXPECT_TRUE(std::isnan(frame.matrix.m[k])) << "element " << k;
}

}  // namespace
