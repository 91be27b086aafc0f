// view_frame.h -- the movable viewpoint: world-to-eye matrix, remembered
// target and orbit mode, its motions, and its display (normal or overview).
#pragma once

#include "math/matrix4.h"
#include "math/vector3.h"

// Bits of ViewFrame::flags (2 is unused).
enum : int {
    VF_ORBIT = 1,     // rotations pivot about the target; moves keep facing it
    VF_OVERVIEW = 4,  // Apply draws the overview instead of loading the matrix
    VF_TARGET = 8,    // a target is remembered and lies straight ahead
};

class ViewFrame {
public:
    int flags;  // public: the window procedure toggles VF_OVERVIEW and tests VF_ORBIT
    Vector3 target;
    Matrix4 matrix;

    ViewFrame();

    // State and composition
    void Reset();
    Vector3 EyePosition() const;
    void SetPosition(const Vector3& p);
    void LookAt(const Vector3& q);
    void SetOrbit(int on);
    void ResetOrientation();
    void ResetPosition();
    void Compose(const Matrix4& t);

    // Motions (radians; world units)
    void Pitch(float a);
    void Roll(float a);
    void RotateAxis(const Vector3& axis, float a);
    void Yaw(float a);
    void Translate(const Vector3& v);
    void Walk(float d);
    void Strafe(float d);
    void Climb(float d);

    // Display; needs a current GL context with GL_MODELVIEW selected.
    void Apply();
    void DrawCameraModel();
    void DrawTargetMarker();

private:
    // LookAt without its orbit guard: orbiting motions re-aim through it.
    void Aim(const Vector3& q);
};
