// Vectors, quaternions and colours for the game: small value types on GLM.
// Angles are in degrees at this surface; the world is y-up, the ground is the x-z plane.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace varn {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const Vector2&) const = default;
    float Length() const;
    Vector2 Normalized() const;  // a zero vector stays zero
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit Vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
    glm::vec3 Glm() const { return {x, y, z}; }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3&) const = default;

    float Length() const;
    float SqrLength() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;  // a zero (or nearly zero) vector stays zero

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b);
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to 0..1
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep);
    static float Angle(Vector3 a, Vector3 b);  // degrees, 0..180

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Quaternion {
    float w = 1, x = 0, y = 0, z = 0;
    constexpr Quaternion() = default;
    constexpr Quaternion(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
    explicit Quaternion(const glm::quat& q) : w(q.w), x(q.x), y(q.y), z(q.z) {}
    glm::quat Glm() const { return glm::quat(w, x, y, z); }

    // Inline: the transforms compose these for every body on every step.
    Quaternion operator*(const Quaternion& o) const { return Quaternion(Glm() * o.Glm()); }
    Vector3 operator*(Vector3 v) const { return Vector3(Glm() * v.Glm()); }  // rotates a direction
    bool operator==(const Quaternion&) const = default;

    Quaternion Inverse() const { return Quaternion(glm::inverse(Glm())); }
    // Euler angles in degrees, each in 0..360, applied z then x then y (yaw last).
    Vector3 EulerAngles() const;

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
    // A zero forward gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg);
    static float Angle(const Quaternion& a, const Quaternion& b);  // degrees
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(Color a, Color b, float t);
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float MoveTowards(float from, float to, float maxStep);
float DeltaAngle(float fromDeg, float toDeg);  // shortest signed difference, -180..180
float Repeat(float t, float length);
// std::fmod(t, length), the same bits, without fmod's long division for a positive t of fewer than
// 2^28 lengths: a clip's time within its cycle.
double CycleTime(double t, float length);
bool Approximately(float a, float b);
}  // namespace math

}  // namespace varn
