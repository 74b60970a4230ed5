// A streak behind a moving object: while emitting it drops a point wherever the object has moved
// at least minVertexDistance, and each point lives `time` seconds of game time. Width and colour
// run from start (at the object) to end (the oldest point). Headless: the renderer draws Vertices().
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/AnimatedComponent.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace varn {

class TrailRenderer : public AnimatedComponent {
public:
    // Ground: the ribbon lies on the ground, its width across its path (a shot's streak, drawn as
    // the lying bullet is); Camera: it faces the viewer, as wide on screen whichever way it runs.
    enum class Facing { Ground, Camera };

    struct Vertex {
        Vector3 position;  // world
        float age = 0;     // seconds
        float width = 0;   // world units
        Color color;
    };

    float time = 5;  // seconds a point lives
    float startWidth = 0.1f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    std::shared_ptr<const Sprite>
        sprite;  // stretched along the trail, its top at the object; none: a soft strip
    Facing facing = Facing::Ground;
    int sortingOrder = 0;  // sorted with the sprite renderers, at the object's place

    void Clear();
    size_t PointCount() const { return run.points.size(); }
    // The trail from the object (newest) to its oldest living point; the object's own position
    // leads while emitting.
    std::vector<Vertex> Vertices() const;
    // The same into out (cleared first), for a caller that reuses its storage every frame.
    void Vertices(std::vector<Vertex>& out) const;

    void Animate(float dt) override;
    void OnEnable() override;  // a pooled bullet comes back without the streak of its last flight
    void Describe(Fields& f) override;

private:
    struct Point {
        Vector3 position;
        double born = 0;  // on the trail's clock
    };
    Vertex Make(Vector3 position, float age) const;

    // Playback, which a copy does not take.
    struct Run {
        std::vector<Point> points;  // oldest first
        double clock = 0;           // game seconds this trail has advanced
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }
    };
    Run run;
};

}  // namespace varn
