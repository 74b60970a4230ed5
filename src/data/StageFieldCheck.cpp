/*
 * Checks one stage's record against its laid-out field and passes each problem found to a report
 * callback. The constructor builds a StageLayout from the codes and indexes the obstacles by their
 * list position; Run then only reads that shared state, so no check changes what another sees. The
 * group check needs just the stand cells, while the others need the obstacle templates and are
 * skipped when those are not known. Some checks stay silent about a mistake that another one
 * already reports.
 */
#include "data/StageFieldCheck.h"

#include <array>
#include <unordered_map>

#include "data/LevelCodes.h"
#include "data/TextJoin.h"
#include "data/VarnLevel.h"

namespace varn {

namespace {

constexpr int kGroups = StageLayout::kGroups;

int RowOf(int code) {
    return LevelCodes::CellY(LevelCodes::ObjectCell(code));
}

// The group a soldier's row puts him in: how many stand rows he lies beyond.
int GroupByRow(int row, const std::array<int, 3>& stands) {
    // Needs the stand rows in rising order. The comparison is strict and stops at the last group:
    // with stand rows 10, 20 and 30, row 10 gives group 0, row 11 group 1, and row 25 or 40 group
    // 2, so the third stand is not tested.
    int g = 0;
    while (g < kGroups - 1 && row > LevelCodes::CellY(stands[static_cast<size_t>(g)])) ++g;
    return g;
}

}  // namespace

StageFieldCheck::StageFieldCheck(const LevelRules& rules, int stage, const StageLayout::Codes& codes,
                                 Report report)
    : rules(rules), stage(stage), codes(codes), report(std::move(report)), layout(rules, stage, codes) {
    // The map holds pointers into codes.groundObjs, so that vector must outlive this object and
    // must not grow or shrink meanwhile.
    for (const StageLayout::Listed& o : codes.groundObjs) obstacleByIndex.emplace(o.index, &o);
}

const StageLayout::Listed* StageFieldCheck::ObstacleAt(int index) const {
    const auto found = obstacleByIndex.find(index);
    return found == obstacleByIndex.end() ? nullptr : found->second;
}

void StageFieldCheck::Run(bool soldiersInOrder) const {
    // Both groupings compared there assume rising rows; an unsorted list would yield mismatches
    // that only repeat the ordering problem.
    if (soldiersInOrder && !layout.IsBossStage()) CheckGroups();
    // Without templates the layout has placed no footprints, so every cell would look free and the
    // remaining checks would prove nothing.
    if (!rules.obstacles) return;
    CheckObstacles();
    CheckPlaces();
    CheckRoutes();
    CheckSoldiers();
    CheckPickUps();
}

std::string StageFieldCheck::ObstacleText(int index) const {
    const StageLayout::Listed* o = ObstacleAt(index);
    const LevelRules::Obstacle* kind = o ? layout.ObstacleOf(o->code) : nullptr;
    if (kind) return TextJoin::Of(VarnLevel::GroundObjsKey, "[", index, "] (", kind->name, ")");
    return TextJoin::Of(VarnLevel::GroundObjsKey, "[", index, "]");
}

void StageFieldCheck::CheckGroups() const {
    if (codes.enemies.empty()) return;
    const StageLayout::Listed& first = codes.enemies.front();
    const int firstStandRow = LevelCodes::CellY(rules.standCells[0]);
    // A first soldier beyond the first stand row would put a boundary at index 0, which WakeGroups
    // reads as unset. One report covers that, and returning here avoids a further one for each
    // later soldier.
    if (RowOf(first.code) > firstStandRow) {
        report(VarnLevel::EnemiesKey, first.index,
               TextJoin::Of(first.code, ": the first soldier lies beyond stand row ", firstStandRow,
                            ": group 0 is empty, and waking it wakes every soldier"));
        return;
    }
    // byList runs parallel to codes.enemies, so it is read by position i, while the report uses
    // the element's own index. With stand rows 10, 20 and 30 and soldiers on rows 5, 25 and 26,
    // the rows give groups 0, 2, 2 but the list gives 0, 1, 2, so the second soldier is reported.
    const std::vector<int> byList = StageLayout::WakeGroups(codes.enemies, rules.standCells);
    for (size_t i = 0; i < codes.enemies.size(); ++i) {
        const int row = RowOf(codes.enemies[i].code);
        const int byRow = GroupByRow(row, rules.standCells);
        if (byRow == byList[i]) continue;
        report(VarnLevel::EnemiesKey, codes.enemies[i].index,
               TextJoin::Of(codes.enemies[i].code, ": row ", row, " puts him in group ", byRow,
                            ", but the enemy manager wakes him with group ", byList[i],
                            " (each group opens at the first soldier beyond a stand row, one boundary per "
                            "soldier)"));
    }
}

void StageFieldCheck::CheckObstacles() const {
    for (const StageLayout::Listed& o : codes.groundObjs) {
        const LevelRules::Obstacle* kind = layout.ObstacleOf(o.code);
        if (!kind) continue;
        const int cell = LevelCodes::ObjectCell(o.code);
        // Cells count from 0, so a sum equal to Columns still fits: a footprint 3 wide starting at
        // Columns - 3 fills the last three columns, and one starting at Columns - 2 is reported.
        if (LevelCodes::CellX(cell) + kind->gridX > LevelCodes::Columns ||
            LevelCodes::CellY(cell) + kind->gridY > LevelCodes::Rows) {
            report(
                VarnLevel::GroundObjsKey, o.index,
                TextJoin::Of(o.code, ": the footprint of ", kind->name, " (", kind->gridX, " x ", kind->gridY,
                             " from ", StageLayout::CellText(cell), ") runs past the field's edge"));
        }
    }
    for (const StageLayout::Overlap& overlap : layout.Overlaps()) {
        if (const StageLayout::Listed* o = ObstacleAt(overlap.obstacle)) {
            report(VarnLevel::GroundObjsKey, o->index,
                   TextJoin::Of(o->code, ": its footprint overlaps ", ObstacleText(overlap.earlier)));
        }
    }
}

void StageFieldCheck::CheckPlaces() const {
    // The problem is filed under the obstacle that covers the cell, since that is the list element
    // to move.
    const auto covered = [&](int cell, const std::string& what) {
        const int cover = layout.Field().CoverAt(LevelCodes::CellX(cell), LevelCodes::CellY(cell));
        if (const StageLayout::Listed* o = cover == FieldMap::None ? nullptr : ObstacleAt(cover)) {
            report(VarnLevel::GroundObjsKey, o->index,
                   TextJoin::Of(o->code, ": covers ", what, " at ", StageLayout::CellText(cell)));
        }
    };
    for (const int cell : layout.WalkInCells()) covered(cell, "the player's walk-in");
    for (const StageLayout::Place& place : layout.KeyPlaces()) {
        // The walk-in loop above has dealt with these two cells; testing them again would report
        // the same obstacle twice.
        if (place.cell != rules.playerStartCell && place.cell != rules.walkInEndCell)
            covered(place.cell, place.title);
    }
}

void StageFieldCheck::CheckRoutes() const {
    const FieldMap& field = layout.Field();
    const auto open = [&](int cell) {
        return field.WalkerCanPass(LevelCodes::CellX(cell), LevelCodes::CellY(cell));
    };
    const std::vector<StageLayout::Place> route = layout.GeneralRoute();
    // Written as i + 1 < size because the route is empty on the boss stage, where size() - 1 would
    // wrap to a huge unsigned value.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const StageLayout::Place& from = route[i];
        const StageLayout::Place& to = route[i + 1];
        // A leg with a covered end is skipped: CheckPlaces names the obstacle on that cell, and a
        // missing path would only repeat it. The index -1 below is used because no single obstacle
        // is to blame for a closed route.
        if (!open(from.cell) || !open(to.cell) || layout.WalkerPath(from.cell, to.cell)) continue;
        report(
            VarnLevel::GroundObjsKey, -1,
            TextJoin::Of("the general finds no path from ", from.title, " ", StageLayout::CellText(from.cell),
                         " to ", to.title, " ", StageLayout::CellText(to.cell)));
    }
    const StageLayout::Place start = layout.PlayerStart();
    const StageLayout::Place goal = layout.PlayerGoal();
    // The ends are tested with the walker's stricter rule, matching CheckPlaces, which objects to
    // any obstacle on them. The search itself uses the player's rule, so cover that is not solid
    // does not close his way.
    if (open(start.cell) && open(goal.cell) && !layout.PlayerPath(start.cell, goal.cell)) {
        report(VarnLevel::GroundObjsKey, -1,
               TextJoin::Of("the player finds no way from his start ", StageLayout::CellText(start.cell),
                            " to ", goal.title, " ", StageLayout::CellText(goal.cell)));
    }
}

void StageFieldCheck::CheckSoldiers() const {
    for (const StageLayout::Listed& s : codes.enemies) {
        const int cell = LevelCodes::ObjectCell(s.code);
        const int x = LevelCodes::CellX(cell);
        const int cover = layout.Field().CoverAt(x, LevelCodes::CellY(cell));
        if (cover != FieldMap::None) {
            report(VarnLevel::EnemiesKey, s.index, TextJoin::Of(s.code, ": stands on ", ObstacleText(cover)));
        }
        // Both limits are inclusive. This test is independent of the one above, so one soldier can
        // get two reports.
        if (x < rules.firstVisibleColumn || x > rules.lastVisibleColumn) {
            report(VarnLevel::EnemiesKey, s.index,
                   TextJoin::Of(s.code, ": column ", x, " lies outside the camera's view (columns ",
                                rules.firstVisibleColumn, " to ", rules.lastVisibleColumn, ")"));
        }
    }
}

void StageFieldCheck::CheckPickUps() const {
    const FieldMap& field = layout.Field();
    const int start = rules.playerStartCell;
    // From a blocked start no pick-up could be reached; the reach test is then dropped instead of
    // blaming each pick-up in turn.
    const bool startOpen = field.PlayerCanPass(LevelCodes::CellX(start), LevelCodes::CellY(start));
    // Whether the player reaches a cell from his start, searched once per cell.
    std::unordered_map<int, bool> reached;
    const auto reachable = [&](int cell) {
        // try_emplace inserts only when the cell is new, and fresh tells which case it was, so two
        // pick-ups on one cell cost one path search.
        const auto [it, fresh] = reached.try_emplace(cell, false);
        if (fresh) it->second = layout.PlayerPath(start, cell).has_value();
        return it->second;
    };
    for (const StageLayout::Listed& p : codes.pickUps) {
        const int cell = LevelCodes::ObjectCell(p.code);
        const int x = LevelCodes::CellX(cell);
        const int y = LevelCodes::CellY(cell);
        if (!field.PlayerCanPass(x, y)) {
            report(VarnLevel::PickUpsKey, p.index,
                   TextJoin::Of(p.code, ": lies under ", ObstacleText(field.CoverAt(x, y)),
                                ", where the player cannot go"));
        } else if (startOpen && !reachable(cell)) {
            report(VarnLevel::PickUpsKey, p.index,
                   TextJoin::Of(p.code, ": the player cannot reach it from his start ",
                                StageLayout::CellText(start)));
        }
    }
}

}  // namespace varn
