// What the level tools check and draw a level file against: the template counts of the resource
// folders, and from the scene file the ground manager's obstacle templates (footprints, roles,
// pictures), the grid's corner, the player's start and the enemy manager's cells.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/LevelRules.h"

namespace varn {

class LevelContent {
public:
    LevelRules rules;
    // What could not be read; the rules then keep their defaults there (obstacles: not known).
    std::vector<std::string> warnings;

    static LevelContent Load(const std::filesystem::path& resources, const std::filesystem::path& sceneFile);

    // The resource path of a picture file under resources ("Ground/Obstacles/Crate"); empty
    // when it lies elsewhere.
    static std::string ResourcePathOf(const std::filesystem::path& resources, const std::string& file);
};

}  // namespace varn
