// Box2D's contact filter for the physics world: its own category and mask test, then the bodies set
// to pass through each other (a shot and the body that fired it). Internal to platform/physics.
#pragma once

#include <box2d/box2d.h>

#include "platform/physics/BodyTable.h"
#include "platform/physics/ContactRecorder.h"
#include "platform/physics/GroundPlane.h"

namespace varn {

class IgnoreFilter final : public b2ContactFilter {
public:
    explicit IgnoreFilter(const BodyTable& table) : table(table) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Box2D's own rule, here rather than a call into the library for every candidate pair.
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) {
            if (fa.groupIndex < 0) return false;
        } else if (!FiltersMeet(fa, fb)) {
            return false;
        }
        const BodyRecord* ra = table.RecordOf(*a);
        const BodyRecord* rb = table.RecordOf(*b);
        return !(ra && rb && PassThrough(*ra, *rb));
    }

private:
    const BodyTable& table;
};

}  // namespace varn
