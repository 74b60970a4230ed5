/*
 * Casts one ray per queued path, gathers the fixtures that may meet the moving body, sorts them by
 * distance and records a pair for each collider involved.
 */
#include "platform/physics/SweepQueue.h"

#include <algorithm>

#include "platform/physics/GroundPlane.h"

namespace varn {

namespace {
template <class Hit, class Accept>
class Collect final : public b2RayCastCallback {
public:
    Collect(Accept accept, std::vector<Hit>& out) : accept(accept), hits(out) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (accept(*fixture)) hits.push_back({fixture, fraction});
        return 1;  // every hit along the path, not only the nearest
    }

private:
    Accept accept;
    std::vector<Hit>& hits;
};
}  // namespace

void SweepQueue::Run(const b2World& world, const BodyTable& table, ContactRecorder& recorder) {
    for (const Sweep& sweep : sweeps) {
        const BodyRecord& r = table.Record(sweep.record);
        // The record may have gone out of use since its path was queued.
        if (!r.live) continue;
        hits.clear();
        const b2Filter filter = table.FilterFor(r.layer);
        // The ray cast applies no filter itself, so layers, ignored pairs and the body's own
        // fixtures are ruled out here.
        const auto accept = [&](const b2Fixture& f) {
            const BodyRecord* other = table.RecordOf(f);
            return f.GetBody() != r.body && FiltersMeet(filter, f.GetFilterData()) && other &&
                   !PassThrough(r, *other);
        };
        Collect<Hit, decltype(accept)> callback(accept, hits);
        world.RayCast(&callback, sweep.from, sweep.to);
        // Box2D reports ray hits in no set order: hits at 0.7 and 0.2 are recorded as 0.2, then
        // 0.7.
        std::stable_sort(hits.begin(), hits.end(),
                         [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
        for (const Hit& hit : hits) {
            const uintptr_t other = HandleOf(*hit.fixture);
            for (uint32_t i : r.colliders) {
                const ColliderSlot& s = table.Slot(i);
                // One side must be a trigger: a solid collider is paired with sensors only, a
                // trigger with either.
                if (s.fixtures.empty() || (!s.trigger && !hit.fixture->IsSensor())) continue;
                recorder.Touched(ColliderPair::Of(PhysicsHandle(i, s.generation).Packed(), other));
            }
        }
    }
    sweeps.clear();
}

}  // namespace varn
