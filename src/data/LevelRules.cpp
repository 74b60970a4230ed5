#include "data/LevelRules.h"

#include <fstream>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "data/LevelCodes.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ResourceStore.h"

namespace varn {

namespace {

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Whether any template of that kind is authored: pictures alone, before the templates are
// written, do not count.
bool HasTemplates(const ResourceStore& store, const std::string& top) {
    return !store.ListFolder(top, {ResourceStore::PrefabExtension}).empty();
}

// The number of templates in folder, once any template of its kind is authored.
std::optional<int> CountTemplates(const ResourceStore& store, bool authored, const std::string& folder) {
    if (!authored) return std::nullopt;
    return static_cast<int>(store.ListFolder(folder, {ResourceStore::PrefabExtension}).size());
}

// Whether a soldier template's enemy starts passive: its root's VarnEnemy with "Passive" true.
// A template that cannot be read counts as awake, so that the check stays quiet about it.
bool StartsPassive(const std::filesystem::path& file) {
    std::string error;
    const nlohmann::json doc = JsonFile::Read(file, error).value_or(nlohmann::json());
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return false;
    const nlohmann::json& root = doc["root"];
    const auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return false;
    for (const nlohmann::json& c : *components) {
        if (c.is_object() && c.value("component", "") == "VarnEnemy") {
            const auto passive = c.find("Passive");
            return passive != c.end() && passive->is_boolean() && passive->get<bool>();
        }
    }
    return false;
}

std::optional<std::vector<bool>> SoldiersStartingPassive(const ResourceStore& store, bool authored,
                                                         int mission) {
    if (!authored) return std::nullopt;
    std::vector<bool> passive;
    for (const std::string& path :
         store.ListFolder(LevelRules::SoldierFolder(mission), {ResourceStore::PrefabExtension}))
        passive.push_back(StartsPassive(store.Root() / (path + ResourceStore::PrefabExtension)));
    return passive;
}

}  // namespace

std::string LevelRules::SideObjectFolder(int mission) {
    return "Ground/SideObjs/Lvl" + std::to_string(mission);
}

std::string LevelRules::SoldierFolder(int mission) {
    return "Enemies/Lvl" + std::to_string(mission) + "/Soldier";
}

std::string LevelRules::PickUpTemplate(int id) {
    return (LevelCodes::IsPickUpTemplateId(id) ? "PickUps/PickUp" : "Guns/Gun") + std::to_string(id);
}

LevelRules LevelRules::FromResources(const std::filesystem::path& resourcesRoot) {
    LevelRules rules;
    if (!IsFolder(resourcesRoot)) return rules;
    const auto store = std::make_shared<ResourceStore>(resourcesRoot);
    // Whether each kind is authored at all: asked once, not for every mission.
    const bool sideObjects = HasTemplates(*store, "Ground/SideObjs");
    const bool soldiers = HasTemplates(*store, "Enemies");
    for (int mission = 0; mission < rules.missions; ++mission) {
        rules.sideObjectTemplates.push_back(CountTemplates(*store, sideObjects, SideObjectFolder(mission)));
        rules.soldierTemplates.push_back(CountTemplates(*store, soldiers, SoldierFolder(mission)));
        rules.soldierStartsPassive.push_back(SoldiersStartingPassive(*store, soldiers, mission));
    }
    const bool pickUps = HasTemplates(*store, "PickUps");
    const bool guns = HasTemplates(*store, "Guns");
    rules.templateExists = [store, pickUps, guns](const std::string& path) {
        const bool authored = path.starts_with("PickUps/") ? pickUps
                              : path.starts_with("Guns/")  ? guns
                                                           : true;
        if (!authored) return true;  // that kind of template is not authored yet
        return store->HasFile(path + ResourceStore::PrefabExtension);
    };
    return rules;
}

}  // namespace varn
