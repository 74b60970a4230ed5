// The war-cry's visible wave; its trigger notes each enemy it reaches. The war-cry's effect on the
// enemies is the enemy manager's.
#pragma once

#include "platform/core/Component.h"

namespace varn {

class JkaraWave : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace varn
