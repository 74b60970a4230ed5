// Identity shared by game objects, transforms and components, and Ref<T>, the weak reference to them.
// A Ref reads null once its object is destroyed: "exists" is `if (ref)`, never a dangling pointer.
// Reading through it (`->`, `*`) when it is null raises DeadReference, which ends that one call.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/DeadReference.h"

namespace varn {

// Lives as long as any Ref to the object; `alive` drops when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : token(std::make_shared<LifeToken>()) {}
    // A copy is a new object with an identity of its own.
    Object(const Object&) : token(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { token->alive = false; }

    bool Alive() const { return token->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return token; }

protected:
    void MarkDead() { token->alive = false; }

private:
    std::shared_ptr<LifeToken> token;
    friend class Scene;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object), token(object ? object->Token() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return token && token->alive ? ptr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { *this = Ref(); }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) [[unlikely]]
            DeadReference::Raise(typeid(T), token != nullptr);
        return p;
    }

    T* ptr = nullptr;
    std::shared_ptr<LifeToken> token;
};

}  // namespace varn
