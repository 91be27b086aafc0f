// view_test_support.h -- frames in the usual starting states and float
// comparisons for the view-frame tests.
#pragma once

#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "view/view_frame.h"

// Values copied, or built only from products with 0 and 1: no rounding.
constexpr float kExact = 0.0f;
// Float rounding of a few operations on values up to about 10 (one ulp at 10
// is 9.5e-7), including sin/cos of the angle.
constexpr float kRounding = 1e-5f;
// Half a unit in the third decimal: expected values written to 3 places.
constexpr float kThreeDecimals = 5e-4f;

inline void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance) {
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(actual.m[k], expected.m[k], tolerance) << "element " << k;
    }
}

// "Changes nothing" means bit for bit: flags, target and every element.
inline void ExpectFrameUnchanged(const ViewFrame& actual, const ViewFrame& before) {
    EXPECT_EQ(actual.flags, before.flags);
    EXPECT_EQ(std::memcmp(&actual.target, &before.target, sizeof(Vector3)), 0);
    EXPECT_EQ(std::memcmp(&actual.matrix, &before.matrix, sizeof(Matrix4)), 0);
}

// The eye faces p: its backward axis points from p to the eye.
inline void ExpectFacing(const ViewFrame& frame, const Vector3& p, float tolerance) {
    ExpectVectorNear(frame.matrix.ZAxis(), Normalized(Difference(frame.EyePosition(), p)),
                     tolerance);
}

// The start-up state: eye at (0, 0, 10) looking along -z at the origin.
inline ViewFrame FrameAtStart() {
    ViewFrame frame;
    frame.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    return frame;
}

// The same, with the origin remembered as the target.
inline ViewFrame FrameWithTarget() {
    ViewFrame frame = FrameAtStart();
    frame.LookAt(Vector3(0.0f, 0.0f, 0.0f));
    return frame;
}

// The same, orbiting the origin.
inline ViewFrame FrameOrbiting() {
    ViewFrame frame = FrameWithTarget();
    frame.SetOrbit(1);
    return frame;
}

// What the T key does: aim at the origin, then toggle orbit.
inline void PressT(ViewFrame& frame) {
    frame.LookAt(Vector3(0.0f, 0.0f, 0.0f));
    frame.SetOrbit((frame.flags & VF_ORBIT) ? 0 : 1);
}

inline Matrix4 Identity() {
    Matrix4 m;
    m.SetIdentity();
    return m;
}

// Table cases carry a name: it names the test and is what gtest prints.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// A starting state for tests that run in each regime.
struct Regime {
    const char* name;
    ViewFrame (*start)();
    friend void PrintTo(const Regime& r, std::ostream* os) { *os << r.name; }
};

inline const Regime kFree{"Free", FrameAtStart};
inline const Regime kTarget{"Target", FrameWithTarget};
inline const Regime kOrbit{"Orbit", FrameOrbiting};
