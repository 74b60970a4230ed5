// Where an animated value lands on the animator's object: a float inside a field that a component
// describes ("SpriteRenderer.color.a", "Image.fillAmount"), found once through Describe and kept
// while that component exists. Also sets an asset field (a sprite frame) by resource path.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace varn {

class Component;
class GameObject;

class PropertyBinding {
public:
    // part: 0..3 picks x/y/z/w (r/g/b/a) of a vector or colour field; -1 a float field.
    bool Bind(GameObject& object, std::string_view componentType, std::string_view field, int part);
    // False when unbound or the component is gone. Tells the component when the value changed.
    bool Write(float value) const {
        Component* c = component.Get();
        if (!target || !c) return false;
        const bool same = *target == value;
        *target = value;
        if (!same) Changed(*c);
        return true;
    }
    bool Bound() const { return target && component; }
    void Reset() { *this = PropertyBinding(); }

    // Sets the asset field "Type.field" of the first such component to the asset at path, when the
    // resource store can load that kind of asset. False when there is no such field or loader.
    static bool AssignAsset(GameObject& object, std::string_view typeAndField, const std::string& path);
    // Whether the component's registered type name (or class name) is typeName.
    static bool IsOfType(const Component& component, std::string_view typeName);

private:
    static void Changed(Component& c);

    Ref<Component> component;
    float* target = nullptr;
};

}  // namespace varn
