#include "pickups/VarnPlane.h"

#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Time.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnPlane>("VarnPlane");
}

// It is placed at its start at once, so it is never seen where its template stood.
void VarnPlane::OnCreate() {
    const VarnPlayer* player = VarnPlayer::Instance();
    const float z = (player ? player->GetTransform()->Position().z : 0) + zOffset;
    startPos = {StartX, Height, z};
    endPos = {EndX, Height, z};
    startTime = GetTime().time;
    endTime = startTime + flyTime;
    Place();
}

void VarnPlane::OnUpdate() {
    if (GetTime().time < endTime) Place();
}

void VarnPlane::Place() {
    const float t = math::Clamp(static_cast<float>((GetTime().time - startTime) / flyTime), 0.0f, 1.0f);
    GetTransform()->SetPosition(startPos + (endPos - startPos) * t);
}

}  // namespace varn
