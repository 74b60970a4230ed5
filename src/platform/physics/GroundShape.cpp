/*
 * Turns a box, sphere, capsule or disc, with its scale and tilt, into the flat outline a body
 * needs on the ground plane. Local points pass through Project, which scales, tilts and drops the
 * height, and the results are stored as circles and convex polygons. Yaw and world position are
 * left out here, because the body itself carries them. A thickness under kMinWidth is raised to
 * it, and the builders record minHalfWidth next to the pieces.
 */
#include "platform/physics/GroundShape.h"

#include <algorithm>
#include <cmath>

namespace varn {

namespace {
Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
float Abs(float v) {
    return std::fabs(v);
}
Vector3 Scaled(Vector3 v, Vector3 s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}
float Component(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
Vector3 Axis(int axis) {
    return axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// Scale goes first, in the object's own axes, and the tilt after it; the other order would stretch
// along the wrong axes once an object is tilted.
Vector2 GroundShape::Project(const GroundFrame& frame, Vector3 local) {
    return Flat(frame.rest * Scaled(local, frame.scale));
}

// A NaN radius passes through std::max unchanged, since the comparison fails, so Finite can still
// report it.
void GroundShape::AddCircle(Vector2 centre, float radius) {
    GroundPiece& p = pieces[count++];
    p.circle = true;
    p.centre = centre;
    p.radius = std::max(radius, kMinWidth * 0.5f);
}

// n must be at most 8, the room in a piece.
void GroundShape::AddPolygon(const Vector2* points, int n) {
    GroundPiece& p = pieces[count++];
    p.circle = false;
    p.count = n;
    std::copy(points, points + n, p.points.begin());
}

GroundShape GroundShape::Box(const GroundFrame& frame, Vector3 centre, Vector3 size) {
    GroundShape out;
    const Vector2 c = Project(frame, centre);
    // The ground outline of a box is the sum of its three projected half-axes.
    const Vector2 axes[3] = {Project(frame, {Abs(size.x) * 0.5f, 0, 0}),
                             Project(frame, {0, Abs(size.y) * 0.5f, 0}),
                             Project(frame, {0, 0, Abs(size.z) * 0.5f})};
    int longest = 0;
    for (int i = 1; i < 3; ++i) {
        if (axes[i].Length() > axes[longest].Length()) longest = i;
    }
    const float length = axes[longest].Length();
    Vector2 u = length > 1e-6f ? axes[longest] / length : Vector2(1, 0);
    const Vector2 n(-u.y, u.x);
    float halfWidth = 0, halfLength = 0;
    // Half the extent along a direction is the sum of the half-axes' projections on it. An
    // untilted box of size (2, 4, 6) at scale 1 has half-axes (1, 0), (0, 0) and (0, 3), so u is
    // (0, 1), halfLength 3 and halfWidth 1.
    for (const Vector2& a : axes) {
        halfWidth += Abs(Dot(a, n));
        halfLength += Abs(Dot(a, u));
    }
    if (halfWidth * 2 < kMinWidth || halfLength * 2 < kMinWidth) {
        // Seen edge-on: a thin strip along its longest side.
        const float hl = std::max(halfLength, kMinWidth * 0.5f);
        const float hw = std::max(halfWidth, kMinWidth * 0.5f);
        const Vector2 pts[4] = {c + u * hl + n * hw, c - u * hl + n * hw, c - u * hl - n * hw,
                                c + u * hl - n * hw};
        out.AddPolygon(pts, 4);
        out.minHalfWidth = std::min(hl, hw);
        return out;
    }
    Vector2 pts[8];
    int k = 0;
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sy = -1; sy <= 1; sy += 2) {
            for (int sz = -1; sz <= 1; sz += 2) {
                // Some of the eight corners can coincide or fall inside the outline; the hull
                // taken later drops them.
                pts[k++] = c + axes[0] * static_cast<float>(sx) + axes[1] * static_cast<float>(sy) +
                           axes[2] * static_cast<float>(sz);
            }
        }
    }
    out.AddPolygon(pts, 8);
    out.minHalfWidth = std::min(halfWidth, halfLength);
    return out;
}

GroundShape GroundShape::Sphere(const GroundFrame& frame, Vector3 centre, float radius) {
    GroundShape out;
    const Vector3 s = frame.scale;
    const float r = Abs(radius) * std::max({Abs(s.x), Abs(s.y), Abs(s.z)});
    out.AddCircle(Project(frame, centre), r);
    out.minHalfWidth = out.pieces[0].radius;
    return out;
}

GroundShape GroundShape::Disc(const GroundFrame& frame, Vector3 centre, float radius) {
    GroundShape out;
    const float r = Abs(radius) * std::max(Abs(frame.scale.x), Abs(frame.scale.z));
    out.AddCircle(Project(frame, centre), r);
    out.minHalfWidth = out.pieces[0].radius;
    return out;
}

GroundShape GroundShape::Capsule(const GroundFrame& frame, Vector3 centre, float radius, float height,
                                 int axis) {
    axis = std::clamp(axis, 0, 2);
    const Vector3 s = frame.scale;
    const float axisScale = Abs(Component(s, axis));
    const float radiusScale = std::max(Abs(Component(s, (axis + 1) % 3)), Abs(Component(s, (axis + 2) % 3)));
    const float r = std::max(Abs(radius) * radiusScale, kMinWidth * 0.5f);
    // Height includes the caps: radius 0.5 and height 2 at scale 1 leave a half segment of 0.5. A
    // height below the diameter gives 0 and the capsule becomes a circle.
    const float halfSegment = std::max(Abs(height) * axisScale * 0.5f - r, 0.0f);
    // The ground outline of a capsule is its projected core segment widened by its radius.
    const Vector2 c = Project(frame, centre);
    const Vector2 half = Flat(frame.rest * Axis(axis)) * halfSegment;
    GroundShape out;
    out.minHalfWidth = r;
    // A capsule standing upright projects its segment to almost nothing, and one circle is enough.
    if (half.Length() < kMinWidth * 0.5f) {
        out.AddCircle(c, r);
        return out;
    }
    const Vector2 u = half.Normalized();
    const Vector2 n(-u.y * r, u.x * r);
    const Vector2 a = c + half, b = c - half;
    const Vector2 pts[4] = {a + n, b + n, b - n, a - n};
    out.AddPolygon(pts, 4);
    out.AddCircle(a, r);
    out.AddCircle(b, r);
    return out;
}

bool GroundShape::Finite() const {
    for (int i = 0; i < count; ++i) {
        const GroundPiece& p = pieces[i];
        // Qualified, because inside the class the member Finite hides the free function.
        if (p.circle && (!varn::Finite(p.centre) || !std::isfinite(p.radius))) return false;
        for (int k = 0; k < (p.circle ? 0 : p.count); ++k) {
            if (!varn::Finite(p.points[k])) return false;
        }
    }
    return true;
}

}  // namespace varn
