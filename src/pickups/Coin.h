// A coin dropped by a fallen enemy: it waits while the player is far, flies to him once he is
// within 6 units, and is credited when it reaches him.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace varn {

class Coin : public Component {
public:
    static constexpr float AttractDistance = 6;
    static constexpr float CollectDistance = 0.3f;
    static constexpr float Speed = 10;          // units per second towards the player
    static constexpr double PollSeconds = 0.2;  // between checks while the player is far

    int coinValue = 1;  // authored

    void OnStart() override;
    void Describe(Fields& f) override;

    Vector3 PlayerDir() const;
    Routine PlayerCheckAndMove();

private:
    Ref<Transform> _player;
};

}  // namespace varn
