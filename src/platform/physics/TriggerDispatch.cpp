#include "platform/physics/TriggerDispatch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace varn {

void TriggerDispatch::Run(ContactRecorder& recorder) {
    for (const ColliderPair& pair : recorder.TakeEntered()) Deliver(pair);
    recorder.Prune();
}

void TriggerDispatch::Deliver(ColliderPair pair) {
    const ColliderSlot* a = table.SlotAt(PhysicsHandle::Unpack(pair.a));
    const ColliderSlot* b = table.SlotAt(PhysicsHandle::Unpack(pair.b));
    if (!a || !b) return;
    // The trigger's own object hears first: a pick-up that switches itself off collects once.
    const bool swap = !a->trigger && b->trigger;
    SendTo(swap ? pair.b : pair.a, swap ? pair.a : pair.b);
    SendTo(swap ? pair.a : pair.b, swap ? pair.b : pair.a);
}

// Each call may destroy or switch off either side: both are looked up again before every call.
void TriggerDispatch::SendTo(uintptr_t receiver, uintptr_t other) {
    for (size_t i = 0;; ++i) {
        Collider* self = table.Resolve(receiver);
        Collider* with = table.Resolve(other);
        if (!self || !with) return;
        GameObject& obj = *self->GetGameObject();
        if (!obj.ActiveInHierarchy() || obj.MarkedForDestroy() || with->GetGameObject()->MarkedForDestroy())
            return;
        if (i >= obj.Components().size()) return;
        Component* c = obj.Components()[i].get();
        Scene::Guarded(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*with); });
    }
}

}  // namespace varn
