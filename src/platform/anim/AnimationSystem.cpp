/*
 * Steps the scene's animated components by index from a list sorted by serial. While a step runs,
 * the list must keep its size and order, so newcomers wait in joining and removed members leave a
 * null; both are settled after the loop.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimatedComponent.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
bool BySerial(const AnimatedComponent* a, const AnimatedComponent* b) {
    return a->Serial() < b->Serial();
}
}  // namespace

AnimationSystem& AnimationSystem::Of(Scene& scene) {
    if (auto* system = scene.GetSystem<AnimationSystem>()) return *system;
    return scene.AddSystem<AnimationSystem>();
}

void AnimationSystem::Register(AnimatedComponent* c) {
    if (stepping) {
        joining.push_back(c);
        return;
    }
    // Serials are given at construction and registration comes later, so a newcomer may belong in
    // the middle of the list.
    members.insert(std::upper_bound(members.begin(), members.end(), c, BySerial), c);
}

void AnimationSystem::Unregister(AnimatedComponent* c) {
    std::erase(joining, c);
    auto it = std::find(members.begin(), members.end(), c);
    if (it == members.end()) return;
    if (stepping) {
        *it = nullptr;
        holes = true;
    } else {
        members.erase(it);
    }
}

void AnimationSystem::Animate(Scene&, float dt) {
    stepping = true;
    // Index loop: what joins during the step (an event that spawns an effect) starts next frame.
    for (size_t i = 0, n = members.size(); i < n; ++i) {
        // Read at its turn, because a component stepped earlier may have removed this one.
        AnimatedComponent* c = members[i];
        if (!c || !c->IsActiveAndEnabled()) continue;
        Scene::Guarded(c, "Animate", [&] { c->Animate(dt); });
    }
    stepping = false;
    if (holes) std::erase(members, nullptr);
    holes = false;
    for (AnimatedComponent* c : joining)
        members.insert(std::upper_bound(members.begin(), members.end(), c, BySerial), c);
    joining.clear();
}

uint32_t AnimationSystem::NextSeed() {
    ++seeds;
    // Unsigned arithmetic wraps by definition, and the odd multiplier keeps the seeds distinct
    // until the counter itself wraps.
    return 0x9E3779B9u * seeds + 0x7F4A7C15u;
}

}  // namespace varn
