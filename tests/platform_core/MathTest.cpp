/*
 * Checks the vector, rotation and angle helpers and the wrapping of clip times. Geometry is
 * compared within a tolerance, because rounding differs between routes to the same value.
 * CycleTime is held to a stricter rule and must match std::fmod bit for bit.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace varn {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, ZeroVectorNormalisesToZero) {
    // A zero length must not be divided by: NaN would fail this comparison. The next vector has
    // length 5, giving 3/5 and 4/5.
    EXPECT_EQ(Vector3().Normalized(), Vector3());
    ExpectNear(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f));
}

TEST(MathTest, EulerRoundTripsInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {0, 270, 0}, {30, 45, 0}, {90, 0, 0}, {10, 200, 30}};
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::Euler(e).EulerAngles();
        // Compares the rotations and not the angles, since different Euler triples can describe
        // one rotation, as they do at a pitch of 90.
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
        // The directions all have y = 0, so turning towards them must leave up unchanged.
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
    // The limit of 180 exceeds the 90 degrees between them, so the turn ends on b itself and does
    // not overshoot.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 180), b);
}

TEST(MathTest, DeltaAngleTakesTheShortWay) {
    // The plain difference is 10 - 350 = -340, and adding a full turn gives 20.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
}

// Comparing bytes tells 0.0 from -0.0 and lets a NaN match an identical NaN. The == operator does
// neither.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Clip times as the animator builds them: sums of frame steps, whole cycles exactly, just either side
// of a cycle's end, far into a long loop, and the cases left to fmod itself.
TEST(MathTest, CycleTimeIsFmodToTheBit) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(20);
    std::uniform_real_distribution<float> lengths(0.01f, 5.0f);
    std::uniform_real_distribution<double> steps(0.0, 0.05);
    for (int run = 0; run < 200; ++run) {
        const float length = lengths(random);
        double t = 0;
        for (int i = 0; i < 2000; ++i) {
            t += steps(random) * (1 + run % 7);
            const double y = length;
            const double cases[] = {t, std::floor(t / y) * y, std::nextafter(std::floor(t / y) * y, 0.0),
                                    std::nextafter(std::floor(t / y) * y, 1e300), t * 1e5};
            for (double c : cases) {
                ASSERT_TRUE(SameBits(math::CycleTime(c, length), std::fmod(c, y)))
                    << c << " in cycles of " << length;
            }
        }
    }
    const double inf = INFINITY;
    const double odd[][2] = {{0.0, 1.0}, {-0.0, 1.0},      {-1.5, 1.0},       {2.5, 0.0},   {2.5, -1.0},
                             {inf, 1.0}, {NAN, 1.0},       {1e12, 0.1},       {3.0, 1e-45}, {0.7, 0.1},
                             {1.0, 0.5}, {268435455.0, 1}, {268435456.0, 1.0}};
    for (const auto& c : odd) {
        const float length = static_cast<float>(c[1]);
        // The length is narrowed to float first and both sides use that value: 0.1f widened to
        // double is not the double 0.1.
        const double r = math::CycleTime(c[0], length);
        EXPECT_TRUE(SameBits(r, std::fmod(c[0], static_cast<double>(length))))
            << c[0] << " in cycles of " << c[1];
    }
}

}  // namespace
}  // namespace varn
