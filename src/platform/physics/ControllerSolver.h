// Moves a disc across the ground against solid fixtures: in short sub-steps, each followed by pushing
// the disc out of what it touches, so that it slides along walls and never ends inside one.
// Internal to platform/physics.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <vector>

namespace varn {

// Kept by the physics world for every move, so that its lists keep their room.
class ControllerSolver {
public:
    explicit ControllerSolver(const b2World& world) : world(world) {}

    // Where a disc of radius at start ends after trying to move by delta; blocks(fixture) tells which
    // fixtures stop it.
    template <class Blocks>
    b2Vec2 Move(b2Vec2 start, float radius, b2Vec2 delta, const Blocks& blocks) {
        Gather(start, start + delta, radius);
        obstacles.clear();
        for (const b2Fixture* f : found) {
            if (blocks(*f)) AddObstacle(*f);
        }
        return Slide(start, radius, delta);
    }

    static constexpr float kSkin = 1e-3f;       // how far clear of a solid a push leaves the disc
    static constexpr float kTolerance = 1e-4f;  // a disc this little inside still counts as clear

private:
    struct Obstacle {
        const b2Shape* shape;
        int child;
        b2Transform xf;
    };

    // The fixtures near the way, into found.
    void Gather(b2Vec2 from, b2Vec2 to, float radius);
    void AddObstacle(const b2Fixture& f);
    b2Vec2 Slide(b2Vec2 start, float radius, b2Vec2 delta);
    // Distance from p to the obstacle's surface (negative inside) and the normal pointing away from it.
    static float Separation(const Obstacle& o, b2Vec2 p, b2Vec2& normal);
    void PushOut(b2Vec2& p, float radius) const;
    bool Clear(b2Vec2 p, float radius) const;

    const b2World& world;
    std::vector<const b2Fixture*> found;
    std::vector<Obstacle> obstacles;
};

}  // namespace varn
