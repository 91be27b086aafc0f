// view_motions.cpp -- the view frame's relative motions: rotations about the
// eye's axes, an eye-space axis and the world vertical, and the moves along
// the eye's axes and the horizontal plane. Each builds a rigid transform T in
// eye coordinates and hands it to Compose; a rotation by a builds the turn of
// eye coordinates by -a, so the eye itself turns by +a.
//
// In orbit mode rotations pivot about the target and moves re-aim at it;
// otherwise each motion decides whether the target is still straight ahead
// and forgets it when it is not.
#include <cmath>

#include "view/view_frame.h"

// Distance from the eye to the target: the orbit radius. In eye coordinates
// the target lies at (0, 0, -dist).
static float TargetDistance(const ViewFrame& frame) {
    return Length(Difference(frame.EyePosition(), frame.target));
}

// Turns the eye up by a about its own x axis.
void ViewFrame::Pitch(float a) {
    const float s = std::sin(a);
    const float c = std::cos(a);
    Matrix4 t;
    t.SetIdentity();
    t.m[5] = c;
    t.m[6] = -s;
    t.m[9] = s;
    t.m[10] = c;
    if (flags & VF_ORBIT) {
        // Brings the target, turned with the view, back to (0, 0, -dist).
        const float dist = TargetDistance(*this);
        t.m[13] = dist * s;
        t.m[14] = dist * (c - 1.0f);
        Compose(t);
    } else {
        Compose(t);
        flags &= ~VF_TARGET;
    }
}

// Turns the eye's x axis toward its y axis (the image turns clockwise). A
// target on the view axis stays on it, so no regime needs a pivot or loses it.
void ViewFrame::Roll(float a) {
    const float s = std::sin(a);
    const float c = std::cos(a);
    Matrix4 t;
    t.SetIdentity();
    t.m[0] = c;
    t.m[1] = -s;
    t.m[4] = s;
    t.m[5] = c;
    Compose(t);
}

// Turns the eye by a about an eye-space axis of any length through the eye
// (through the target while orbiting). A degenerate axis takes the
// Normalized fallback; no caller passes one.
void ViewFrame::RotateAxis(const Vector3& axis, float a) {
    const Vector3 n = Normalized(axis);
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float k = 1.0f - c;

    // The transpose of the usual axis-angle rotation.
    Matrix4 t;
    t.SetIdentity();
    t.m[0] = c + k * n.x * n.x;
    t.m[1] = k * n.x * n.y - n.z * s;
    t.m[2] = k * n.x * n.z + n.y * s;
    t.m[4] = k * n.x * n.y + n.z * s;
    t.m[5] = c + k * n.y * n.y;
    t.m[6] = k * n.y * n.z - n.x * s;
    t.m[8] = k * n.x * n.z - n.y * s;
    t.m[9] = k * n.y * n.z + n.x * s;
    t.m[10] = c + k * n.z * n.z;

    if (flags & VF_ORBIT) {
        // dist times T's third column minus (0, 0, dist): returns
        // T * (0, 0, -dist) to (0, 0, -dist).
        const float dist = TargetDistance(*this);
        t.m[12] = dist * t.m[8];
        t.m[13] = dist * t.m[9];
        t.m[14] = dist * (t.m[10] - 1.0f);
        Compose(t);
    } else {
        t.m[12] = t.m[13] = t.m[14] = 0.0f;
        Compose(t);
        flags &= ~VF_TARGET;
    }
}

// Turns the view to the left by a about the world vertical: column 1 of the
// matrix is world y in eye coordinates.
void ViewFrame::Yaw(float a) { RotateAxis(Vector3(matrix.m[4], matrix.m[5], matrix.m[6]), a); }

// Moves the eye by v along its own axes.
void ViewFrame::Translate(const Vector3& v) {
    Matrix4 t;
    t.SetIdentity();
    t.m[12] = -v.x;
    t.m[13] = -v.y;
    t.m[14] = -v.z;

    if (flags & VF_ORBIT) {
        // Move, then face the target again (roll is lost; an eye that lands
        // on the target keeps its orientation).
        Compose(t);
        Aim(target);
    } else if (!(flags & VF_TARGET)) {
        Compose(t);
    } else if (v.x != 0.0f || v.y != 0.0f) {
        // Any sideways or vertical part takes the target off the view axis.
        Compose(t);
        flags &= ~VF_TARGET;
    } else {
        // Along the view axis: the target is kept unless the move is longer
        // than the distance to it, in either direction.
        const Vector3 e0 = EyePosition();
        Compose(t);
        const Vector3 e1 = EyePosition();
        if (LengthSquared(Difference(e1, e0)) > LengthSquared(Difference(target, e0))) {
            flags &= ~VF_TARGET;
        }
    }
}

// Walk and Strafe: a horizontal world move of length |d| along the
// horizontal part of one of the eye's axes (row of the matrix), sent to
// Translate in eye coordinates. An axis with no horizontal part does not move.
static void MoveHorizontally(ViewFrame& frame, const Vector3& along, float d) {
    if (d == 0.0f) return;
    const Vector3 x = frame.matrix.XAxis();
    const Vector3 y = frame.matrix.YAxis();
    const Vector3 z = frame.matrix.ZAxis();
    Vector3 h(along.x, 0.0f, along.z);
    if (Length(h) < VEC_EPSILON) return;
    h.Scale(d / Length(h));
    frame.Translate(Vector3(Dot(h, x), Dot(h, y), Dot(h, z)));
}

// Along the view direction, level: negative d forward, positive backward.
void ViewFrame::Walk(float d) { MoveHorizontally(*this, matrix.ZAxis(), d); }

// Sideways, level: positive d to the right.
void ViewFrame::Strafe(float d) { MoveHorizontally(*this, matrix.XAxis(), d); }

// Up by d along the world y axis (column 1 of the matrix in eye coordinates).
// Climb(0) still composes, and so re-aims while orbiting.
void ViewFrame::Climb(float d) {
    Vector3 v(matrix.m[4], matrix.m[5], matrix.m[6]);
    Translate(v.Scale(d));
}
