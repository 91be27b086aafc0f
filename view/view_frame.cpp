// view_frame.cpp -- the view frame's state: reset, eye position, placing and
// aiming the eye, orbit mode, the two partial resets, and Compose, through
// which every relative motion changes the matrix.
#include "view/view_frame.h"

ViewFrame::ViewFrame() : flags(0), target(0.0f, 0.0f, 0.0f) { Reset(); }

// Back to the eye at the world origin looking along -z, every mode off
// (the overview included). The remembered target point is kept.
void ViewFrame::Reset() {
    flags = 0;
    matrix.SetIdentity();
}

Vector3 ViewFrame::EyePosition() const { return matrix.InverseTranslation(); }

// Moves the eye to p with its orientation kept. That takes the target off
// the view axis, unless orbiting: then the eye is turned back toward it.
void ViewFrame::SetPosition(const Vector3& p) {
    matrix.m[12] = -Dot(p, matrix.XAxis());
    matrix.m[13] = -Dot(p, matrix.YAxis());
    matrix.m[14] = -Dot(p, matrix.ZAxis());
    flags &= ~VF_TARGET;
    if (flags & VF_ORBIT) Aim(target);
}

// Turns the eye toward q without moving it and remembers q. The up axis is
// rebuilt from world y (world z when the view is vertical), so roll is lost.
// Ignored while orbiting; an eye on q, or no usable up axis, changes nothing.
void ViewFrame::LookAt(const Vector3& q) {
    if (!(flags & VF_ORBIT)) Aim(q);
}

void ViewFrame::Aim(const Vector3& q) {
    const Vector3 e = EyePosition();
    Vector3 f = Difference(e, q);  // backward: from the target to the eye
    const float d = Length(f);
    if (d < VEC_EPSILON) return;
    f.Divide(d);

    Vector3 s = Cross(Vector3(0.0f, 1.0f, 0.0f), f);
    if (Length(s) < VEC_EPSILON) {
        s = Cross(Vector3(0.0f, 0.0f, 1.0f), f);
        if (Length(s) < VEC_EPSILON) return;
    }
    s.Divide(Length(s));
    const Vector3 u = Cross(f, s);  // unit already: f and s are orthonormal

    Matrix4 n;
    n.SetIdentity();
    n.SetZAxis(f);
    n.SetXAxis(s);
    n.SetYAxis(u);
    n.m[12] = -Dot(e, s);
    n.m[13] = -Dot(e, u);
    n.m[14] = -Dot(e, f);

    matrix = n;
    target = q;
    flags |= VF_TARGET;
}

// Orbit needs a remembered target; asking for it without one turns it off.
void ViewFrame::SetOrbit(int on) {
    if (on != 0 && (flags & VF_TARGET)) {
        flags |= VF_ORBIT;
    } else {
        flags &= ~VF_ORBIT;
    }
}

// A level view along world -z from where the eye stands; ends target and
// orbit, leaves the overview as it is.
void ViewFrame::ResetOrientation() {
    const Vector3 e = EyePosition();
    float* m = matrix.m;
    m[0] = m[5] = m[10] = 1.0f;
    m[1] = m[2] = m[4] = m[6] = m[8] = m[9] = 0.0f;
    m[12] = -e.x;
    m[13] = -e.y;
    m[14] = -e.z;
    flags &= ~(VF_ORBIT | VF_TARGET);
}

// The eye to the world origin. While orbiting it is re-aimed at the target
// (an orbit about the origin itself leaves the identity); otherwise the
// orientation is kept and the target forgotten.
void ViewFrame::ResetPosition() {
    if (flags & VF_ORBIT) {
        matrix.SetIdentity();
        Aim(target);
    } else {
        matrix.m[12] = matrix.m[13] = matrix.m[14] = 0.0f;
        flags &= ~VF_TARGET;
    }
}

// matrix = T * matrix, with T acting in eye coordinates. Both bottom rows are
// taken as (0, 0, 0, 1): row 3 of T and of the matrix is neither read nor
// written, so callers fill in only T's 3x3 and translation.
void ViewFrame::Compose(const Matrix4& t) {
    const Matrix4 old = matrix;
    const float* o = old.m;
    const float* tm = t.m;
    for (size_t c = 0; c < 4; ++c) {
        for (size_t r = 0; r < 3; ++r) {
            float v = tm[r] * o[4 * c] + tm[4 + r] * o[4 * c + 1] + tm[8 + r] * o[4 * c + 2];
            if (c == 3) v += tm[12 + r];
            matrix.m[4 * c + r] = v;
        }
    }
}
