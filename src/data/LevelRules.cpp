#include "data/LevelRules.h"

#include <memory>
#include <system_error>

#include "data/LevelCodes.h"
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
    return IsFolder(store.Root() / top) && !store.ListFolder(top, {ResourceStore::PrefabExtension}).empty();
}

// The number of templates in folder, once any template of its kind is authored.
std::optional<int> CountTemplates(const ResourceStore& store, const std::string& top,
                                  const std::string& folder) {
    if (!HasTemplates(store, top)) return std::nullopt;
    return static_cast<int>(store.ListFolder(folder, {ResourceStore::PrefabExtension}).size());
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
    for (int mission = 0; mission < rules.missions; ++mission) {
        rules.sideObjectTemplates.push_back(
            CountTemplates(*store, "Ground/SideObjs", SideObjectFolder(mission)));
        rules.soldierTemplates.push_back(CountTemplates(*store, "Enemies", SoldierFolder(mission)));
    }
    const bool pickUps = HasTemplates(*store, "PickUps");
    const bool guns = HasTemplates(*store, "Guns");
    rules.templateExists = [store, pickUps, guns](const std::string& path) {
        const bool authored = path.starts_with("PickUps/") ? pickUps
                              : path.starts_with("Guns/")  ? guns
                                                           : true;
        if (!authored) return true;  // that kind of template is not authored yet
        std::error_code noFile;      // a name too long for the file system is no file
        return std::filesystem::is_regular_file(store->Root() / (path + ResourceStore::PrefabExtension),
                                                noFile);
    };
    return rules;
}

}  // namespace varn
