// What a level file is checked against: the number of stages, the general's stand cells and, where
// the assets are known, how many templates each list can choose from.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varn {

struct LevelRules {
    // One of the ground manager's obstacle templates, as the level tools see it.
    struct Obstacle {
        enum class Role { Cover, Hazard, Mine, MachineGun };
        std::string name;
        int gridX = 1;  // footprint, from the coded cell towards larger columns and rows
        int gridY = 1;
        Role role = Role::Cover;
        std::string picture;  // resource path of its sprite; empty when it has none

        // Cover and machine-gun posts stop the player; he can step onto hazards and mines.
        bool Solid() const { return role == Role::Cover || role == Role::MachineGun; }
    };

    int missions = 3;
    int stagesPerMission = 5;
    // The general's three stand positions (cell codes); soldiers beyond each row form the next group.
    std::array<int, 3> standCells{1029, 1052, 1073};
    int runInCell = 1012;  // where the general comes in from on stages 1 to 3
    int exitCell = 1076;   // where he escapes to
    int bossCell = 1026;   // where the boss stands on the last stage
    // The player's start (the level start point moved 3 units back) and the end of his walk-in.
    int playerStartCell = 1003;
    int walkInEndCell = 1006;
    // The columns whose centres the camera shows (half-width 7.5 around x 0).
    int firstVisibleColumn = 3;
    int lastVisibleColumn = 16;

    // The ground manager's obstacle templates in list order; none when not known, and then
    // obstacles are neither counted nor laid out.
    std::optional<std::vector<Obstacle>> obstacles;
    // Template counts; none where the templates are not known, and then not checked.
    std::vector<std::optional<int>> sideObjectTemplates;  // per mission, "Ground/SideObjs/Lvl" + mission
    std::vector<std::optional<int>> soldierTemplates;     // per mission, "Enemies/Lvl" + mission + "/Soldier"
    // Per mission, in the folder's order, whether each soldier template starts passive; none where
    // not known. Nothing wakes the boss stage's soldiers, so there they must start awake.
    std::vector<std::optional<std::vector<bool>>> soldierStartsPassive;
    // Whether a pick-up template ("PickUps/PickUp90", "Guns/Gun23") exists; empty: not checked.
    std::function<bool(const std::string& path)> templateExists;

    // The rules with the template counts of the resource folders that exist under resourcesRoot:
    // a list whose top folder ("Ground/SideObjs", "Enemies", "PickUps", "Guns") is absent is not
    // checked against templates.
    static LevelRules FromResources(const std::filesystem::path& resourcesRoot);

    static std::string SideObjectFolder(int mission);
    static std::string SoldierFolder(int mission);
    // "PickUps/PickUp" + id for ids 90 to 99, else "Guns/Gun" + id.
    static std::string PickUpTemplate(int id);
};

}  // namespace varn
