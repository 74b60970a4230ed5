// The card that flies from where a power card was picked up into its slot of the bar, growing as
// it goes, in half a second. A new flight takes the card over; the card it was carrying is counted
// at once, so no card collected is lost.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace varn {

class UIRect;

class PowerCardFlyUI : public Component {
public:
    Vector3 startScale{0.4f, 0.4f, 0.4f};
    Vector3 endScale{1, 1, 1};
    float timeToFly = 0.5f;

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    // strtLoc: a world point; edLoc: the slot's screen point (z 0).
    void FlyToUI(int code, Vector3 strtLoc, Vector3 edLoc);
    void SetCardImage(int code);
    void OnUIReached();
    bool Flying() const { return GetGameObject()->ActiveSelf(); }
    int CardCode() const { return cardCode; }

private:
    void Place(float t);

    Ref<UIRect> rectTransform;
    Vector3 startloc;
    Vector3 endLoc;
    int cardCode = 0;
    double startTime = 0;
};

}  // namespace varn
