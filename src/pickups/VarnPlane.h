// The bomber of the bomber strike: it crosses the field from left to right at height 7, 10 units
// ahead of the player, in 3 seconds.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace varn {

class VarnPlane : public Component {
public:
    static constexpr float zOffset = 10.0f;
    static constexpr float flyTime = 3.0f;
    static constexpr float StartX = -12, EndX = 14, Height = 7;

    void OnCreate() override;
    void OnUpdate() override;

private:
    void Place();

    Vector3 startPos;
    Vector3 endPos;
    double endTime = 0;
    double startTime = 0;
};

}  // namespace varn
