// The visitor through which a component lists its authored fields and its methods callable by name.
// One description serves the file loader, copying templates, tests and debug dumps.
//
//   void Gun::Describe(Fields& f) {
//       f.Field("damage", damage);
//       f.Field("bulletPrefab", bulletPrefab);          // Ref<GameObject>: a template or an object
//       f.Field("kind", kind, kGunKindNames);           // an enum by name
//       f.Method("Fire", [this] { Fire(); });
//   }
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace varn {

struct EnumName {
    const char* name;
    int value;
};

// A reference field seen without its type: what it points at, and how to point it elsewhere.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    virtual Object* Current() const = 0;
    virtual bool Assign(Object* target) = 0;       // false when the target is of another type
    virtual bool AssignFrom(GameObject& obj) = 0;  // the object, its transform or its first such component
    virtual bool IsObjectRef() const = 0;          // a Ref<GameObject>, which may hold a template
    virtual void Clear() = 0;
};

// An asset field (sprite, clip, controller…) seen without its type.
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual std::type_index Type() const = 0;
    virtual const void* Current() const = 0;
    virtual void Set(std::shared_ptr<const void> asset) = 0;
};

using MethodFn = std::variant<std::function<void()>, std::function<void(int)>, std::function<void(float)>,
                              std::function<void(bool)>, std::function<void(const std::string&)>>;

namespace detail {
// The argument type of a callable with at most one parameter (void for none).
template <class F>
struct CallArgument : CallArgument<decltype(&F::operator())> {};
template <class C, class R>
struct CallArgument<R (C::*)() const> {
    using type = void;
};
template <class C, class R, class A>
struct CallArgument<R (C::*)(A) const> {
    using type = std::decay_t<A>;
};
}  // namespace detail

template <class R>
concept DescribedRecord = requires(R r, class Fields& f) {
    r.Describe(f);
};

class Fields {
public:
    virtual ~Fields() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, double& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vector2& v) = 0;
    virtual void Field(std::string_view name, Vector3& v) = 0;
    virtual void Field(std::string_view name, Quaternion& v) = 0;  // authored as Euler degrees
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Enum(std::string_view name, int& v, std::span<const EnumName> names) = 0;
    virtual void Reference(std::string_view name, RefSlot& slot) = 0;
    virtual void Asset(std::string_view name, AssetSlot& slot) = 0;

    // A nested record; false when the visitor skips it.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // A list: count comes in as the current size and goes out as the size to use.
    virtual bool BeginList(std::string_view name, size_t& count) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;

    virtual void Method(std::string_view, MethodFn) {}
    // A lambda taking nothing, or one int, float, bool or const std::string&.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, MethodFn>) void Method(std::string_view name, F fn) {
        using A = typename detail::CallArgument<F>::type;
        if constexpr (std::is_void_v<A>) {
            Method(name, MethodFn(std::function<void()>(std::move(fn))));
        } else if constexpr (std::is_same_v<A, std::string>) {
            Method(name, MethodFn(std::function<void(const std::string&)>(std::move(fn))));
        } else {
            Method(name, MethodFn(std::function<void(A)>(std::move(fn))));
        }
    }

    template <class T>
    void Field(std::string_view name, Ref<T>& ref);
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& v, std::span<const EnumName> names) {
        int i = static_cast<int>(v);
        Enum(name, i, names);
        v = static_cast<E>(i);
    }
    template <class T>
    void Field(std::string_view name, std::shared_ptr<const T>& asset);
    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        size_t n = list.size();
        if (!BeginList(name, n)) return;
        list.resize(n);
        for (size_t i = 0; i < n; ++i) {
            BeginElement(i);
            Field(std::string_view(), list[i]);  // an empty name is the element itself
            EndElement();
        }
        EndList();
    }
    template <DescribedRecord R>
    void Field(std::string_view name, R& record) {
        if (BeginRecord(name)) {
            record.Describe(*this);
            EndRecord();
        }
    }
};

template <class T>
class TypedRefSlot final : public RefSlot {
public:
    explicit TypedRefSlot(Ref<T>& r) : ref(r) {}
    Object* Current() const override { return ref.Get(); }
    bool Assign(Object* target) override {
        T* t = dynamic_cast<T*>(target);
        if (target && !t) return false;
        ref = Ref<T>(t);
        return true;
    }
    bool AssignFrom(GameObject& obj) override {
        if constexpr (std::is_same_v<T, GameObject>) {
            ref = Ref<T>(&obj);
        } else if constexpr (std::is_same_v<T, Transform>) {
            ref = Ref<T>(&obj.transform);
        } else {
            T* c = obj.GetComponent<T>();
            if (!c) return false;
            ref = Ref<T>(c);
        }
        return true;
    }
    bool IsObjectRef() const override { return std::is_same_v<T, GameObject>; }
    void Clear() override { ref.Reset(); }

private:
    Ref<T>& ref;
};

template <class T>
class TypedAssetSlot final : public AssetSlot {
public:
    explicit TypedAssetSlot(std::shared_ptr<const T>& a) : asset(a) {}
    std::type_index Type() const override { return typeid(T); }
    const void* Current() const override { return asset.get(); }
    void Set(std::shared_ptr<const void> a) override { asset = std::static_pointer_cast<const T>(a); }

private:
    std::shared_ptr<const T>& asset;
};

template <class T>
void Fields::Field(std::string_view name, Ref<T>& ref) {
    TypedRefSlot<T> slot(ref);
    Reference(name, slot);
}

template <class T>
void Fields::Field(std::string_view name, std::shared_ptr<const T>& asset) {
    TypedAssetSlot<T> slot(asset);
    Asset(name, slot);
}

// A visitor that ignores everything; derive and override what you need.
class FieldsVisitor : public Fields {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vector2&) override {}
    void Field(std::string_view, Vector3&) override {}
    void Field(std::string_view, Quaternion&) override {}
    void Field(std::string_view, Color&) override {}
    void Enum(std::string_view, int&, std::span<const EnumName>) override {}
    void Reference(std::string_view, RefSlot&) override {}
    void Asset(std::string_view, AssetSlot&) override {}
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    bool BeginList(std::string_view, size_t&) override { return true; }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndList() override {}
    using Fields::Field;
};

}  // namespace varn
