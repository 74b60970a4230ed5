// The base of the game's managers: the most recently created object of each class is its
// Instance. A destroyed instance reads as null, so a caller checks before use.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

// T is the derived component class itself: class GameManager : public Singleton<GameManager>.
template <class T>
class Singleton : public Component {
public:
    // The registered object of T; null before the first is created and once it is destroyed.
    static T* Instance() { return m_Instance.Get(); }

protected:
    // Registers this object, replacing any earlier one, before its own OnCreate runs.
    void BeforeCreate() final { m_Instance = Ref<T>(static_cast<T*>(this)); }

private:
    static inline Ref<T> m_Instance;
};

}  // namespace varn
