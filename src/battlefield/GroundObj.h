// An obstacle or hazard tile on the battlefield: its footprint in cells blocks walking, and a
// dangerous one hurts the player each time he steps onto it.
#pragma once

#include "platform/core/Component.h"

namespace varn {

class GameObject;

class GroundObj : public Component {
public:
    int GridX = 1;  // footprint in columns, from the coded cell towards larger columns
    int GridY = 1;  // footprint in rows, from the coded cell towards larger rows
    bool IsDanger = false;
    int damage = 1;  // per entry

    void OnTriggerEnter(Collider& other) override;
    void Describe(Fields& f) override;

    // The player stepped on it (anything else is ignored).
    void OnEntered(GameObject& other);
};

}  // namespace varn
