// What a hit looks and feels like: the character struck flashes red and flinches for a moment;
// for the player the screen also shakes and the phone buzzes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace varn {

class Destructable;
class SpriteRenderer;

class HitFlash : public Component {
public:
    static constexpr float FlashSeconds = 0.12f;
    static constexpr float Flinch = 0.9f;  // the body's size while it flashes
    static constexpr Color FlashTint{1, 0.45f, 0.4f, 1};

    // Authored.
    Ref<SpriteRenderer> body;
    bool hurtFeedback = false;  // the player's: a screen shake and a buzz as well
    float shakePixels = 6;
    int vibrateMilliseconds = 40;

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    void Flash();
    bool Flashing() const;

private:
    Ref<Destructable> destruct;
    double flashUntil = -1;
    Vector3 bodyScale{1, 1, 1};
};

}  // namespace varn
