/*
 * Animates one reusable card object whose active flag doubles as the in-flight state. FlyToUI
 * fixes the end points and start time and activates it, OnUpdate moves it by elapsed time, and
 * landing reports the card code to the effects manager before the object is switched off.
 */
#include "pickups/PowerCardFlyUI.h"

#include "pickups/VarnEffectsManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraList.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PowerCardFlyUI>("PowerCardFlyUI");
constexpr int kFirstCode = 90;
}  // namespace

void PowerCardFlyUI::Describe(Fields& f) {
    f.Field("startScale", startScale);
    f.Field("endScale", endScale);
    f.Field("timeToFly", timeToFly);
}

void PowerCardFlyUI::OnStart() {
    rectTransform = Ref<UIRect>(GetComponent<UIRect>());
    GetGameObject()->SetActive(false);
}

void PowerCardFlyUI::FlyToUI(int code, Vector3 strtLoc, Vector3 edLoc) {
    // Must come before cardCode is overwritten, since OnUIReached reports the code stored there.
    if (Flying()) OnUIReached();  // the card in flight lands at once
    const Camera* cam = Engine().Cameras().Main();
    // With no main camera the card starts at its slot and merely grows there.
    startloc = cam ? cam->WorldToScreen(strtLoc) : edLoc;
    endLoc = edLoc;
    cardCode = code;
    SetCardImage(code);
    startTime = GetTime().time;
    Place(0);
    GetGameObject()->SetActive(true);
}

void PowerCardFlyUI::OnUpdate() {
    const double now = GetTime().time;
    if (now < startTime + timeToFly) {
        // Halfway, at 0.25 s of the default 0.5, the fraction is 0.5 and the default scale is 0.7.
        Place(math::Clamp(static_cast<float>((now - startTime) / timeToFly), 0.0f, 1.0f));
        return;
    }
    OnUIReached();
    GetGameObject()->SetActive(false);
}

void PowerCardFlyUI::Place(float t) {
    if (!rectTransform) return;
    const Vector3 p = startloc + (endLoc - startloc) * t;
    rectTransform->SetPosition({p.x, p.y});
    GetTransform()->SetLocalScale(startScale + (endScale - startScale) * t);
}

void PowerCardFlyUI::SetCardImage(int code) {
    const auto& children = GetTransform()->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        // Shows the child whose index is code minus 90: 91 shows the second child and hides the
        // rest, while 93 and above hide them all.
        children[i]->gameObject->SetActive(static_cast<int>(i) == code - kFirstCode && code - kFirstCode < 3);
    }
}

void PowerCardFlyUI::OnUIReached() {
    if (VarnEffectsManager* effects = VarnEffectsManager::Instance()) effects->OnPowerCardUIReached(cardCode);
}

}  // namespace varn
