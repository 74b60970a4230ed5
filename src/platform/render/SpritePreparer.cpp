/*
 * Walks a tree of objects and asks the sprite cache for the pictures their components can show, at
 * pixel sizes worked out from world size and pixels per unit. PrepareTree recurses through the
 * transforms, PrepareObject sorts components by type, and PrepareFrames goes through an animator's
 * layers, states and frames. Each path ends in Prepare, which turns world lengths into pixels,
 * calls the cache and counts the request. The cache and the resources are held by reference, so
 * both must outlive the preparer.
 */
#include "platform/render/SpritePreparer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace varn {

namespace {

constexpr int kMaxEffectPixels = 512;

// The renderer an animator's frames are shown by: its object's, or the one under or beside it
// (a model whose frames go onto the body picture lying under it).
const SpriteRenderer* FrameRenderer(const GameObject& object) {
    if (const auto* r = object.GetComponentInChildren<SpriteRenderer>(true)) return r;
    const Transform* parent = object.transform.Parent();
    // An object without a parent gives null here, which PrepareFrames takes as unit scale and no
    // shadow.
    return parent ? parent->gameObject->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
}

}  // namespace

int SpritePreparer::DrawnPixels(float worldLength, float pixelsPerUnit) {
    // A mirrored object has a negative scale, hence the absolute value. At 100 pixels per unit,
    // -1.5 units give 150 pixels, and 0.001 units give 1, as no edge may be 0.
    return std::max(1, int(std::ceil(std::fabs(worldLength) * pixelsPerUnit)));
}

int SpritePreparer::EffectPixels(float worldLength, float pixelsPerUnit) {
    // Each edge is capped on its own: 8 by 4 units at 100 pixels per unit become 512 by 400.
    return std::min(DrawnPixels(worldLength, pixelsPerUnit), kMaxEffectPixels);
}

void SpritePreparer::PrepareTree(const GameObject& root) {
    PrepareObject(root);
    for (const Transform* child : root.transform.Children()) PrepareTree(*child->gameObject);
}

void SpritePreparer::PrepareObject(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get()); s && s->sprite) {
            const Vector3 scale = object.transform.LossyScale();
            const Vector2 size = s->sprite->Size();
            Prepare(*s->sprite, size.x * scale.x, size.y * scale.y, s->shadow, false);
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get()); ps && ps->sprite) {
            const Vector2 size = ps->sprite->Size();
            // Height per unit of width; a picture without width counts as square rather than
            // dividing by zero.
            const float aspect = size.x > 0 ? size.y / size.x : 1;
            // The longer start edge times the larger life factor: a start size of 0.5 by 0.2
            // growing from 1 to 2 gives 1 unit.
            const float largest = std::max(std::fabs(ps->startSize.x), std::fabs(ps->startSize.y)) *
                                  std::max(std::fabs(ps->sizeOverLifeStart), std::fabs(ps->sizeOverLifeEnd));
            Prepare(*ps->sprite, largest, largest * aspect, false, true);
        } else if (const auto* t = dynamic_cast<const TrailRenderer*>(c.get()); t && t->sprite) {
            const Vector2 size = t->sprite->Size();
            const float aspect = size.x > 0 ? size.y / size.x : 1;
            // A trail's width runs between these two values, so the larger one bounds it.
            const float widest = std::max(std::fabs(t->startWidth), std::fabs(t->endWidth));
            Prepare(*t->sprite, widest, widest * aspect, false, true);
        } else if (const auto* a = dynamic_cast<const Animator*>(c.get()); a && a->controller) {
            PrepareFrames(*a);
        }
    }
}

// Each frame at the size of the picture it is shown on, scaled as that picture's object is.
void SpritePreparer::PrepareFrames(const Animator& animator) {
    const SpriteRenderer* shownBy = FrameRenderer(*animator.GetGameObject());
    const Vector3 scale = shownBy ? shownBy->GetTransform()->LossyScale() : Vector3{1, 1, 1};
    const bool shadow = shownBy && shownBy->shadow;
    for (const AnimatorLayer& layer : animator.controller->layers) {
        for (const AnimatorState& state : layer.states) {
            for (const SpriteFrame& frame : state.frames) {
                const auto sprite = Sprite::Load(resources, frame.sprite);
                // A frame that does not load is passed over and not counted.
                if (!sprite) continue;
                const Vector2 size = sprite->Size();
                Prepare(*sprite, size.x * scale.x, size.y * scale.y, shadow, false);
            }
        }
    }
}

void SpritePreparer::Prepare(const Sprite& sprite, float worldWidth, float worldHeight, bool shadow,
                             bool effect) {
    const int w = effect ? EffectPixels(worldWidth, ppu) : DrawnPixels(worldWidth, ppu);
    const int h = effect ? EffectPixels(worldHeight, ppu) : DrawnPixels(worldHeight, ppu);
    cache.Prepare(sprite, w, h, shadow, !effect);
    // Counts requests, so a picture shown by two objects counts twice.
    ++pictures;
}

}  // namespace varn
