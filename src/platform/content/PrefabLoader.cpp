/*
 * Turns a parsed prefab or scene document into objects in the store, in two passes. Build sends
 * the roots to BuildObject, which creates an object, applies its values, adds its components and
 * recurses into its children; an entry that names a prefab is instantiated instead. References
 * wait in pending until the whole tree stands, so a field may name an object that comes later in
 * the file. The label, mode, roots and pending list are members set for one Build call, so a
 * loader handles one document at a time. A throw in either pass makes Build destroy its roots.
 */
#include "platform/content/PrefabLoader.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentError.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Scene.h"

namespace varn {

using nlohmann::json;

namespace {

// ApplyObjectValues refuses a key that is not listed here, so a new object key must be added as
// well as read.
const std::unordered_set<std::string> kObjectKeys = {
    "name", "active", "layer", "position", "rotation", "scale", "components", "children", "prefab"};
// The keys AddComponents reads itself, handed to the reader's key check because no Describe call
// asks for them.
const std::unordered_set<std::string> kComponentKeys = {"component", "enabled"};

// The size is tested before the elements are indexed. Whole numbers and fractions both pass, so
// [1, 2.5, 0] becomes three floats.
Vector3 ReadVector(const json& j, const std::string& where, const char* key) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        throw ContentError(where + ": " + key + ": expected a list of 3 numbers");
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// "Tank" under an empty parent path stays "Tank"; "Gun" under "Tank" becomes "Tank/Gun". These
// paths serve error messages; references are looked up on the built objects instead.
std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

}  // namespace

PrefabLoader::PrefabLoader(Scene& store, JsonFieldReader::Resolvers resolvers)
    : store(store), resolvers(std::move(resolvers)) {
    // The lambda keeps this loader's address, so the loader must stay where it is while in use.
    // The member needs this-> because the parameter of the same name has been moved from.
    this->resolvers.reference = [this](const std::string& ref, RefSlot& slot, std::string& why) {
        return ResolveRef(ref, slot, why);
    };
}

json PrefabLoader::ReadJsonFile(const std::filesystem::path& path) {
    std::string error;
    std::optional<json> document = JsonFile::Read(path, error);
    if (!document) throw ContentError(error);
    // Moved out, since returning *document would copy the whole tree.
    return std::move(*document);
}

// The document is read through pointers, so it has to outlive the call. Build gets a single object
// here and so returns a single root.
GameObject* PrefabLoader::LoadPrefab(const json& document, const std::string& fileLabel) {
    if (!document.is_object() || !document.contains("root")) {
        throw ContentError(fileLabel + ": a prefab file is an object with a \"root\" object");
    }
    // The root in place: a copy of a deeply nested file would overflow the stack.
    return Build({&document["root"]}, fileLabel, true).front();
}

std::vector<GameObject*> PrefabLoader::LoadScene(const json& document, const std::string& fileLabel) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        throw ContentError(fileLabel + ": a scene file is an object with an \"objects\" list");
    }
    std::vector<const json*> objects;
    for (const json& o : document["objects"]) objects.push_back(&o);
    return Build(objects, fileLabel, false);
}

std::vector<GameObject*> PrefabLoader::Build(const std::vector<const json*>& objects,
                                             const std::string& fileLabel, bool prefab) {
    // After a successful Build the roots stay listed. They are dropped here first, or a failure in
    // this document would destroy the objects of the previous one.
    file = fileLabel;
    prefabMode = prefab;
    roots.clear();
    pending.clear();
    try {
        // BuildObject lists a root itself while working on it and takes it off before returning,
        // so this push leaves it in the list once.
        for (const json* o : objects) roots.push_back(BuildObject(*o, nullptr, ""));
        // Inside the try, so that a bad reference removes the built objects just as a bad value
        // does.
        ResolveReferences();
    } catch (...) {
        for (GameObject* root : roots) store.DestroyImmediate(root);
        roots.clear();
        pending.clear();
        throw;
    }
    // The entries point into the caller's document, which may be gone after the return.
    pending.clear();
    return roots;
}

GameObject* PrefabLoader::BuildObject(const json& j, Transform* parent, const std::string& parentPath) {
    const std::string placeholder = file + ": object " + ChildPath(parentPath, "?");
    if (!j.is_object()) throw ContentError(placeholder + ": expected an object");
    // Tested before the name, because a nested entry may omit it and keep the name its copy came
    // with.
    if (j.contains("prefab")) return BuildNested(j, parent, parentPath);
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        throw ContentError(placeholder + ": name: expected a non-empty string");
    }
    const std::string path = ChildPath(parentPath, j["name"].get<std::string>());
    GameObject* obj = store.CreateObject(j["name"].get<std::string>(), parent);
    if (!parent) roots.push_back(obj);  // so a failure below still cleans it up
    const std::string where = file + ": object " + path;
    ApplyObjectValues(j, *obj, where, false);
    if (j.contains("components")) AddComponents(j["components"], *obj, path);
    if (j.contains("children")) {
        if (!j["children"].is_array()) throw ContentError(where + ": children: expected a list");
        for (const json& child : j["children"]) BuildObject(child, &obj->transform, path);
    }
    if (!parent) roots.pop_back();
    return obj;
}

// Copies the template the resolver supplies, then lays this entry's values over the copy. Nothing
// is queued in pending: only component entries written in this document go there.
GameObject* PrefabLoader::BuildNested(const json& j, Transform* parent, const std::string& parentPath) {
    const std::string where = file + ": object " + ChildPath(parentPath, "?");
    if (!j["prefab"].is_string()) throw ContentError(where + ": prefab: expected a resource path");
    const std::string prefabPath = j["prefab"].get<std::string>();
    // An unset resolver ends in the same error as an unknown path.
    GameObject* source = resolvers.prefab ? resolvers.prefab(prefabPath) : nullptr;
    if (!source) throw ContentError(where + ": prefab: no prefab \"" + prefabPath + "\"");
    GameObject* obj = store.Instantiate(*source, parent);
    if (!parent) roots.push_back(obj);
    // The label takes the name the copy has before the overrides, so messages show that one even
    // when the entry sets "name".
    ApplyObjectValues(j, *obj, file + ": object " + ChildPath(parentPath, obj->name), true);
    if (!parent) roots.pop_back();
    return obj;
}

// All keys are checked before the first value is applied. Absent keys leave the object as it is,
// which lets a nested entry override just a few values; it may not carry components or children.
void PrefabLoader::ApplyObjectValues(const json& j, GameObject& obj, const std::string& where, bool nested) {
    for (const auto& [key, value] : j.items()) {
        if (!kObjectKeys.count(key) || (nested && (key == "components" || key == "children"))) {
            throw ContentError(where + ": " + key + ": unknown key");
        }
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw ContentError(where + ": name: expected a string");
        obj.name = j["name"].get<std::string>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw ContentError(where + ": active: expected true or false");
        obj.SetActive(j["active"].get<bool>());
    }
    if (j.contains("layer")) {
        const json& l = j["layer"];
        // The type test guards get<int>, which throws its own error on a string. 3.0 is refused
        // too, being stored as a floating-point number.
        if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 15) {
            throw ContentError(where + ": layer: expected an integer from 0 to 15");
        }
        obj.SetLayer(l.get<int>());
    }
    if (j.contains("position")) obj.transform.SetLocalPosition(ReadVector(j["position"], where, "position"));
    if (j.contains("rotation"))
        obj.transform.SetLocalRotation(Quaternion::Euler(ReadVector(j["rotation"], where, "rotation")));
    if (j.contains("scale")) obj.transform.SetLocalScale(ReadVector(j["scale"], where, "scale"));
}

void PrefabLoader::AddComponents(const json& list, GameObject& obj, const std::string& objPath) {
    const std::string where = file + ": object " + objPath;
    if (!list.is_array()) throw ContentError(where + ": components: expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        // Entries are labelled by index until the type is known: the second one is
        // "components[1]".
        const std::string at = where + ": components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("component") || !cj["component"].is_string()) {
            throw ContentError(at + ": expected an object with a \"component\" type name");
        }
        const std::string type = cj["component"].get<std::string>();
        const ComponentType* kind = ComponentRegistry::Find(type);
        if (!kind) throw ContentError(at + ": unknown component type \"" + type + "\"");
        const std::string cwhere = where + ": component " + type;
        // First pass over the fields: Describe runs with a Values reader, then the key check
        // rejects leftovers such as a misspelt field.
        Component* added = obj.AddComponent(*kind, [&](Component& c) {
            if (cj.contains("enabled")) {
                if (!cj["enabled"].is_boolean()) throw ContentError(at + ": enabled: expected true or false");
                c.SetEnabled(cj["enabled"].get<bool>());
            }
            JsonFieldReader reader(cj, cwhere, JsonFieldReader::Pass::Values, resolvers);
            c.Describe(reader);
            reader.CheckAllKeysUsed(kComponentKeys);
        });
        // Keeps a pointer to the entry, not a copy, for the second pass.
        pending.push_back({added, &cj, cwhere});
    }
}

// Runs Describe again on the same fields with the References pass, in the order the components
// were added. A Describe must therefore work when called twice.
void PrefabLoader::ResolveReferences() {
    for (const PendingRefs& p : pending) {
        JsonFieldReader reader(*p.fields, p.where, JsonFieldReader::Pass::References, resolvers);
        p.component->Describe(reader);
    }
}

// In a prefab, paths start below the root and "." is the root itself. In a scene, the first part
// names a root.
GameObject* PrefabLoader::FindByPath(const std::string& path) const {
    if (prefabMode) {
        GameObject* root = roots.front();
        if (path == ".") return root;
        Transform* t = root->transform.Find(path);
        return t ? t->gameObject : nullptr;
    }
    // "Tank/Body/Gun" splits into the root name "Tank" and the rest "Body/Gun"; without a slash
    // the whole path is the root name.
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    // Roots may share a name. A bare name gives the first of them, while a longer path moves on to
    // the next namesake when the rest is not found.
    for (GameObject* root : roots) {
        if (root->name != first) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform.Find(path.substr(slash + 1))) return t->gameObject;
    }
    return nullptr;
}

// Accepts "path" or "path:Type". On failure it fills why and returns false instead of throwing.
bool PrefabLoader::ResolveRef(const std::string& ref, RefSlot& slot, std::string& why) const {
    // Splits at the last colon: "Body/Gun:Sprite" gives the path "Body/Gun" and the type "Sprite".
    const auto colon = ref.rfind(':');
    const std::string path = colon == std::string::npos ? ref : ref.substr(0, colon);
    GameObject* obj = FindByPath(path);
    if (!obj) {
        why = "no object \"" + path + "\" in this file";
        return false;
    }
    if (colon == std::string::npos) {
        if (slot.AssignFrom(*obj)) return true;
        why = "object \"" + path + "\" has no component of the field's type";
        return false;
    }
    const std::string type = ref.substr(colon + 1);
    for (const auto& c : obj->Components()) {
        // The first component with this type name decides; a second one of the same type is not
        // tried.
        if (ComponentRegistry::NameOf(*c) != type) continue;
        if (slot.Assign(c.get())) return true;
        why = type + " on \"" + path + "\" is not of the field's type";
        return false;
    }
    why = "object \"" + path + "\" has no " + type;
    return false;
}

}  // namespace varn
