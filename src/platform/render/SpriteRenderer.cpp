/*
 * Registers the sprite component by name, lists its fields for Describe, and works out from its
 * transform how the picture lies in the world.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/EngineContext.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SpriteRenderer>("SpriteRenderer");
}  // namespace

void SpriteRenderer::SetSprite(std::string_view resourcePath) {
    sprite = Sprite::Load(Engine().Resources(), resourcePath);
}

void SpriteRenderer::Describe(Fields& f) {
    f.Field("sprite", sprite);
    f.Field("color", color);
    f.Field("sortingOrder", sortingOrder);
    f.Field("shadow", shadow);
}

bool SpriteRenderer::LiesOnGround() const {
    // The plane's normal is the object's forward (local +z).
    return std::fabs(GetTransform()->Forward().y) > 0.5f;
}

std::array<Vector3, 4> SpriteRenderer::WorldCorners(Vector2 pad) const {
    const Vector2 size = sprite ? sprite->Size() : Vector2(1, 1);
    // A width of 2 with a pad of 0.1 gives a half width of 1.2, so 2.4 in all.
    const float hw = size.x * (0.5f + pad.x), hh = size.y * (0.5f + pad.y);
    return {GetTransform()->TransformPoint({-hw, -hh, 0}), GetTransform()->TransformPoint({hw, -hh, 0}),
            GetTransform()->TransformPoint({hw, hh, 0}), GetTransform()->TransformPoint({-hw, hh, 0})};
}

}  // namespace varn
