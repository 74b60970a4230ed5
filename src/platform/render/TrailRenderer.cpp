/*
 * Keeps a list of timed points behind a moving object and turns it into vertices for drawing.
 * Animate advances the trail's clock, drops expired points from the front and adds new ones at the
 * back. Vertices reads the list backwards, so its output runs from newest to oldest, and Make
 * gives each vertex its width and colour by age.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<TrailRenderer>("TrailRenderer");
const EnumName kFacingNames[] = {{"Ground", 0}, {"Camera", 1}};
}  // namespace

void TrailRenderer::Describe(Fields& f) {
    f.Field("time", time);
    f.Field("startWidth", startWidth);
    f.Field("endWidth", endWidth);
    f.Field("startColor", startColor);
    f.Field("endColor", endColor);
    f.Field("minVertexDistance", minVertexDistance);
    f.Field("emitting", emitting);
    f.Field("sprite", sprite);
    f.Field("facing", facing, kFacingNames);
    f.Field("sortingOrder", sortingOrder);
    f.Method("Clear", [this] { Clear(); });
}

void TrailRenderer::Clear() {
    // The clock runs on; only differences from it matter.
    run.points.clear();
}

void TrailRenderer::OnEnable() {
    Clear();
}

void TrailRenderer::Animate(float dt) {
    if (dt <= 0) return;
    run.clock += dt;
    const double now = run.clock;
    const double life = time;
    // Points are born in order, so the ones that died are the oldest few.
    const auto alive = std::find_if(run.points.begin(), run.points.end(),
                                    [&](const Point& p) { return now - p.born < life; });
    // If no point is alive, the search ends at end() and this empties the list.
    run.points.erase(run.points.begin(), alive);
    // Comes after the expiry, so a trail that stops emitting still fades away.
    if (!emitting || time <= 0) return;
    const Vector3 here = GetTransform()->Position();
    if (run.points.empty() || Vector3::Distance(run.points.back().position, here) >= minVertexDistance) {
        run.points.push_back({here, now});
    }
}

TrailRenderer::Vertex TrailRenderer::Make(Vector3 position, float age) const {
    // With a time of 5 and widths from 0.1 to 0, an age of 2.5 gives 0.05. A time of 0 gives the
    // end values.
    const float t = time > 0 ? math::Clamp01(age / time) : 1;
    return {position, age, math::Lerp(startWidth, endWidth, t), Color::Lerp(startColor, endColor, t)};
}

std::vector<TrailRenderer::Vertex> TrailRenderer::Vertices() const {
    std::vector<Vertex> out;
    Vertices(out);
    return out;
}

void TrailRenderer::Vertices(std::vector<Vertex>& out) const {
    out.clear();
    out.reserve(run.points.size() + 1);
    if (emitting && GetTransform()) {
        const Vector3 here = GetTransform()->Position();
        // Leaves out the object's own position when a point was just dropped there, which would
        // make a segment of no length.
        if (run.points.empty() || Vector3::Distance(run.points.back().position, here) > 1e-5f)
            out.push_back(Make(here, 0));
    }
    for (auto it = run.points.rbegin(); it != run.points.rend(); ++it) {
        // Subtracted as doubles and only then narrowed, so ages stay exact on a long-running
        // clock.
        out.push_back(Make(it->position, static_cast<float>(run.clock - it->born)));
    }
}

}  // namespace varn
