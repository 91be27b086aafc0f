// matrix4.h -- 4x4 float matrices in the column-major order glLoadMatrixf takes.
//
// Element k lies in row k % 4 and column k / 4; points are column vectors and
// a matrix maps p to M * p. The system builds only rigid transforms: a
// rotation in the upper 3x3, a translation in m[12..14], bottom row (0, 0, 0, 1).
// For a world-to-eye matrix the rows of the 3x3 are the eye's x (right),
// y (up) and z (backward) axes in world coordinates.
#pragma once

#include "math/vector3.h"

class Matrix4 {
public:
    float m[16];

    Matrix4() = default;  // not initialised; SetIdentity gives defined content

    void SetIdentity() {
        for (float& e : m) e = 0.0f;
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    }

    // In place: [R | t] becomes [R^T | -R^T t], bottom row (0, 0, 0, 1).
    // Exact only when R is orthonormal, which is not tested.
    void InvertRigid() {
        Matrix4 n;
        n.m[0] = m[0];
        n.m[1] = m[4];
        n.m[2] = m[8];
        n.m[4] = m[1];
        n.m[5] = m[5];
        n.m[6] = m[9];
        n.m[8] = m[2];
        n.m[9] = m[6];
        n.m[10] = m[10];
        const Vector3 t = InverseTranslation();
        n.m[12] = t.x;
        n.m[13] = t.y;
        n.m[14] = t.z;
        n.m[3] = n.m[7] = n.m[11] = 0.0f;
        n.m[15] = 1.0f;
        *this = n;
    }

    // -R^T t, the translation of the inverse: for a world-to-eye matrix, the
    // eye's position in world coordinates.
    Vector3 InverseTranslation() const {
        return Vector3(-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]),
                       -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
                       -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]));
    }

    // Rows 0, 1 and 2 of the 3x3.
    Vector3 XAxis() const { return Vector3(m[0], m[4], m[8]); }
    Vector3 YAxis() const { return Vector3(m[1], m[5], m[9]); }
    Vector3 ZAxis() const { return Vector3(m[2], m[6], m[10]); }

    // Each writes one row of the 3x3 and nothing else.
    void SetXAxis(const Vector3& v) {
        m[0] = v.x;
        m[4] = v.y;
        m[8] = v.z;
    }
    void SetYAxis(const Vector3& v) {
        m[1] = v.x;
        m[5] = v.y;
        m[9] = v.z;
    }
    void SetZAxis(const Vector3& v) {
        m[2] = v.x;
        m[6] = v.y;
        m[10] = v.z;
    }
};

static_assert(sizeof(Matrix4) == 16 * sizeof(float), "Matrix4 is sixteen packed floats");
