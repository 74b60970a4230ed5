// Fast triggers between steps. Box2D's continuous collision skips sensors, so a body that moved
// further in a step than its narrowest half width is swept along its path with a ray: each trigger
// pair met on the way counts as touched, in path order, after Box2D's own contacts were found.
// Internal to platform/physics.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/BodyTable.h"
#include "platform/physics/ContactRecorder.h"

namespace varn {

class SweepQueue {
public:
    void Add(uint32_t record, b2Vec2 from, b2Vec2 to) { sweeps.push_back({record, from, to}); }
    // Runs the sweeps queued since the last run and empties the queue.
    void Run(const b2World& world, const BodyTable& table, ContactRecorder& recorder);

private:
    struct Sweep {
        uint32_t record;
        b2Vec2 from;
        b2Vec2 to;
    };
    struct Hit {
        const b2Fixture* fixture;
        float fraction;
    };

    std::vector<Sweep> sweeps;
    std::vector<Hit> hits;
};

}  // namespace varn
