// view_poses_test.cpp -- every motion of the view frame from starting views that are
// turned every way (yawed, pitched, rolled, aimed off the axes) and in orbit about targets
// away from the origin at several distances, against a model of its own: the eye as a rigid
// body in world coordinates, turned with Rodrigues' formula and moved along its axes. From
// the level start view many wrong axes give the right answer (the eye's axes are the
// world's there); from these they do not.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/view_test_support.h"

namespace {

// A world vector in double precision.
struct D3 {
    double x, y, z;
};
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(double s, D3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3 Unit(D3 a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }
D3 Of(const Vector3& v) { return {v.x, v.y, v.z}; }

// v turned by a about the unit axis k (right-handed).
D3 Turned(D3 v, D3 k, double a) {
    return std::cos(a) * v + std::sin(a) * Cross(k, v) + (Dot(k, v) * (1.0 - std::cos(a))) * k;
}

// The eye as a body in the world: where it stands and its right, up and backward axes.
struct Pose {
    D3 eye, x, y, z;
};

Pose PoseOf(const ViewFrame& f) {
    return {Of(f.EyePosition()), Of(f.matrix.XAxis()), Of(f.matrix.YAxis()), Of(f.matrix.ZAxis())};
}

// The body turned by a about the world axis k through the point pivot.
Pose TurnedAbout(const Pose& p, D3 k, double a, D3 pivot) {
    return {pivot + Turned(p.eye - pivot, k, a), Turned(p.x, k, a), Turned(p.y, k, a),
            Turned(p.z, k, a)};
}

// The eye moved by the world vector v; while orbiting it then faces the target again, its up
// axis rebuilt from the world's y axis.
Pose Moved(const Pose& p, D3 v, bool orbit, D3 target) {
    Pose q = p;
    q.eye = p.eye + v;
    if (orbit) {
        q.z = Unit(q.eye - target);
        q.x = Unit(Cross({0, 1, 0}, q.z));
        q.y = Cross(q.z, q.x);
    }
    return q;
}

D3 Horizontal(D3 v) { return Unit(D3{v.x, 0, v.z}); }

// A motion of the frame and what the model says it does, given the pose before, whether the
// frame orbits and its target.
struct Motion {
    const char* name;
    std::function<void(ViewFrame&)> apply;
    std::function<Pose(const Pose&, bool, D3)> expected;
};

// The pivot of the rotations: the target while orbiting, the eye itself otherwise.
D3 Pivot(const Pose& p, bool orbit, D3 target) { return orbit ? target : p.eye; }

const Motion kMotions[] = {
    {"Pitch", [](ViewFrame& f) { f.Pitch(0.35f); },
     [](const Pose& p, bool orbit, D3 t) { return TurnedAbout(p, p.x, 0.35, Pivot(p, orbit, t)); }},
    {"PitchDown", [](ViewFrame& f) { f.Pitch(-0.5f); },
     [](const Pose& p, bool orbit, D3 t) { return TurnedAbout(p, p.x, -0.5, Pivot(p, orbit, t)); }},
    // A turn about the view axis needs no pivot: a target on it stays there.
    {"Roll", [](ViewFrame& f) { f.Roll(0.5f); },
     [](const Pose& p, bool, D3) { return TurnedAbout(p, p.z, 0.5, p.eye); }},
    {"Yaw", [](ViewFrame& f) { f.Yaw(0.6f); },
     [](const Pose& p, bool orbit, D3 t) {
         return TurnedAbout(p, {0, 1, 0}, 0.6, Pivot(p, orbit, t));
     }},
    {"YawRight", [](ViewFrame& f) { f.Yaw(-0.25f); },
     [](const Pose& p, bool orbit, D3 t) {
         return TurnedAbout(p, {0, 1, 0}, -0.25, Pivot(p, orbit, t));
     }},
    // An eye-space axis of any length: (0.3, -1, 2) along the eye's own axes.
    {"RotateAxis", [](ViewFrame& f) { f.RotateAxis(Vector3(0.3f, -1.0f, 2.0f), 0.45f); },
     [](const Pose& p, bool orbit, D3 t) {
         return TurnedAbout(p, Unit(0.3 * p.x - p.y + 2.0 * p.z), 0.45, Pivot(p, orbit, t));
     }},
    {"Translate", [](ViewFrame& f) { f.Translate(Vector3(0.7f, -0.4f, 1.2f)); },
     [](const Pose& p, bool orbit, D3 t) {
         return Moved(p, 0.7 * p.x - 0.4 * p.y + 1.2 * p.z, orbit, t);
     }},
    // Walk and strafe move level along the horizontal part of the backward and right axes.
    {"WalkForward", [](ViewFrame& f) { f.Walk(-2.5f); },
     [](const Pose& p, bool orbit, D3 t) { return Moved(p, -2.5 * Horizontal(p.z), orbit, t); }},
    {"WalkBack", [](ViewFrame& f) { f.Walk(1.5f); },
     [](const Pose& p, bool orbit, D3 t) { return Moved(p, 1.5 * Horizontal(p.z), orbit, t); }},
    {"StrafeRight", [](ViewFrame& f) { f.Strafe(1.5f); },
     [](const Pose& p, bool orbit, D3 t) { return Moved(p, 1.5 * Horizontal(p.x), orbit, t); }},
    {"StrafeLeft", [](ViewFrame& f) { f.Strafe(-0.75f); },
     [](const Pose& p, bool orbit, D3 t) { return Moved(p, -0.75 * Horizontal(p.x), orbit, t); }},
    // Climb moves along the world's y axis, however the eye is turned.
    {"Climb", [](ViewFrame& f) { f.Climb(0.8f); },
     [](const Pose& p, bool orbit, D3 t) {
         return Moved(p, {0, 0.8, 0}, orbit, t);
     }},
    {"Descend", [](ViewFrame& f) { f.Climb(-1.25f); },
     [](const Pose& p, bool orbit, D3 t) {
         return Moved(p, {0, -1.25, 0}, orbit, t);
     }},
};

// Starting views, none of them level: free ones (no target), and orbits about targets away
// from the origin at distances of about 3, 10 and 25.
struct Start {
    const char* name;
    std::function<ViewFrame()> make;
};

const Start kStarts[] = {
    {"Oblique",  // aimed across the plane from above, then rolled and pitched
     [] {
         ViewFrame f;
         f.SetPosition(Vector3(3.0f, 4.0f, 8.0f));
         f.LookAt(Vector3(-1.0f, 0.5f, -2.0f));
         f.Roll(0.3f);
         f.Pitch(0.2f);  // forgets the target: free
         return f;
     }},
    {"Pitched",
     [] {
         ViewFrame f;
         f.SetPosition(Vector3(0.0f, 2.0f, 10.0f));
         f.Pitch(-0.6f);
         return f;
     }},
    {"Rolled",
     [] {
         ViewFrame f;
         f.SetPosition(Vector3(1.0f, 0.0f, 10.0f));
         f.Roll(0.8f);
         return f;
     }},
    {"OrbitNearRolled",
     [] {
         ViewFrame f;
         f.SetPosition(Vector3(2.0f, 3.0f, 3.0f));
         f.LookAt(Vector3(1.0f, 1.0f, 1.0f));  // 3 units away
         f.Roll(0.4f);                         // the target stays ahead
         f.SetOrbit(1);
         return f;
     }},
    {"OrbitMidPitched",
     [] {
         ViewFrame f;
         f.SetPosition(Vector3(-4.0f, 6.0f, 7.0f));
         f.LookAt(Vector3(2.0f, -1.0f, 0.5f));  // 11 units away
         f.SetOrbit(1);
         f.Pitch(0.3f);  // pivots about the target: still facing it
         return f;
     }},
    {"OrbitFarOblique",
     [] {
         ViewFrame f;
         f.SetPosition(Vector3(12.0f, 15.0f, 18.0f));
         f.LookAt(Vector3(-3.0f, 2.0f, 1.0f));  // 26 units away
         f.Roll(-0.7f);
         f.SetOrbit(1);
         f.Yaw(0.9f);
         return f;
     }},
};

struct PoseCase {
    const Start* start;
    const Motion* motion;
    friend void PrintTo(const PoseCase& c, std::ostream* os) {
        *os << c.start->name << " " << c.motion->name;
    }
};

class ViewMotionFromTurnedViews : public ::testing::TestWithParam<PoseCase> {};

void ExpectNear(D3 actual, D3 expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ".x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ".y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << ".z";
}

TEST_P(ViewMotionFromTurnedViews, EyeAndAxesAsTheBodyModelMovesThem) {
    ViewFrame frame = GetParam().start->make();
    const bool orbit = (frame.flags & VF_ORBIT) != 0;
    ASSERT_EQ(frame.flags, orbit ? VF_ORBIT | VF_TARGET : 0) << "the start's regime";
    const D3 target = Of(frame.target);
    if (orbit) ExpectFacing(frame, frame.target, kRounding);
    const Pose before = PoseOf(frame);
    const Pose expected = GetParam().motion->expected(before, orbit, target);

    GetParam().motion->apply(frame);

    const Pose after = PoseOf(frame);
    // Float arithmetic on coordinates up to about 30.
    const double where = 4e-5 * std::max(1.0, std::sqrt(Dot(before.eye, before.eye)));
    ExpectNear(after.eye, expected.eye, where, "eye");
    ExpectNear(after.x, expected.x, 2e-5, "right axis");
    ExpectNear(after.y, expected.y, 2e-5, "up axis");
    ExpectNear(after.z, expected.z, 2e-5, "backward axis");
    EXPECT_EQ(frame.flags, orbit ? VF_ORBIT | VF_TARGET : 0);
    if (orbit) {
        ExpectNear(Of(frame.target), target, 0.0, "target");
        ExpectFacing(frame, frame.target, 2e-5f);
    }
}

std::vector<PoseCase> AllCases() {
    std::vector<PoseCase> cases;
    for (const Start& s : kStarts)
        for (const Motion& m : kMotions) cases.push_back({&s, &m});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ViewMotionFromTurnedViews, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<PoseCase>& info) {
                             return std::string(info.param.start->name) + "_" +
                                    info.param.motion->name;
                         });

}  // namespace
