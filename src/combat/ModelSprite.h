// Shows a character model's animation frames on the flat body picture under it. The model keeps an
// upright rest pose (the animation glue resets it to identity) while the picture lies on the
// ground; the model's animations write their frames here ("spriteTarget": "ModelSprite.sprite").
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace varn {

class SpriteRenderer;

class ModelSprite : public Component {
public:
    std::shared_ptr<const Sprite> sprite;  // the frame shown now
    Ref<SpriteRenderer> body;              // authored: the lying picture

    void OnLateUpdate() override;
    void Describe(Fields& f) override;
};

}  // namespace varn
