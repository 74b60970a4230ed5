#include "platform/core/Math.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, ZeroVectorNormalisesToZero) {
    EXPECT_EQ(Vector3().Normalized(), Vector3());
    ExpectNear(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f));
}

TEST(MathTest, EulerRoundTripsInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {0, 270, 0}, {30, 45, 0}, {90, 0, 0}, {10, 200, 30}};
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::Euler(e).EulerAngles();
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f);
        EXPECT_GE(back.y, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
    EXPECT_NEAR(Quaternion::Euler(0, -90, 0).EulerAngles().y, 270.0f, 1e-3f);
}

TEST(MathTest, LookRotationTurnsForwardOntoDirection) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 0, 1}, {-2, 0, 0.5f}};
    for (const Vector3& d : dirs) {
        ExpectNear(Quaternion::LookRotation(d) * Vector3::Forward(), d.Normalized());
        ExpectNear(Quaternion::LookRotation(d) * Vector3::Up(), Vector3::Up());
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3()), Quaternion::Identity());
}

TEST(MathTest, YawTurnsForwardClockwiseSeenFromAbove) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
}

TEST(MathTest, SlerpAndRotateTowards) {
    const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).EulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::RotateTowards(a, b, 30).EulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 180), b);
}

TEST(MathTest, DeltaAngleTakesTheShortWay) {
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
}

}  // namespace
}  // namespace varn
