// A collider's outline on the ground plane: up to three convex pieces in its body's frame.
// Ground coordinates are world (x, z); the body frame is the object's, with its yaw taken out.
#pragma once

#include <array>

#include "platform/core/Math.h"

namespace varn {

// What is left of an object's world rotation once its yaw is taken out (for a sprite laid flat,
// the 90 degree turn about x), and its world scale.
struct GroundFrame {
    Quaternion rest;
    Vector3 scale = Vector3::One();
};

struct GroundPiece {
    bool circle = false;
    Vector2 centre;  // circles
    float radius = 0;
    std::array<Vector2, 8> points{};  // polygons: any order, convex hull taken
    int count = 0;
};

class GroundShape {
public:
    static constexpr float kMinWidth = 0.01f;  // thinner outlines are widened to this

    std::array<GroundPiece, 3> pieces{};
    int count = 0;
    float minHalfWidth = 0;  // half the thinnest width across the outline

    static GroundShape Box(const GroundFrame& frame, Vector3 centre, Vector3 size);
    static GroundShape Sphere(const GroundFrame& frame, Vector3 centre, float radius);
    // axis: 0 x, 1 y, 2 z; height is end to end, caps included.
    static GroundShape Capsule(const GroundFrame& frame, Vector3 centre, float radius, float height,
                               int axis);
    // A disc of radius scaled by the larger of the x and z scales.
    static GroundShape Disc(const GroundFrame& frame, Vector3 centre, float radius);

    // A local point of the object, in its body's ground frame.
    static Vector2 Project(const GroundFrame& frame, Vector3 local);
    bool Finite() const;

private:
    void AddCircle(Vector2 centre, float radius);
    void AddPolygon(const Vector2* points, int n);
};

}  // namespace varn
