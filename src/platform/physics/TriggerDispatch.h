// After the step: OnTriggerEnter to every component of both objects of each pair that began to
// overlap, the trigger's object first, each call made only while both colliders are still in the
// world and neither object is inactive or on its way out. Internal to platform/physics.
#pragma once

#include <cstdint>

#include "platform/physics/BodyTable.h"
#include "platform/physics/ContactRecorder.h"

namespace varn {

class TriggerDispatch {
public:
    explicit TriggerDispatch(const BodyTable& table) : table(table) {}
    // Delivers the pairs the recorder took as entered, then lets it forget the parted ones.
    void Run(ContactRecorder& recorder);

private:
    void Deliver(ColliderPair pair);
    void SendTo(uintptr_t receiver, uintptr_t other);

    const BodyTable& table;
};

}  // namespace varn
