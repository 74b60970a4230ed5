#include "combat/HumanShadow.h"

#include "combat/Destructable.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<HumanShadow>("HumanShadow");
}  // namespace

void HumanShadow::Describe(Fields& f) {
    f.Field("followPoint", followPoint);
    f.Field("dest", dest);
}

void HumanShadow::OnStart() {
    _startScale = GetTransform()->LocalScale();
    if (dest) dest->OnDeath.Add(this, [this] { OnDie(); });
}

void HumanShadow::OnUpdate() {
    Transform* follow = followPoint.Get();
    if (!follow) return;
    Transform* own = GetTransform();
    // Neither the character nor the shadow moved since a placing that left it where it was: the
    // same sums would leave it there again.
    if (settled && follow == settledOn && follow->Changes() == followChanges && own->Changes() == ownChanges)
        return;
    const Vector3 at = follow->Position();
    const uint32_t before = own->Changes();
    own->SetPosition({at.x, own->Position().y, at.z});  // keeps its own height
    // Both were just read, so any later change to either, or above them, counts.
    settled = own->Changes() == before;
    settledOn = follow;
    followChanges = follow->Changes();
    ownChanges = own->Changes();
}

void HumanShadow::OnDie() {
    StartRoutine(ScaleUp(), "ScaleUp");
}

Routine HumanShadow::ScaleUp() {
    float f = 1;
    do {
        GetTransform()->SetLocalScale({_startScale.x, f * _startScale.y, _startScale.z});
        co_await NextFrame();
        f += GetTime().deltaTime;
    } while (f < kStretch);
}

}  // namespace varn
