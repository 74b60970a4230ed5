// A component that the scene's animation step advances every frame (animators, particle systems,
// trails), in creation order, with the scaled frame time. It joins the animation step just before
// its OnCreate; a subclass that overrides OnDestroy calls this class's too.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace varn {

class AnimatedComponent : public Component {
public:
    AnimatedComponent();
    AnimatedComponent(const AnimatedComponent& o);

    void OnDestroy() override;

    // dt: scaled seconds of this frame (0 while time stands still). Only called while active and enabled.
    virtual void Animate(float dt) = 0;

    uint64_t Serial() const { return serial; }

protected:
    void BeforeCreate() final;

private:
    uint64_t serial;  // creation order across the process
    bool registered = false;
};

}  // namespace varn
