#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varn {

namespace {
constexpr float kEpsilon = 1e-5f;

// Upright and yaw-only turns are most of the game's: their zero angles skip the library calls, whose
// answers for them are exact (the zero itself, or 1 for a cosine), so results stay the same bits.
float WrapDegrees(float deg) {
    float r = deg > -360.0f && deg < 360.0f ? deg : std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
float Asin(float v) {
    return v == 0 ? v : std::asin(v);
}

float Atan2(float y, float x) {
    return y == 0 && x > 0 ? y : std::atan2(y, x);
}

// glm::angleAxis, with the sine and cosine of a zero half angle known.
glm::quat AxisTurn(float rad, const glm::vec3& axis) {
    const float half = rad * 0.5f;
    if (half == 0) return glm::quat(1.0f, axis * half);
    return glm::angleAxis(rad, axis);
}
}  // namespace

float Vector2::Length() const {
    return std::sqrt(x * x + y * y);
}

Vector2 Vector2::Normalized() const {
    const float len = Length();
    return len > kEpsilon ? *this / len : Vector2{};
}

float Vector3::Length() const {
    return std::sqrt(SqrLength());
}

Vector3 Vector3::Normalized() const {
    const float len = Length();
    return len > kEpsilon ? *this / len : Vector3{};
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return Vector3(glm::cross(a.Glm(), b.Glm()));
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = math::Clamp01(t);
    return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const Vector3 d = to - from;
    const float len = d.Length();
    if (len <= maxStep || len < kEpsilon) return to;
    return from + d / len * maxStep;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    const float denom = a.Length() * b.Length();
    if (denom < kEpsilon) return 0;
    return std::acos(math::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const glm::quat qx = AxisTurn(xDeg * kDeg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qy = AxisTurn(yDeg * kDeg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qz = AxisTurn(zDeg * kDeg2Rad, glm::vec3(0, 0, 1));
    return Quaternion(glm::normalize(qy * qx * qz));
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(Glm()));
    // m[col][row]
    const float sinX = math::Clamp(-m[2][1], -1.0f, 1.0f);
    float xr = Asin(sinX);
    float yr, zr;
    if (std::fabs(sinX) < 0.99999f) {
        yr = Atan2(m[2][0], m[2][2]);
        zr = Atan2(m[0][1], m[1][1]);
    } else {
        yr = Atan2(-m[0][2], m[0][0]);
        zr = 0;
    }
    return {WrapDegrees(xr * kRad2Deg), WrapDegrees(yr * kRad2Deg), WrapDegrees(zr * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n.SqrLength() == 0) return Identity();
    return Quaternion(glm::angleAxis(deg * kDeg2Rad, n.Glm()));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrLength() == 0) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrLength() == 0) {
        // Looking straight along `up`: any right will do, pick one that is stable.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), f).Normalized();
    }
    const Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m;
    m[0] = r.Glm();
    m[1] = u.Glm();
    m[2] = f.Glm();
    return Quaternion(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion(glm::normalize(glm::slerp(a.Glm(), b.Glm(), math::Clamp01(t))));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fabs(glm::dot(glm::normalize(a.Glm()), glm::normalize(b.Glm())));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
    const float angle = Angle(from, to);
    if (angle <= maxDeg || angle < kEpsilon) return to;
    return Slerp(from, to, maxDeg / angle);
}

Color Color::Lerp(Color a, Color b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {
float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float MoveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}
float Repeat(float t, float length) {
    return t - std::floor(t / length) * length;
}
double CycleTime(double t, float length) {
    const double y = length;
    if (!(t > 0 && y > 0 && t < y * 0x1p28)) return std::fmod(t, y);
    // y has a float's 24 significant bits, so k * y is exact for a k below 2^29; and t - k * y for
    // the true whole quotient k is representable, so the subtraction gives fmod's result exactly.
    // The quotient from the division is off by one at most, and the sign of the rest tells.
    const double k = static_cast<double>(static_cast<int64_t>(t / y));
    const double r = t - k * y;
    if (r < 0) return t - (k - 1) * y;
    if (r >= y) return t - (k + 1) * y;
    return r;
}
float DeltaAngle(float fromDeg, float toDeg) {
    float d = Repeat(toDeg - fromDeg, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace math

}  // namespace varn
