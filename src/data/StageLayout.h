// One stage of a level file laid out on the field for the level tools: where its obstacles' footprints
// lie, the cells that the stage's fixed pieces use (the player's start and walk-in, the general's
// run-in, stand positions and exit, the boss), and the routes between them.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/LevelRules.h"
#include "grid/FieldMap.h"
#include "grid/Grid.h"

namespace varn {

class Pathfinding;
class VarnLevel;

class StageLayout {
public:
    // A list element that reads as a whole number: its index in the list and its code.
    struct Listed {
        int index = 0;
        int code = 0;
    };
    struct Codes {
        std::vector<Listed> groundObjs, sideObjs, pickUps, enemies;
    };
    // A cell that a fixed piece of the stage uses.
    struct Place {
        std::string label;  // short, for pictures: "stand 2"
        std::string title;  // for sentences: "the general's stand 2"
        int cell = 0;
    };
    // Two obstacles whose footprints share cells (GroundObjs indexes).
    struct Overlap {
        int obstacle = 0;
        int earlier = 0;
    };

    // stage is the stage within its mission, 0 to stagesPerMission - 1. Obstacles whose template is
    // not among rules.obstacles (or all, when those are not known) are left out. rules must
    // outlive the layout.
    StageLayout(const LevelRules& rules, int stage, const Codes& codes);

    // The lists of a record, as the game reads them (an element that is not a whole number throws,
    // naming the record and the element).
    static Codes CodesOf(const VarnLevel& record);

    static constexpr int kGroups = 3;
    // The group (0 to 2) the enemy manager wakes each listed soldier with: walking the list, the
    // first soldier beyond stand row k opens group k + 1, one boundary tested per soldier; a
    // boundary at index 0 reads as unset, and waking group 0 then wakes everyone.
    static std::vector<int> WakeGroups(const std::vector<Listed>& soldiers,
                                       const std::array<int, 3>& standCells);

    const FieldMap& Field() const { return field; }
    const std::vector<Overlap>& Overlaps() const { return overlaps; }
    bool IsBossStage() const { return stage == rules.stagesPerMission - 1; }
    // The obstacle template of a GroundObjs code; null when it is not known.
    const LevelRules::Obstacle* ObstacleOf(int code) const;

    Place PlayerStart() const;
    // The cells of the player's walk-in, from his start to its end, in his column.
    std::vector<int> WalkInCells() const;
    // The general's walk through the stage, in order: his run-in cell (stages 1 to 3), his three
    // stand positions and the exit; empty on the boss stage.
    std::vector<Place> GeneralRoute() const;
    // Where the player is heading: the exit, or the boss on the boss stage.
    Place PlayerGoal() const;
    // Every place above, the start first.
    std::vector<Place> KeyPlaces() const;

    // Shortest paths between two cells (both included), as a walker goes (every obstacle blocks)
    // or as the player can (only solid cover stops him); none when there is none.
    std::optional<std::vector<GridXY>> WalkerPath(int fromCell, int toCell) const;
    std::optional<std::vector<GridXY>> PlayerPath(int fromCell, int toCell) const;

    // "(10, 29)".
    static std::string CellText(int cell);

private:
    std::optional<std::vector<GridXY>> Search(int fromCell, int toCell, bool forPlayer) const;

    const LevelRules& rules;
    int stage;
    FieldMap field;
    std::vector<Overlap> overlaps;
    // Walkers' and the player's path finders, made at the first search (the field never changes).
    mutable std::array<std::shared_ptr<Pathfinding>, 2> finders;
};

}  // namespace varn
