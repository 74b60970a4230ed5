// Builds each stage's battlefield from its level record (ground, side objects, obstacles, pick-up
// places, walkable cells) and owns the mapping between grid cells and world points.
#pragma once

#include <memory>
#include <vector>

#include "battlefield/Pathfinding.h"
#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

class VarnLevelManager;

class VarnGroundManager : public Singleton<VarnGroundManager> {
public:
    static constexpr int groundSizeX = 20;  // columns
    static constexpr int groundSizeY = 90;  // rows

    // Authored.
    Ref<Transform> disRef;  // corner of cell (0, 0) on the ground
    Ref<Transform> obstacleParent;
    Ref<Transform> sideObjsParent;
    Ref<Transform> ExtraObjs;  // the stage's loose objects: pick-ups, coins, shells, dropped guns

    void OnStart() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

    void SetLevelGround();

    // The centre of cell (x, y) at ground height; with check, x is first limited to at most 20 and y
    // to at most 90 (no lower limit).
    Vector3 GetGroundPos(int x, int y, bool check) const;
    Vector3 GetGroundPos(int xy) const { return GetGroundPos(xy / 100, xy % 100, true); }
    // The cell code under a world point: each coordinate is truncated before the subtraction.
    int GetNodeAsPerPos(Vector3 pos) const;
    static int GetID(int code) { return code / 10000; }
    static int GetLoc(int code) { return code % 10000; }

    void ClearExtraObjects();

    Pathfinding* PathFinder() const { return pathfinding.get(); }

private:
    Vector3 Reference() const;
    static void DestroyChildren(const Ref<Transform>& parent);

    Ref<VarnLevelManager> LvlMgr;
    std::shared_ptr<Pathfinding> pathfinding;  // made at start, never shared with a copy
};

}  // namespace varn
