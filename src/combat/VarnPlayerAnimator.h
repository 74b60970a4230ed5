// The player's animation glue: besides the shared events, the stab and the end of a passive phase.
#pragma once

#include "combat/VarnBaseAnimator.h"

namespace varn {

class VarnPlayerAnimator : public VarnBaseAnimator {
public:
    void Describe(Fields& f) override;

    void DoKnifeDamage();
    void SetPassiveOff();
};

}  // namespace varn
