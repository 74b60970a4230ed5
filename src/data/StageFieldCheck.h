// The rules of one stage's record that need the field laid out: the soldier groups the enemy
// manager makes, and, where the obstacle templates are known, footprints that overlap or run off
// the field, the fixed pieces' cells left free, the general's route and the player's way to his
// goal open, soldiers in view and off obstacles, pick-ups within the player's reach.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "data/LevelRules.h"
#include "data/StageLayout.h"

namespace varn {

class StageFieldCheck {
public:
    // Reports one problem: the list key (empty for the record), the element (-1 for the list) and
    // the message.
    using Report = std::function<void(const std::string& key, int index, const std::string& message)>;

    StageFieldCheck(const LevelRules& rules, int stage, const StageLayout::Codes& codes, Report report);

    // soldiersInOrder: the soldiers are listed by rising row (else their groups are not checked).
    void Run(bool soldiersInOrder) const;

private:
    void CheckGroups() const;
    void CheckObstacles() const;
    void CheckPlaces() const;
    void CheckRoutes() const;
    void CheckSoldiers() const;
    void CheckPickUps() const;
    // "GroundObjs[3] (Sandbags)".
    std::string ObstacleText(int index) const;
    // The obstacle listed at that index of its list; null when none is.
    const StageLayout::Listed* ObstacleAt(int index) const;

    const LevelRules& rules;
    int stage;
    const StageLayout::Codes& codes;
    Report report;
    StageLayout layout;
    std::unordered_map<int, const StageLayout::Listed*> obstacleByIndex;
};

}  // namespace varn
