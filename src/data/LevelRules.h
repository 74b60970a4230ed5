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
    int missions = 3;
    int stagesPerMission = 5;
    // The general's three stand positions (cell codes); soldiers beyond each row form the next group.
    std::array<int, 3> standCells{1029, 1052, 1073};

    // Template counts; none where the templates are not known, and then not checked.
    std::optional<int> obstacleTemplates;                 // the ground manager's obstacle templates
    std::vector<std::optional<int>> sideObjectTemplates;  // per mission, "Ground/SideObjs/Lvl" + mission
    std::vector<std::optional<int>> soldierTemplates;     // per mission, "Enemies/Lvl" + mission + "/Soldier"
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
