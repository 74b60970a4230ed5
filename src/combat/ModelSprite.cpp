/*
 * Copies the sprite held here onto the body's renderer in the late update, after the frame's
 * ordinary updates have had their say.
 */
#include "combat/ModelSprite.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/render/SpriteRenderer.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<ModelSprite>("ModelSprite");
}  // namespace

void ModelSprite::Describe(Fields& f) {
    f.Field("sprite", sprite);
    f.Field("body", body);
}

void ModelSprite::OnLateUpdate() {
    // An empty sprite leaves the body's current picture in place.
    if (body && sprite && body->sprite != sprite) body->sprite = sprite;
}

}  // namespace varn
