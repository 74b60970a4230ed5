// The boss of a mission's last stage: when its fighting part dies it explodes and is removed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace varn {

class VarnEnemy;

class VarnEnemyBoss : public Component {
public:
    static constexpr const char* kBlastTag = "bigExplosion";
    static constexpr double kRemoveDelay = 1.5;

    Ref<VarnEnemy> enemy;  // authored: the boss's fighting part

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

    void OnBossDeath();

private:
    Ref<VarnEnemy> subscribedTo;
    Event::Id deathSubscription = 0;
};

}  // namespace varn
