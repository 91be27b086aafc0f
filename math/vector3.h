// vector3.h -- three-component float vectors: points and directions.
#pragma once

#include <cmath>

// Length threshold of Normalized and of the view frame's degenerate cases.
// It is 1.19e-7 as written (float bits 0x33FF8CF1), slightly smaller than
// the single-precision machine epsilon.
constexpr float VEC_EPSILON = 1.19e-7f;

// Exactly three consecutive floats, so a Vector3 can be handed to GL calls
// that take a pointer to three floats (glVertex3fv).
class Vector3 {
public:
    float x, y, z;

    Vector3() = default;  // not initialised
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // In place; returns this vector so calls can be chained.
    Vector3& Scale(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // In place; no guard against s == 0 (callers divide by a tested length).
    Vector3& Divide(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // In place; the result for a zero-length vector is not defined.
    Vector3& Normalize();
};

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 is three packed floats");

inline Vector3 Difference(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The right-handed product a x b.
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline float LengthSquared(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

inline float Length(const Vector3& v) { return std::sqrt(LengthSquared(v)); }

inline Vector3& Vector3::Normalize() { return Divide(Length(*this)); }

// v divided by its length when that is strictly above VEC_EPSILON; otherwise
// the small non-zero vector (VEC_EPSILON, VEC_EPSILON, VEC_EPSILON).
inline Vector3 Normalized(const Vector3& v) {
    const float length = Length(v);
    if (length > VEC_EPSILON) {
        return Vector3(v.x / length, v.y / length, v.z / length);
    }
    return Vector3(VEC_EPSILON, VEC_EPSILON, VEC_EPSILON);
}
