#include "combat/HumanShadow.h"

#include "combat/Destructable.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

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
    if (!followPoint) return;
    const Vector3 at = followPoint->Position();
    GetTransform()->SetPosition({at.x, GetTransform()->Position().y, at.z});  // keeps its own height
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
