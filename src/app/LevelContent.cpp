/*
 * Reads what the level rules need from the scene file and the obstacle templates, without running
 * the scene. Load starts with the rules from the resources folder, then searches the scene's JSON
 * for three managers by component type and fills in what they state: obstacles, start cells and
 * enemy cells. The ground manager comes first because its corner is the origin that the start
 * cells are counted from. A cell that cannot be read keeps the value it had.
 */
#include "app/LevelContent.h"

#include <cmath>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "battlefield/GroundObj.h"
#include "platform/audio/AudioClipStore.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentError.h"
#include "platform/content/PrefabLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

namespace varn {

namespace {

using nlohmann::json;
constexpr int kMineZoneLayer = 12;

// The first component of that type anywhere among the scene's objects, with the path of its object.
struct Found {
    // Points into the searched JSON, which must outlive it; null when nothing was found.
    const json* component = nullptr;
    std::string path;
};

// Searches depth first: an object's own components, then its children, before the next sibling.
// The path joins the names from the root down, such as Battlefield/Ground.
Found FindComponent(const json& objects, const std::string& type, const std::string& parentPath) {
    if (!objects.is_array()) return {};
    for (const json& o : objects) {
        if (!o.is_object()) continue;
        const std::string path = (parentPath.empty() ? "" : parentPath + "/") + o.value("name", "");
        if (const auto components = o.find("components"); components != o.end() && components->is_array()) {
            for (const json& c : *components) {
                if (c.is_object() && c.value("component", "") == type) return {&c, path};
            }
        }
        if (const auto children = o.find("children"); children != o.end()) {
            if (Found f = FindComponent(*children, type, path); f.component) return f;
        }
    }
    return {};
}

std::optional<Vector3> PositionOf(const json& o) {
    const auto p = o.find("position");
    // No position means the origin; a malformed one gives nothing, so that callers can tell the
    // two apart.
    if (p == o.end()) return Vector3::Zero();
    if (!p->is_array() || p->size() != 3) return std::nullopt;
    for (const json& v : *p) {
        if (!v.is_number()) return std::nullopt;
    }
    return Vector3((*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>());
}

// The world position of the scene object at a reference path, adding the positions along it (the
// battlefield's markers sit under parents that neither turn nor scale).
std::optional<Vector3> ScenePosition(const json& objects, const std::string& path) {
    const json* level = &objects;
    Vector3 sum;
    size_t start = 0;
    // One name is taken per pass: for A/B, A is looked up among the roots, then B among A's
    // children. The positions add up, so A at (1, 0, 2) and B at (0, 0, 3) give (1, 0, 5).
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const json* next = nullptr;
        if (level && level->is_array()) {
            for (const json& o : *level) {
                if (o.is_object() && o.value("name", "") == name) {
                    next = &o;
                    break;
                }
            }
        }
        if (!next) return std::nullopt;
        const std::optional<Vector3> p = PositionOf(*next);
        if (!p) return std::nullopt;
        sum = sum + *p;
        if (slash == std::string::npos) return sum;
        const auto children = next->find("children");
        // With no children the level is null, and the next pass ends with nothing found.
        level = children == next->end() ? nullptr : &*children;
        start = slash + 1;
    }
    return std::nullopt;
}

std::optional<std::string> RefPath(const json& component, const char* field) {
    const auto f = component.find(field);
    if (f == component.end() || !f->is_object() || !f->contains("ref") || !(*f)["ref"].is_string())
        return std::nullopt;
    return (*f)["ref"].get<std::string>();
}

// The ground manager's cell under a world point (GetNodeAsPerPos).
int CellUnder(Vector3 point, Vector3 corner) {
    // Each coordinate is cut towards zero before the subtraction. With the corner at (-10, 0, 0),
    // the point (0.5, 0, 3.7) gives x = 0 + 10 and y = 3, so cell 1003.
    const int x = static_cast<int>(std::trunc(point.x)) - static_cast<int>(std::trunc(corner.x));
    const int y = static_cast<int>(std::trunc(point.z)) - static_cast<int>(std::trunc(corner.z));
    return x * 100 + y;
}

bool HasComponentNamed(const GameObject& root, const std::string& type) {
    for (const auto& c : root.Components()) {
        if (ComponentRegistry::NameOf(*c) == type) return true;
    }
    for (const Transform* child : root.transform.Children()) {
        if (HasComponentNamed(*child->gameObject, type)) return true;
    }
    return false;
}

bool HasMineZoneTrigger(const GameObject& root) {
    for (const Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        if (c->IsTrigger() && c->GetGameObject()->Layer() == kMineZoneLayer) return true;
    }
    return false;
}

}  // namespace

std::string LevelContent::ResourcePathOf(const std::filesystem::path& resources, const std::string& file) {
    // By name alone: the picture's file was named from this same folder, so no disk look-up is needed.
    std::error_code error;
    // Both paths are made absolute and cleared of . and .. steps first, so a relative folder and
    // an absolute file can still be compared.
    const auto normal = [&error](const std::filesystem::path& p) {
        return std::filesystem::absolute(p, error).lexically_normal();
    };
    const std::filesystem::path relative = normal(file).lexically_relative(normal(resources));
    // A path that leads with .. lies outside the resources folder and has no resource path.
    if (error || relative.empty() || relative.begin()->string() == "..") return "";
    // The extension goes: Dev/Crate.png gives Dev/Crate, and Crate.png at the top gives Crate.
    return relative.parent_path().empty() ? relative.stem().string()
                                          : (relative.parent_path() / relative.stem()).generic_string();
}

namespace {

using Role = LevelRules::Obstacle::Role;

Role RoleOf(const GameObject& t, const GroundObj& g) {
    // The first match wins, so a dangerous object that also holds a mine is a hazard.
    if (g.IsDanger) return Role::Hazard;
    if (HasComponentNamed(t, "VarnGunMachineEnemy")) return Role::MachineGun;
    if (HasComponentNamed(t, "Mine") || HasMineZoneTrigger(t)) return Role::Mine;
    return Role::Cover;
}

// The ground manager's obstacle templates, as the level tools see them; none (with a warning)
// when one of them is not a GroundObj template.
std::optional<std::vector<LevelRules::Obstacle>> ReadObstacles(const std::filesystem::path& resources,
                                                               const json& list, const std::string& where,
                                                               std::vector<std::string>& warnings) {
    ResourceStore store(resources);
    AudioClipStore::AddLoaderTo(store, AudioClipStore::Render::WhenNeeded);  // laid out, never heard
    std::vector<LevelRules::Obstacle> obstacles;
    for (size_t i = 0; i < list.size(); ++i) {
        // contains is asked before the index, as [] on a const JSON object needs the key to be
        // there.
        const bool isPrefab =
            list[i].is_object() && list[i].contains("prefab") && list[i]["prefab"].is_string();
        const GameObject* t = isPrefab ? store.LoadPrefab(list[i]["prefab"].get<std::string>()) : nullptr;
        const GroundObj* g = t ? t->GetComponent<GroundObj>() : nullptr;
        // Covers an entry without a prefab path, a null template and one without a GroundObj on
        // its root.
        if (!g) {
            warnings.push_back(where + "[" + std::to_string(i) +
                               "]: not a GroundObj template; obstacles are not laid out");
            return std::nullopt;
        }
        LevelRules::Obstacle o{t->name, g->GridX, g->GridY, RoleOf(*t, *g), ""};
        if (const auto* sprite = t->GetComponentInChildren<SpriteRenderer>(true); sprite && sprite->sprite)
            o.picture = LevelContent::ResourcePathOf(resources, sprite->sprite->path);
        obstacles.push_back(o);
    }
    return obstacles;
}

void ReadEnemyCells(const json& manager, LevelRules& rules) {
    // Writes only when the field is there as an integer; otherwise the value already in the rules
    // stays.
    const auto cell = [&](const char* field, int& into) {
        if (manager.contains(field) && manager[field].is_number_integer()) into = manager[field].get<int>();
    };
    // An array of another length is ignored whole, while a bad entry in a fitting array just keeps
    // its old cell.
    if (manager.contains("ArmyGenStandPos") && manager["ArmyGenStandPos"].is_array() &&
        manager["ArmyGenStandPos"].size() == rules.standCells.size()) {
        for (size_t i = 0; i < rules.standCells.size(); ++i) {
            if (manager["ArmyGenStandPos"][i].is_number_integer())
                rules.standCells[i] = manager["ArmyGenStandPos"][i].get<int>();
        }
    }
    cell("ExitGatePos", rules.exitCell);
    cell("ArmyGenRunStartPos", rules.runInCell);
}

}  // namespace

LevelContent LevelContent::Load(const std::filesystem::path& resources,
                                const std::filesystem::path& sceneFile) {
    LevelContent content;
    content.rules = LevelRules::FromResources(resources);
    std::error_code missing;
    if (!std::filesystem::exists(sceneFile, missing)) return content;  // no scene: nothing more is known
    json scene;
    try {
        scene = PrefabLoader::ReadJsonFile(sceneFile);
    } catch (const ContentError& e) {
        content.warnings.push_back(std::string(e.what()) + "; obstacles are not laid out");
        return content;
    }
    const std::string where = sceneFile.string();
    // The choice between the two yields a copy, kept alive by this reference until Load returns;
    // the Found pointers below point into it.
    const json& objects = scene.contains("objects") ? scene["objects"] : json::array();
    LevelRules& rules = content.rules;

    // Used when the manager or its disRef gives no position.
    Vector3 corner(-10, 0, 0);
    if (const Found ground = FindComponent(objects, "VarnGroundManager", ""); ground.component) {
        if (const auto ref = RefPath(*ground.component, "disRef")) {
            if (const auto p = ScenePosition(objects, *ref)) corner = *p;
        }
        rules.obstacles = ReadObstacles(resources, ground.component->value("GroundObjPrefabs", json::array()),
                                        where + ": " + ground.path + ": VarnGroundManager: GroundObjPrefabs",
                                        content.warnings);
    } else {
        content.warnings.push_back(where + ": no VarnGroundManager; obstacles are not laid out");
    }
    // The cells below are measured from corner, so this block must follow the ground manager's.
    if (const Found levels = FindComponent(objects, "VarnLevelManager", ""); levels.component) {
        if (const auto ref = RefPath(*levels.component, "LevelStartPos")) {
            if (const auto p = ScenePosition(objects, *ref)) {
                // The stage reset puts the player 3 units back; his walk-in takes him 3.5 forward.
                rules.playerStartCell = CellUnder(*p - Vector3(0, 0, 3), corner);
                // -3 + 3.5 = 0.5 past the mark. With the mark at (0, 0, 5) and the corner at (-10,
                // 0, 0), the start is cell 1002 and the walk-in ends in 1005.
                rules.walkInEndCell = CellUnder(*p + Vector3(0, 0, 0.5f), corner);
            } else {
                content.warnings.push_back(where + ": LevelStartPos " + *ref +
                                           " is not found; the start is taken at " +
                                           std::to_string(rules.playerStartCell));
            }
        }
    }
    // Without this manager the enemy cells keep their values, and no warning is given.
    if (const Found enemies = FindComponent(objects, "VarnEnemyManager", ""); enemies.component)
        ReadEnemyCells(*enemies.component, rules);
    return content;
}

}  // namespace varn
