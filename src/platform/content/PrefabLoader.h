// Builds objects from a prefab or scene file into a template store: objects, their components in
// order with field values, children, nested prefabs, and references by path inside the file.
//
//   prefab: {"root": OBJECT}          scene: {"objects": [OBJECT, ...]}
//   OBJECT: {"name", "active", "layer", "position", "rotation", "scale", "components": [...],
//            "children": [OBJECT, ...]}  or  {"prefab": "Guns/Gun5", overrides of name..scale}
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/JsonFieldReader.h"

namespace varn {

class Scene;

class PrefabLoader {
public:
    // resolvers.prefab and resolvers.asset serve nested prefabs and asset fields; the loader
    // supplies the in-file reference resolver itself.
    PrefabLoader(Scene& store, JsonFieldReader::Resolvers resolvers);

    // The root of a prefab document, built in the store. Throws ContentError naming file,
    // object path and field; nothing is left behind in the store then.
    GameObject* LoadPrefab(const nlohmann::json& document, const std::string& file);
    // The root objects of a scene document, built in the store, in file order.
    std::vector<GameObject*> LoadScene(const nlohmann::json& document, const std::string& file);

    // Parses a JSON file; a missing or malformed file throws ContentError naming it (and the
    // place of a syntax error).
    static nlohmann::json ReadJsonFile(const std::filesystem::path& path);

private:
    struct PendingRefs {
        Component* component;
        const nlohmann::json* fields;
        std::string where;
    };

    std::vector<GameObject*> Build(const std::vector<const nlohmann::json*>& objects, const std::string& file,
                                   bool prefab);
    GameObject* BuildObject(const nlohmann::json& j, Transform* parent, const std::string& parentPath);
    GameObject* BuildNested(const nlohmann::json& j, Transform* parent, const std::string& parentPath);
    void ApplyObjectValues(const nlohmann::json& j, GameObject& obj, const std::string& where, bool nested);
    void AddComponents(const nlohmann::json& list, GameObject& obj, const std::string& objPath);
    void ResolveReferences();
    bool ResolveRef(const std::string& ref, RefSlot& slot, std::string& why) const;
    GameObject* FindByPath(const std::string& path) const;

    Scene& store;
    JsonFieldReader::Resolvers resolvers;
    std::string file;
    bool prefabMode = true;
    std::vector<GameObject*> roots;
    std::vector<PendingRefs> pending;
};

}  // namespace varn
