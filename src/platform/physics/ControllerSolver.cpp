/*
 * Works out where a disc ends up among solid fixtures. Gather collects what lies around the whole
 * way, Move keeps the blocking fixtures as obstacles, and Slide walks the way against that list
 * alone, advancing, pushing out and testing at each sub-step. Obstacles hold raw shape pointers,
 * so the list is good only within one Move.
 */
#include "platform/physics/ControllerSolver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace varn {

namespace {
constexpr int kMaxSubSteps = 256;
constexpr int kPushPasses = 8;
constexpr float kGatherMargin = 0.1f;

class Gatherer final : public b2QueryCallback {
public:
    explicit Gatherer(std::vector<const b2Fixture*>& out) : found(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }

private:
    std::vector<const b2Fixture*>& found;
};
}  // namespace

void ControllerSolver::Gather(b2Vec2 from, b2Vec2 to, float radius) {
    const float pad = radius + kGatherMargin;
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(from.x, to.x) - pad, std::min(from.y, to.y) - pad);
    box.upperBound = b2Vec2(std::max(from.x, to.x) + pad, std::max(from.y, to.y) + pad);
    found.clear();
    Gatherer gatherer(found);
    world.QueryAABB(&gatherer, box);
}

void ControllerSolver::AddObstacle(const b2Fixture& f) {
    const b2Shape* shape = f.GetShape();
    for (int i = 0; i < shape->GetChildCount(); ++i)
        obstacles.push_back({shape, i, f.GetBody()->GetTransform()});
}

float ControllerSolver::Separation(const Obstacle& o, b2Vec2 p, b2Vec2& normal) {
    b2DistanceInput in;
    in.proxyA.Set(&p, 1, 0.0f);
    in.proxyB.Set(o.shape, o.child);
    in.transformA.SetIdentity();
    in.transformB = o.xf;
    // Radii are left out so that the normal comes from the core shape; the skin is taken off
    // afterwards. A circle of radius 1 whose centre is 3 away gives 3 - 1 = 2.
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    const float skin = in.proxyB.m_radius;
    if (out.distance > 1e-6f) {
        normal = p - out.pointB;
        normal.Normalize();
        return out.distance - skin;
    }
    // The centre is inside the core: leave by the nearest face.
    if (o.shape->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(o.shape);
        const b2Vec2 local = b2MulT(o.xf, p);
        // Inside, s is the negative depth below each face's line, so the largest marks the nearest
        // face: -0.2 beats -0.8.
        float best = -FLT_MAX;
        b2Vec2 bestNormal(1, 0);
        for (int i = 0; i < poly->m_count; ++i) {
            const float s = b2Dot(poly->m_normals[i], local - poly->m_vertices[i]);
            if (s > best) {
                best = s;
                bestNormal = poly->m_normals[i];
            }
        }
        normal = b2Mul(o.xf.q, bestNormal);
        return best - skin;
    }
    normal = b2Vec2(1, 0);
    return -skin;
}

// A push out of one obstacle can lead into another, hence the passes; after the last one p may
// still overlap, which is why Slide asks Clear.
void ControllerSolver::PushOut(b2Vec2& p, float radius) const {
    for (int pass = 0; pass < kPushPasses; ++pass) {
        bool pushed = false;
        for (const Obstacle& o : obstacles) {
            b2Vec2 n;
            const float depth = radius - Separation(o, p, n);
            if (depth > kTolerance) {
                // With radius 0.5 and separation 0.3 the depth is 0.2, and the push of 0.201
                // leaves a gap of 0.001.
                p += (depth + kSkin) * n;
                pushed = true;
            }
        }
        if (!pushed) return;
    }
}

bool ControllerSolver::Clear(b2Vec2 p, float radius) const {
    for (const Obstacle& o : obstacles) {
        b2Vec2 n;
        if (radius - Separation(o, p, n) > kTolerance) return false;
    }
    return true;
}

b2Vec2 ControllerSolver::Slide(b2Vec2 start, float radius, b2Vec2 delta) {
    b2Vec2 p = start;
    PushOut(p, radius);
    // One that starts wedged may move anywhere that gets it out; otherwise every sub-step must end clear.
    const bool startClear = Clear(p, radius);
    if (!startClear) p = start;
    const float length = delta.Length();
    // Radius 0.5 and length 1 give sub-steps of 0.125, so 8 of them. The floor keeps a zero radius
    // from dividing by zero, and a zero delta still gets one sub-step. Past kMaxSubSteps they grow
    // longer instead.
    const float stepLength = std::max(radius * 0.25f, 1e-3f);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, kMaxSubSteps);
    const b2Vec2 step = (1.0f / static_cast<float>(steps)) * delta;
    for (int i = 0; i < steps; ++i) {
        b2Vec2 next = p + step;
        PushOut(next, radius);
        // p keeps the last clear place, and the rest of delta is dropped.
        if (startClear && !Clear(next, radius)) break;
        p = next;
    }
    return p;
}

}  // namespace varn
