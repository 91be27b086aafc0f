// math_test.cpp -- Vector3, Matrix4, DegToRad and WrapAngle on given values.
#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "math/angles.h"
#include "math/matrix4.h"
#include "math/vector3.h"

namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(MathConstants, HaveTheirExactFloatBits) {
    EXPECT_EQ(Bits(VEC_EPSILON), 0x33FF8CF1u);
    EXPECT_EQ(Bits(DEG_TO_RAD), 0x3C8EFA35u);
}

// Normalized: the vector over its length, or the (e, e, e) fallback when the
// length is not strictly above VEC_EPSILON.
struct NormalizedCase {
    const char* name;
    Vector3 in;
    Vector3 out;
};
void PrintTo(const NormalizedCase& c, std::ostream* out) { *out << c.name; }

class NormalizedTable : public ::testing::TestWithParam<NormalizedCase> {};

TEST_P(NormalizedTable, GivesTheUnitVectorOrTheEpsilonFallback) {
    const NormalizedCase& c = GetParam();
    const Vector3 n = Normalized(c.in);
    // One division by a correctly rounded square root: within 2 ulp of the value.
    EXPECT_FLOAT_EQ(n.x, c.out.x);
    EXPECT_FLOAT_EQ(n.y, c.out.y);
    EXPECT_FLOAT_EQ(n.z, c.out.z);
}

INSTANTIATE_TEST_SUITE_P(
    Vector3, NormalizedTable,
    ::testing::Values(NormalizedCase{"Axis345", {3, 0, 4}, {0.6f, 0, 0.8f}},
                      NormalizedCase{"Zero", {0, 0, 0}, {VEC_EPSILON, VEC_EPSILON, VEC_EPSILON}},
                      // sqrt(e * e) is e exactly, so this length equals the threshold.
                      NormalizedCase{"LengthAtThreshold",
                                     {VEC_EPSILON, 0, 0},
                                     {VEC_EPSILON, VEC_EPSILON, VEC_EPSILON}},
                      NormalizedCase{"LengthJustAbove", {2 * VEC_EPSILON, 0, 0}, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Vector3, NormalizedOfZeroHoldsTheExactBitsOfTheThreshold) {
    const Vector3 n = Normalized(Vector3(0, 0, 0));
    EXPECT_EQ(Bits(n.x), 0x33FF8CF1u);
    EXPECT_EQ(Bits(n.y), 0x33FF8CF1u);
    EXPECT_EQ(Bits(n.z), 0x33FF8CF1u);
}

TEST(Vector3, CrossIsRightHanded) {
    struct {
        Vector3 a, b, product;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const Vector3 p = Cross(c.a, c.b);
        EXPECT_EQ(p.x, c.product.x);
        EXPECT_EQ(p.y, c.product.y);
        EXPECT_EQ(p.z, c.product.z);
    }
}

TEST(Angles, WrapAngleKeepsBothEndsOfTheTurn) {
    struct {
        float in, out;
    } cases[] = {
        {725, 5}, {360, 360}, {720, 360}, {-0.3f, 359.7f}, {-360, 0}, {0, 0},
    };
    for (const auto& c : cases) {
        // -0.3f + 360 rounds to the float nearest 359.7 (bits 0x43B3D99A), so
        // every row is exact.
        EXPECT_EQ(WrapAngle(c.in), c.out) << "WrapAngle(" << c.in << ")";
    }
}

TEST(Angles, DegToRadMultipliesByTheSinglePrecisionConstant) {
    EXPECT_EQ(DegToRad(180.0f), 3.1415927f);
    EXPECT_EQ(Bits(DegToRad(0.3f)), Bits(0.0052359877f));
    EXPECT_EQ(DegToRad(0.0f), 0.0f);
}

// A rigid transform: a rotation about a tilted axis, then a translation.
Matrix4 SomeRigidMatrix() {
    const Vector3 axis = Normalized(Vector3(1, 2, 3));
    const double angle = 0.7;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    Matrix4 m;
    m.SetIdentity();
    const double r[3][3] = {
        {t * x * x + c, t * x * y - s * z, t * x * z + s * y},
        {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
        {t * x * z - s * y, t * y * z + s * x, t * z * z + c},
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m.m[col * 4 + row] = float(r[row][col]);
    m.m[12] = 4.0f;
    m.m[13] = -2.5f;
    m.m[14] = -10.0f;
    return m;
}

TEST(Matrix4, InvertRigidOfATranslationNegatesIt) {
    Matrix4 m;
    m.SetIdentity();
    m.m[14] = -10.0f;
    m.InvertRigid();
    Matrix4 expected;
    expected.SetIdentity();
    expected.m[14] = 10.0f;
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m.m[k], expected.m[k]) << "element " << k;
}

TEST(Matrix4, InvertRigidTwiceGivesBackTheInput) {
    const Matrix4 original = SomeRigidMatrix();
    Matrix4 m = original;
    m.InvertRigid();
    m.InvertRigid();
    // Two rounds of three-term float sums on a translation of size 10:
    // a few ulp of 10, well under 1e-5.
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m.m[k], original.m[k], 1e-5f) << "element " << k;
}

TEST(Matrix4, InvertRigidTimesTheInputIsTheIdentity) {
    const Matrix4 a = SomeRigidMatrix();
    Matrix4 inverse = a;
    inverse.InvertRigid();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double(inverse.m[k * 4 + row]) * a.m[col * 4 + k];
            // The rotation is orthonormal only to float rounding; the
            // translation column multiplies that by about 10.
            EXPECT_NEAR(sum, row == col ? 1.0 : 0.0, 1e-5) << "row " << row << " col " << col;
        }
    }
}

TEST(Matrix4, InvertRigidRestoresTheBottomRow) {
    Matrix4 m = SomeRigidMatrix();
    m.m[3] = 1.0f;
    m.m[7] = 2.0f;
    m.m[11] = 3.0f;
    m.m[15] = 4.0f;
    m.InvertRigid();
    EXPECT_EQ(m.m[3], 0.0f);
    EXPECT_EQ(m.m[7], 0.0f);
    EXPECT_EQ(m.m[11], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

// Each axis setter writes its row of the 3x3 and nothing else; the getter of
// the same axis reads it back.
struct AxisCase {
    const char* name;
    void (Matrix4::*set)(const Vector3&);
    Vector3 (Matrix4::*get)() const;
    int elements[3];
};
void PrintTo(const AxisCase& c, std::ostream* out) { *out << c.name; }

class AxisTable : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisTable, SetterTouchesOnlyItsRow) {
    const AxisCase& c = GetParam();
    Matrix4 m;
    for (int k = 0; k < 16; ++k) m.m[k] = 100.0f + k;
    (m.*c.set)(Vector3(-1, -2, -3));
    for (int k = 0; k < 16; ++k) {
        float expected = 100.0f + k;
        for (int i = 0; i < 3; ++i)
            if (c.elements[i] == k) expected = -1.0f - i;
        EXPECT_EQ(m.m[k], expected) << "element " << k;
    }
    const Vector3 v = (m.*c.get)();
    EXPECT_EQ(v.x, -1.0f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, -3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix4, AxisTable,
    ::testing::Values(AxisCase{"X", &Matrix4::SetXAxis, &Matrix4::XAxis, {0, 4, 8}},
                      AxisCase{"Y", &Matrix4::SetYAxis, &Matrix4::YAxis, {1, 5, 9}},
                      AxisCase{"Z", &Matrix4::SetZAxis, &Matrix4::ZAxis, {2, 6, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
