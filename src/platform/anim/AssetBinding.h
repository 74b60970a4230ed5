// Where an animator's sprite frames land: the asset field "Type.field" of the first such component
// on the object whose kind of asset the resource store loads, found once and kept while that
// component exists, so that showing a frame is one write instead of a search.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Object.h"

namespace varn {

class Component;
class GameObject;

class AssetBinding {
public:
    // False when no component of the object has such a field; nothing is kept then.
    bool Bind(GameObject& object, std::string_view typeAndField);
    bool Bound() const { return static_cast<bool>(component); }
    // The kind of asset the field holds (while bound).
    std::type_index Type() const { return type; }
    // Sets the field; nothing when unbound or the component is gone.
    void Assign(std::shared_ptr<const void> asset) const;

private:
    Ref<Component> component;
    std::string field;
    std::type_index type = typeid(void);
};

}  // namespace varn
