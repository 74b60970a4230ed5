// The base of the game's managers: the most recently created object of each class is its
// Instance. A destroyed instance reads as null, so a caller checks before use. Each game runs on
// a thread of its own, which keeps its own instances.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

// T is the derived component class itself: class GameManager : public Singleton<GameManager>.
template <class T>
class Singleton : public Component {
public:
    // The registered object of T; null before the first is created and once it is destroyed.
    static T* Instance() { return Registered().Get(); }

protected:
    // Registers this object, replacing any earlier one, before its own OnCreate runs.
    void BeforeCreate() final { Registered() = Ref<T>(static_cast<T*>(this)); }

private:
    static Ref<T>& Registered() {
        thread_local Ref<T> instance;
        return instance;
    }
};

}  // namespace varn
