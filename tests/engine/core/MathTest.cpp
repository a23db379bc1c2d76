/*
 * Checks the engine's vector, rotation, curve and matrix maths against values worked out by hand.
 * Comparing two vectors allows a small tolerance, which the first test pins down and the later
 * ones rely on when they compare rotated or transformed points.
 */
#include <gtest/gtest.h>

#include "engine/math/Curve.h"
#include "engine/math/Mat4.h"

using namespace engine;

TEST(MathTest, EqualityToleranceAndNormalisation) {
    EXPECT_EQ(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f));
    EXPECT_NE(Vec3(1, 2, 3), Vec3(1, 2, 3.001f));
    // A vector this short has no dependable direction, so it normalises to zero instead of being
    // blown up to length 1.
    EXPECT_EQ(Vec3(0.000001f, 0, 0).Normalized(), Vec3(0, 0, 0));
    EXPECT_EQ(Vec3(0, 3, 4).Normalized(), Vec3(0, 0.6f, 0.8f));
    EXPECT_EQ(Color(1, 0, 0, 1), Color(1, 0, 0, 1));
}

TEST(MathTest, EulerAppliesZThenXThenYAndReadsBackIn0To360) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first then x: (1,0,0) -> z90 -> (0,1,0) -> x90 -> (0,0,1)
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Vec3 r = Quat::Euler(c.euler) * c.in;
        EXPECT_EQ(r, c.out) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // The x angles stay within 90 degrees of 0, because beyond that another triple describes the
    // same rotation: (120, 0, 0) equals (60, 180, 180), and the triple read back could differ.
    const Vec3 readBack[] = {{10, 20, 30}, {350, 270, 5}, {0, 359, 0}, {45, 180, 300}};
    for (Vec3 e : readBack) {
        Vec3 got = Quat::Euler(e).EulerAngles();
        EXPECT_NEAR(got.x, e.x, 1e-3);
        EXPECT_NEAR(got.y, e.y, 1e-3);
        EXPECT_NEAR(got.z, e.z, 1e-3);
    }
    Vec3 neg = Quat::Euler(-10, 0, 0).EulerAngles();
    EXPECT_NEAR(neg.x, 350, 1e-3);
}

TEST(MathTest, DefaultCurveIsEaseInOutHoldingEnds) {
    Curve c;
    // The expected curve is 3t² - 2t³; at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    for (float t : {0.f, 0.25f, 0.5f, 0.9f, 1.f})
        EXPECT_NEAR(c.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-5);
    EXPECT_EQ(c.Evaluate(-1.f), 0.f);
    EXPECT_EQ(c.Evaluate(2.f), 1.f);
}

TEST(MathTest, MatrixInverseAndTransformPoint) {
    // Rotation together with a different scale on each axis makes the inverse undo the steps in
    // the right order.
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    Vec3 p{0.5f, -1, 2};
    EXPECT_EQ(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}
