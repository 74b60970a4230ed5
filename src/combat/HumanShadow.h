// A flat shadow kept under a character; when the character dies it stretches with the fall.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class Destructable;
class Transform;

class HumanShadow : public Component {
public:
    static constexpr float kStretch = 1.5f;  // the fallen body's length, in shadow lengths

    // Authored.
    Ref<Transform> followPoint;
    Ref<Destructable> dest;

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    void OnDie();
    Routine ScaleUp();

private:
    Vector3 _startScale = Vector3::One();
    // The last placing changed nothing; the change counts it saw, to tell when to place again.
    bool settled = false;
    const Transform* settledOn = nullptr;
    uint32_t followChanges = 0;
    uint32_t ownChanges = 0;
};

}  // namespace varn
