// Draws a sprite in its object's local x–y plane, centred on the object. Turned 90° about x it lies
// on the ground (the field, characters seen from above, marks) and is drawn foreshortened by the
// camera's pitch; otherwise it stands upright (trees, posts, gates) at its full height.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace varn {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();  // multiplies the sprite; alpha is its opacity
    int sortingOrder = 0;          // lower draws first; within an order, farther first
    bool shadow = false;           // casts a soft drop shadow on the ground

    // Loads the sprite at a resource path (see Sprite::Load).
    void SetSprite(std::string_view resourcePath);
    void Describe(Fields& f) override;

    // True when the sprite's plane is within 60° of the ground's.
    bool LiesOnGround() const;
    // The sprite's corners in world space, counter-clockwise from the bottom left of the picture.
    // pad widens the picture by that fraction of its size on each side.
    std::array<Vector3, 4> WorldCorners(Vector2 pad = {0, 0}) const;
};

}  // namespace varn
