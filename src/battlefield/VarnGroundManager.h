// Builds each stage's battlefield from its level record (ground and gate pictures, side objects,
// obstacles, pick-up places, walkable cells) and owns the mapping between grid cells and world
// points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battlefield/SpentShells.h"
#include "data/Singleton.h"
#include "grid/Pathfinding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace varn {

class GroundObj;
class VarnLevel;
class VarnLevelManager;

class VarnGroundManager : public Singleton<VarnGroundManager> {
public:
    static constexpr int groundSizeX = 20;  // columns
    static constexpr int groundSizeY = 90;  // rows

    // Authored.
    Ref<SpriteRenderer> ground;
    Ref<SpriteRenderer> EntryGate;
    Ref<SpriteRenderer> ExitGate;
    Ref<SpriteRenderer> ExitGateOpen;
    Ref<Transform> obstacleParent;
    Ref<Transform> sideObjsParent;
    std::vector<Ref<GameObject>> GroundObjPrefabs;  // each carries a GroundObj; indexed by id mod 10
    Ref<GameObject> PickUpHandlerPrefab;
    Ref<Transform> disRef;     // corner of cell (0, 0) on the ground
    Ref<Transform> ExtraObjs;  // the stage's loose objects: pick-ups, coins, shells, dropped guns

    std::vector<Ref<GameObject>> sideObjsPrefab;  // this mission's side objects, loaded at each build

    void OnStart() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

    // Builds the current stage from its record. A broken record stops the build with an error
    // naming the file, the record, the list and the element.
    void SetLevelGround();

    // The centre of cell (x, y) at ground height; with check, x is first limited to at most 20 and y
    // to at most 90 (no lower limit).
    Vector3 GetGroundPos(int x, int y, bool check) const;
    Vector3 GetGroundPos(int xy) const { return GetGroundPos(xy / 100, xy % 100, true); }
    // The cell code under a world point: each coordinate is truncated before the subtraction.
    int GetNodeAsPerPos(Vector3 pos) const;
    static int GetID(int code) { return code / 10000; }
    static int GetLoc(int code) { return code % 10000; }

    // The build steps, in SetLevelGround's order.
    void ClearExtraObjects();
    void SetGroundSprite();
    void PlaceSideObjs(const VarnLevel& record);
    void SetGroundObtacles(const VarnLevel& record);
    void PlacePickUps(const VarnLevel& record);
    void SetNodeTraversal(const VarnLevel& record);

    Pathfinding* PathFinder() const { return pathfinding.get(); }

    // A spent shell thrown on the stage, under ExtraObjs; the stage keeps at most
    // SpentShells::Max (or the limit set), recycling the oldest.
    GameObject& ThrowSpentShell(const GameObject& shellTemplate, Vector3 position);
    size_t SpentShellCount() const { return spentShells.Count(); }
    void SetSpentShellLimit(size_t limit) { spentShells.SetLimit(limit); }

private:
    Vector3 Reference() const;
    int Mission() const;
    Vector3 CellCentre(int code) const;
    // The template at the code's last id digit; throws, naming the element, past the list's end.
    GameObject& TemplateFor(const std::vector<Ref<GameObject>>& templates, const VarnLevel& record,
                            const char* key, size_t index, int code, const std::string& listName) const;
    static void DestroyChildren(const Ref<Transform>& parent);

    Ref<VarnLevelManager> LvlMgr;
    SpentShells spentShells;
    std::shared_ptr<Pathfinding> pathfinding;  // made at start, never shared with a copy
};

}  // namespace varn
