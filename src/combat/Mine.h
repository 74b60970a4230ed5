// A land mine on the battlefield: the first character with health to touch it sets off a big
// explosion, and the mine is gone.
#pragma once

#include "platform/core/Component.h"

namespace varn {

class Mine : public Component {
public:
    static constexpr const char* kBlastTag = "bigExplosion";

    void OnTriggerEnter(Collider& other) override;

private:
    bool spent = false;  // two characters in one step set it off once
};

}  // namespace varn
