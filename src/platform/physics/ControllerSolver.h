// Moves a disc across the ground against solid fixtures: in short sub-steps, each followed by pushing
// the disc out of what it touches, so that it slides along walls and never ends inside one.
// Internal to platform/physics.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <functional>
#include <vector>

namespace varn {

class ControllerSolver {
public:
    using Accept = std::function<bool(const b2Fixture&)>;  // which fixtures block the disc

    ControllerSolver(const b2World& world, Accept accept) : world(world), accept(std::move(accept)) {}

    // Where a disc of radius at start ends after trying to move by delta.
    b2Vec2 Move(b2Vec2 start, float radius, b2Vec2 delta);

    static constexpr float kSkin = 1e-3f;       // how far clear of a solid a push leaves the disc
    static constexpr float kTolerance = 1e-4f;  // a disc this little inside still counts as clear

private:
    struct Obstacle {
        const b2Shape* shape;
        int child;
        b2Transform xf;
    };

    void Gather(b2Vec2 from, b2Vec2 to, float radius);
    // Distance from p to the obstacle's surface (negative inside) and the normal pointing away from it.
    static float Separation(const Obstacle& o, b2Vec2 p, b2Vec2& normal);
    void PushOut(b2Vec2& p, float radius) const;
    bool Clear(b2Vec2 p, float radius) const;

    const b2World& world;
    Accept accept;
    std::vector<Obstacle> obstacles;
};

}  // namespace varn
