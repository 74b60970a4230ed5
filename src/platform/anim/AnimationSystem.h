// The scene's animation step: advances every animator, particle system and trail of the scene in
// creation order, after routines and before OnLateUpdate. An exception in one is logged naming it
// and the others go on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace varn {

class AnimatedComponent;

class AnimationSystem : public SceneSystem {
public:
    // The scene's system, added on first use.
    static AnimationSystem& Of(Scene& scene);

    void Register(AnimatedComponent* c);
    void Unregister(AnimatedComponent* c);
    void Animate(Scene& scene, float dt) override;

    size_t Count() const { return members.size() + joining.size(); }
    // A seed for a particle system that names none: the same scene built the same way draws the same.
    uint32_t NextSeed();

private:
    std::vector<AnimatedComponent*> members;  // by serial; null while removed during a step
    std::vector<AnimatedComponent*> joining;  // registered during a step
    bool stepping = false;
    bool holes = false;
    uint32_t seeds = 0;
};

}  // namespace varn
