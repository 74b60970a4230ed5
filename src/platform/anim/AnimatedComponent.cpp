#include "platform/anim/AnimatedComponent.h"

#include <atomic>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
uint64_t NextSerial() {
    // Games on other threads draw from it too; each sees its own components in creation order.
    static std::atomic<uint64_t> counter = 0;
    return ++counter;
}
}  // namespace

AnimatedComponent::AnimatedComponent() : serial(NextSerial()) {}

AnimatedComponent::AnimatedComponent(const AnimatedComponent& o) : Component(o), serial(NextSerial()) {}

void AnimatedComponent::BeforeCreate() {
    if (registered || !GetGameObject()->scene.IsLive()) return;
    AnimationSystem::Of(GetGameObject()->scene).Register(this);
    registered = true;
}

void AnimatedComponent::OnDestroy() {
    if (!registered) return;
    if (auto* system = GetGameObject()->scene.GetSystem<AnimationSystem>()) system->Unregister(this);
    registered = false;
}

}  // namespace varn
