/*
 * Gives an object with a Destructable its own health bar, instantiated under the shared
 * HealthBarParent. Hits and resets refresh the fill and show the bar for bartime; OnUpdate hides
 * it when that runs out and otherwise keeps it over the object, or at a fixed place if
 * fixedBarUIPos is set. Death hides it at once. OnStart must find the template, the parent, the
 * bar's parts and the Destructable, or it logs an error and subscribes to nothing.
 */
#include "ui/HealthBarHandler.h"

#include <algorithm>

#include "combat/Destructable.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraList.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<HealthBarHandler>("HealthBarHandler");

// The bar's fill: its filled image, else its first image.
Image* FindFill(GameObject& bar) {
    const std::vector<Image*> images = bar.GetComponentsInChildren<Image>(true);
    for (Image* i : images) {
        if (i->type == Image::Type::Filled) return i;
    }
    return images.empty() ? nullptr : images.front();
}
}  // namespace

void HealthBarHandler::Describe(Fields& f) {
    f.Field("barPrefab", barPrefab);
    f.Field("offset", offset);
    f.Field("fixedBarUIPos", fixedBarUIPos);
}

void HealthBarHandler::OnStart() {
    const VarnUIManager* ui = VarnUIManager::Instance.Get();
    if (!barPrefab || !ui || !ui->HealthBarParent) {
        Log::Error(DebugName() + (barPrefab ? ": no VarnUIManager.HealthBarParent to hold the bar"
                                            : ": field barPrefab is not set"));
        return;
    }
    GameObject* bar = GetScene().Instantiate(*barPrefab, ui->HealthBarParent.Get());
    healthBarUI = Ref<UIRect>(bar->GetComponent<UIRect>());
    barImage = Ref<Image>(FindFill(*bar));
    cam = Ref<Camera>(Engine().Cameras().Main());
    if (!healthBarUI || !barImage) {
        Log::Error(DebugName() + ": the bar template " + bar->name + " needs a UIRect and an Image");
        return;
    }
    setToWorld();
    healthBarUI->GetTransform()->SetLocalScale(Vector3::One());
    destruct = Ref<Destructable>(GetComponent<Destructable>());
    if (!destruct) {
        Log::Error(DebugName() + ": no Destructable beside the health bar");
        return;
    }
    // Subscribed last, when the bar and its fill are known to exist. A reset uses the same handler
    // as a hit, so it also brings the bar up.
    destruct->OnHit.Add(this, [this] { OnHealthChange(); });
    destruct->OnDeath.Add(this, [this] { OnDeath(); });
    destruct->OnReset.Add(this, [this] { OnHealthChange(); });
}

void HealthBarHandler::OnUpdate() {
    const UIRect* bar = healthBarUI.Get();
    if (!bar) return;
    bool shown = bar->GetGameObject()->ActiveSelf();
    if (shown && GetTime().time > tm) {
        setBar(false);
        // Read again because setBar may just have hidden the bar, and a hidden one needs no
        // placing.
        shown = BarShown();
    }
    // A hidden bar is not laid out: it is placed again the moment it shows. A pinned one costs
    // nothing to place.
    if (fixedBarUIPos || shown) setToWorld();
}

void HealthBarHandler::OnDestroy() {
    // The bar hangs under the UI's parent, not under this object, so it would not go away with it.
    if (healthBarUI) GetScene().Destroy(healthBarUI->GetGameObject());
}

// The whole bar, back and fill, shows and hides together.
void HealthBarHandler::setBar(bool show) {
    if (!healthBarUI) return;
    GameObject& bar = *healthBarUI->GetGameObject();
    if (bar.ActiveSelf() != show) {
        bar.SetActive(show);
        // OnUpdate skips a hidden bar that is not pinned, so its position may be old; placing it
        // here keeps it from appearing at the old spot.
        if (show) setToWorld();
    }
    // Each call to show restarts the wait, even if the bar is already up: if bartime were 3, hits
    // at 10 and 12 would keep it until 15, not 13.
    if (show) tm = GetTime().time + bartime;
}

bool HealthBarHandler::BarShown() const {
    return healthBarUI && healthBarUI->GetGameObject()->ActiveSelf();
}

void HealthBarHandler::setToWorld() {
    if (!healthBarUI) return;
    // A pinned bar needs no camera, so this case comes before the camera check.
    if (fixedBarUIPos) {
        healthBarUI->anchorMin = healthBarUI->anchorMax = FixedAnchor;
        healthBarUI->anchoredPosition = FixedPosition;
        healthBarUI->GetTransform()->SetLocalScale(FixedScale);
        return;
    }
    if (!cam) return;
    // The offset is added in world space, before projection, so its size on screen depends on the
    // camera.
    const Vector3 p = cam->WorldToScreen(GetTransform()->Position() + offset);
    healthBarUI->SetPosition({p.x, p.y});
}

void HealthBarHandler::OnHealthChange() {
    if (!barImage || !destruct) return;
    // A ratio below zero, as -0.2 after an overkill, is drawn as an empty bar.
    barImage->fillAmount = std::max(destruct->HealthRatio(), 0.0f);
    setBar(true);
}

void HealthBarHandler::OnDeath() {
    setBar(false);
    if (Collider* own = GetComponent<Collider>()) own->SetEnabled(false);
}

}  // namespace varn
