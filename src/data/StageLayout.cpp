/*
 * Lays a stage's obstacles out on a field map and derives from it the fixed places, the soldiers'
 * wake groups and the paths between cells. The constructor does all the placing and notes overlaps
 * as it goes; afterwards the field stays as it is, which lets the path finders be built at the
 * first search and kept. Place lists are put together from the cells in the rules, and whether the
 * stage is the boss stage decides which of them apply.
 */
#include "data/StageLayout.h"

#include "data/LevelCodes.h"
#include "data/TextJoin.h"
#include "data/VarnLevel.h"
#include "grid/Pathfinding.h"

namespace varn {

StageLayout::StageLayout(const LevelRules& rules, int stage, const Codes& codes)
    : rules(rules), stage(stage) {
    for (const Listed& obstacle : codes.groundObjs) {
        if (const LevelRules::Obstacle* kind = ObstacleOf(obstacle.code)) {
            // Place returns the index of an obstacle already there, or None, so an obstacle adds
            // at most one overlap, always naming one listed before it.
            const int earlier = field.Place(obstacle.index, LevelCodes::ObjectCell(obstacle.code),
                                            kind->gridX, kind->gridY, kind->Solid());
            if (earlier != FieldMap::None) overlaps.push_back({obstacle.index, earlier});
        }
    }
}

StageLayout::Codes StageLayout::CodesOf(const VarnLevel& record) {
    const auto listed = [](const std::vector<std::int32_t>& list) {
        std::vector<Listed> out;
        for (size_t i = 0; i < list.size(); ++i) out.push_back({static_cast<int>(i), list[i]});
        return out;
    };
    // The order must match the members of Codes: all four have the same type, so a swapped pair
    // would still compile.
    return {listed(record.GroundObjs()), listed(record.SideObjs()), listed(record.PickUps()),
            listed(record.Enemies())};
}

std::vector<int> StageLayout::WakeGroups(const std::vector<Listed>& soldiers,
                                         const std::array<int, 3>& standCells) {
    std::array<int, kGroups> boundaries{};
    int k = 0;
    for (size_t b = 0; b < soldiers.size(); ++b) {
        const int row = LevelCodes::CellY(LevelCodes::ObjectCell(soldiers[b].code));
        // Each soldier is tested against one boundary only. With stand rows 10, 20 and 30 and
        // soldiers on rows 5, 25 and 26, the second opens group 1 although he is beyond two
        // stands, and the third opens group 2.
        if (k < kGroups && row > LevelCodes::CellY(standCells[static_cast<size_t>(k)])) {
            boundaries[static_cast<size_t>(k++)] = static_cast<int>(b);
        }
    }
    const int count = static_cast<int>(soldiers.size());
    std::vector<int> groups(soldiers.size(), kGroups - 1);
    // Later groups first, so that a soldier in two wake ranges keeps the earlier group.
    for (int g = kGroups - 1; g >= 0; --g) {
        // An unset boundary is 0, so a group that never opened starts at the head of the list.
        // With four soldiers, boundary 0 at index 2 and boundary 1 unset, group 2 first claims all
        // four, group 1 then takes 2 and 3, and group 0 takes 0 and 1.
        const int start = g == 0 ? 0 : boundaries[static_cast<size_t>(g - 1)];
        const int end = (g == kGroups - 1 || boundaries[static_cast<size_t>(g)] == 0)
                            ? count
                            : boundaries[static_cast<size_t>(g)];
        for (int i = start; i < end; ++i) groups[static_cast<size_t>(i)] = g;
    }
    return groups;
}

const LevelRules::Obstacle* StageLayout::ObstacleOf(int code) const {
    const int t = LevelCodes::TemplateIndex(code);
    // The result points into rules.obstacles and is valid only as long as that list is unchanged.
    if (code < 0 || !rules.obstacles || t >= static_cast<int>(rules.obstacles->size())) return nullptr;
    return &(*rules.obstacles)[static_cast<size_t>(t)];
}

std::string StageLayout::CellText(int cell) {
    return TextJoin::Of("(", LevelCodes::CellX(cell), ", ", LevelCodes::CellY(cell), ")");
}

StageLayout::Place StageLayout::PlayerStart() const {
    return {"start", "the player's start", rules.playerStartCell};
}

std::vector<int> StageLayout::WalkInCells() const {
    std::vector<int> cells;
    const int x = LevelCodes::CellX(rules.playerStartCell);
    // Steps towards higher rows in the start's column; the column of walkInEndCell is not looked
    // at, and an end row below the start's number gives no cells.
    for (int y = LevelCodes::CellY(rules.playerStartCell); y <= LevelCodes::CellY(rules.walkInEndCell); ++y)
        cells.push_back(LevelCodes::Cell(x, y));
    return cells;
}

std::vector<StageLayout::Place> StageLayout::GeneralRoute() const {
    std::vector<Place> route;
    if (IsBossStage()) return route;
    // The first stage has no run-in, so its route begins at stand 1.
    if (stage > 0) route.push_back({"run-in", "the general's run-in cell", rules.runInCell});
    for (size_t i = 0; i < rules.standCells.size(); ++i) {
        const std::string label = TextJoin::Of("stand ", static_cast<int>(i + 1));
        route.push_back({label, TextJoin::Of("the general's ", label), rules.standCells[i]});
    }
    route.push_back({"exit", "the exit gate", rules.exitCell});
    return route;
}

StageLayout::Place StageLayout::PlayerGoal() const {
    return IsBossStage() ? Place{"boss", "the boss's cell", rules.bossCell}
                         : Place{"exit", "the exit gate", rules.exitCell};
}

std::vector<StageLayout::Place> StageLayout::KeyPlaces() const {
    std::vector<Place> places{PlayerStart()};
    if (rules.walkInEndCell != rules.playerStartCell)
        places.push_back({"walk-in", "the end of the player's walk-in", rules.walkInEndCell});
    const std::vector<Place> route = GeneralRoute();
    places.insert(places.end(), route.begin(), route.end());
    // On other stages the route already ends with the exit, which is the player's goal there. On
    // the boss stage the route is empty, so the goal is added here.
    if (IsBossStage()) places.push_back(PlayerGoal());
    return places;
}

std::optional<std::vector<GridXY>> StageLayout::WalkerPath(int fromCell, int toCell) const {
    return Search(fromCell, toCell, false);
}

std::optional<std::vector<GridXY>> StageLayout::PlayerPath(int fromCell, int toCell) const {
    return Search(fromCell, toCell, true);
}

std::optional<std::vector<GridXY>> StageLayout::Search(int fromCell, int toCell, bool forPlayer) const {
    // Path finders of our own, one for the player's passable cells and one for walkers', laid out
    // once for the stage (a level check asks for a hundred paths); the game's finder
    // (Pathfinding::Instance) is given back.
    std::shared_ptr<Pathfinding>& finder = finders[forPlayer ? 1 : 0];
    if (!finder) {
        // Constructing a Pathfinding changes the static Instance, so the game's pointer is saved
        // first and put back once the new finder is ready.
        Pathfinding* const game = Pathfinding::Instance;
        finder = std::make_shared<Pathfinding>(FieldMap::Columns, FieldMap::Rows);
        field.ApplyTo(*finder, forPlayer);
        Pathfinding::Instance = game;
    }
    const auto path = finder->FindPath(LevelCodes::CellX(fromCell), LevelCodes::CellY(fromCell),
                                       LevelCodes::CellX(toCell), LevelCodes::CellY(toCell));
    if (!path) return std::nullopt;
    std::vector<GridXY> cells;
    cells.reserve(path->size());
    // Copied as plain coordinates, so the result does not depend on nodes that belong to the kept
    // finder.
    for (const PathNode* node : *path) cells.push_back({node->x, node->y});
    return cells;
}

}  // namespace varn
