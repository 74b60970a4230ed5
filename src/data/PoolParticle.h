// The pooled part of an effect that needs no reset (blood, dust, sparkles): its particle system
// plays on activation and deactivates the object when it stops, which frees the copy.
#pragma once

#include "data/IPoolObject.h"
#include "platform/core/Component.h"

namespace varn {

class PoolParticle : public Component, public IPoolObject {
public:
    void onSpawned() override;
};

}  // namespace varn
