// A character's health bar on the HUD: shown for one second after each hit or restore, filled by
// the health left, either above the character or pinned near the top of the screen.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace varn {

class Camera;
class Destructable;
class Image;
class UIRect;

class HealthBarHandler : public Component {
public:
    static constexpr float bartime = 1.0f;  // seconds a bar stays after a change
    static constexpr Vector2 FixedAnchor{0.5f, 1};
    // The boss's bar: across the top of the screen, below the coin counter and the pause button,
    // its whole length (and so every hit's change of its fill) in view.
    static constexpr Vector2 FixedPosition{0, -250};
    static constexpr Vector3 FixedScale{1.2f, 1.2f, 1};

    Ref<GameObject> barPrefab;  // authored
    Vector3 offset{0, 2, 1};    // where the bar sits, from the character, in world units
    bool fixedBarUIPos = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

    void setBar(bool show);
    void setToWorld();
    void OnHealthChange();
    void OnDeath();

    UIRect* Bar() const { return healthBarUI.Get(); }
    Image* BarImage() const { return barImage.Get(); }
    bool BarShown() const;

private:
    Ref<UIRect> healthBarUI;
    Ref<Camera> cam;
    Ref<Image> barImage;
    Ref<Destructable> destruct;
    double tm = 0;
};

}  // namespace varn
