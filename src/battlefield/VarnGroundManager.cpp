/*
 * Turns a level record into a playable stage. SetLevelGround fetches the record and runs the build
 * steps in order: clear the loose objects, set the pictures, place side objects, obstacles and
 * pick-ups, then mark the blocked cells. The lists hold integer codes that pack an id and a cell,
 * which GetID, GetLoc and CellCentre take apart. Positions are measured from disRef, and
 * GridWalker uses the same mapping to walk. Faults in a record are thrown as exceptions that name
 * the element.
 */
#include "battlefield/VarnGroundManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "battlefield/GroundObj.h"
#include "data/VarnLevel.h"
#include "data/VarnLevels.h"
#include "flow/VarnLevelManager.h"
#include "pickups/PickUpHandler.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnGroundManager>("VarnGroundManager");

const Quaternion kLyingFlat = Quaternion::Euler(90, 0, 0);

// Builds the prefix of the error messages, for example "level record: " followed by the key and
// "[2]" when the record carries no place of its own.
std::string Element(const VarnLevel& record, const char* key, size_t index) {
    return (record.where.empty() ? std::string("level record") : record.where) + ": " + key + "[" +
           std::to_string(index) + "]";
}
}  // namespace

void VarnGroundManager::Describe(Fields& f) {
    f.Field("ground", ground);
    f.Field("EntryGate", EntryGate);
    f.Field("ExitGate", ExitGate);
    f.Field("ExitGateOpen", ExitGateOpen);
    f.Field("obstacleParent", obstacleParent);
    f.Field("sideObjsParent", sideObjsParent);
    f.Field("GroundObjPrefabs", GroundObjPrefabs);
    f.Field("PickUpHandlerPrefab", PickUpHandlerPrefab);
    f.Field("disRef", disRef);
    f.Field("ExtraObjs", ExtraObjs);
}

void VarnGroundManager::OnStart() {
    LvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    pathfinding = std::make_shared<Pathfinding>(groundSizeX, groundSizeY);
    if (!disRef) Log::Error(DebugName() + ": disRef is not set; the field's corner is taken at the origin");
    // A bad template is reported but stays in the list, because removing it would shift the
    // indices that the level codes refer to.
    for (size_t i = 0; i < GroundObjPrefabs.size(); ++i) {
        if (!GroundObjPrefabs[i] || !GroundObjPrefabs[i]->GetComponent<GroundObj>()) {
            Log::Error(DebugName() + ": GroundObjPrefabs[" + std::to_string(i) +
                       "] is not a GroundObj template");
        }
    }
}

void VarnGroundManager::OnDestroy() {
    pathfinding.reset();
}

Vector3 VarnGroundManager::Reference() const {
    return disRef ? disRef->Position() : Vector3::Zero();
}

int VarnGroundManager::Mission() const {
    // The mission number picks the pictures and the side-object folder, so there is no sensible
    // default without a manager.
    if (!LvlMgr) throw std::runtime_error(DebugName() + ": no VarnLevelManager in the scene");
    return LvlMgr->LevelIndex;
}

Vector3 VarnGroundManager::GetGroundPos(int x, int y, bool check) const {
    if (check) {
        x = std::min(x, groundSizeX);
        y = std::min(y, groundSizeY);
    }
    const Vector3 r = Reference();
    // The half unit moves from the cell's corner to its centre: with the corner at (2, 0, 3), cell
    // (5, 12) lies at (7.5, 0, 15.5).
    return {r.x + x + 0.5f, r.y, r.z + y + 0.5f};
}

Vector3 VarnGroundManager::CellCentre(int code) const {
    // Code 230512 has id 23 and cell 512, which is column 5, row 12.
    const int cell = GetLoc(code);
    return GetGroundPos(cell / 100, cell % 100, true);
}

int VarnGroundManager::GetNodeAsPerPos(Vector3 pos) const {
    const Vector3 r = Reference();
    // With the corner at (2, 0, 3), the point (7.5, 0, 15.5) gives 7 - 2 = 5 and 15 - 3 = 12, so
    // the code is 512. Nothing is limited to the grid here.
    const int x = static_cast<int>(std::trunc(pos.x)) - static_cast<int>(std::trunc(r.x));
    const int y = static_cast<int>(std::trunc(pos.z)) - static_cast<int>(std::trunc(r.z));
    return x * 100 + y;
}

void VarnGroundManager::DestroyChildren(const Ref<Transform>& parent) {
    if (!parent) return;
    // The list is copied first, so the loop does not depend on the parent's own list while its
    // children are being destroyed.
    const std::vector<Transform*> children = parent->Children();
    for (Transform* child : children) child->gameObject->scene.Destroy(child->gameObject);
}

GameObject& VarnGroundManager::TemplateFor(const std::vector<Ref<GameObject>>& templates,
                                           const VarnLevel& record, const char* key, size_t index, int code,
                                           const std::string& listName) const {
    // Only the last digit of the id selects the template: code 230512 has id 23 and takes template
    // 3. A negative code gives a negative remainder, which the check below turns away along with
    // empty slots.
    const int t = GetID(code) % 10;
    if (t < 0 || static_cast<size_t>(t) >= templates.size() || !templates[static_cast<size_t>(t)]) {
        throw std::out_of_range(Element(record, key, index) + ": " + std::to_string(code) + ": template " +
                                std::to_string(t) + " is past the end of " + listName + " (" +
                                std::to_string(templates.size()) + " templates)");
    }
    return *templates[static_cast<size_t>(t)];
}

void VarnGroundManager::SetLevelGround() {
    // Looked up again because a build may be asked for before OnStart has found the manager.
    if (!LvlMgr) LvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    if (!LvlMgr) throw std::runtime_error(DebugName() + ": no VarnLevelManager in the scene");
    // The record is chosen by FileIndex(), while the pictures and the side-object folder go by
    // LevelIndex.
    const std::shared_ptr<VarnLevel> record = VarnLevels::Level(LvlMgr->FileIndex());
    // This has to come before PlacePickUps: both work under ExtraObjs, so clearing later would
    // destroy the new pick-ups. A step that throws leaves the earlier ones done; nothing is rolled
    // back.
    ClearExtraObjects();
    SetGroundSprite();
    PlaceSideObjs(*record);
    SetGroundObtacles(*record);
    PlacePickUps(*record);
    SetNodeTraversal(*record);
}

void VarnGroundManager::ClearExtraObjects() {
    DestroyChildren(ExtraObjs);
    // The shells lie under ExtraObjs too, so their list is emptied with it and the count starts
    // again from zero.
    spentShells.Clear();
}

GameObject& VarnGroundManager::ThrowSpentShell(const GameObject& shellTemplate, Vector3 position) {
    return spentShells.Throw(GetScene(), shellTemplate, position, ExtraObjs.Get());
}

void VarnGroundManager::SetGroundSprite() {
    // The mission number is the suffix of each picture name: mission 3 uses Ground/Ground3 and
    // Ground/Gates/EntryGate3.
    const std::string l = std::to_string(Mission());
    if (ground) ground->SetSprite("Ground/Ground" + l);
    if (EntryGate) EntryGate->SetSprite("Ground/Gates/EntryGate" + l);
    if (ExitGate) ExitGate->SetSprite("Ground/Gates/ExitGate" + l);
    if (ExitGateOpen) ExitGateOpen->SetSprite("Ground/Gates/ExitGateOpen" + l);
}

void VarnGroundManager::PlaceSideObjs(const VarnLevel& record) {
    const std::string folder = "Ground/SideObjs/Lvl" + std::to_string(Mission());
    // Without this the templates of earlier builds would stay in front, and the codes' digits
    // would pick those instead.
    sideObjsPrefab.clear();
    // The order in which the folder's templates are returned decides which digit means which
    // template.
    for (GameObject* t : Engine().Resources().LoadAll<GameObject>(folder)) sideObjsPrefab.emplace_back(t);
    DestroyChildren(sideObjsParent);
    const std::vector<int> codes = record.SideObjs();
    for (size_t i = 0; i < codes.size(); ++i) {
        GameObject& t = TemplateFor(sideObjsPrefab, record, VarnLevel::SideObjsKey, i, codes[i],
                                    "the templates in " + folder);
        GetScene().Instantiate(t, CellCentre(codes[i]), kLyingFlat, sideObjsParent.Get());
    }
}

void VarnGroundManager::SetGroundObtacles(const VarnLevel& record) {
    // The tiles of the previous stage go first; otherwise they would remain among the new ones.
    DestroyChildren(obstacleParent);
    const std::vector<int> codes = record.GroundObjs();
    for (size_t i = 0; i < codes.size(); ++i) {
        GameObject& t = TemplateFor(GroundObjPrefabs, record, VarnLevel::GroundObjsKey, i, codes[i],
                                    DebugName() + "'s GroundObjPrefabs");
        GetScene().Instantiate(t, CellCentre(codes[i]), kLyingFlat, obstacleParent.Get());
    }
}

void VarnGroundManager::PlacePickUps(const VarnLevel& record) {
    const std::vector<int> codes = record.PickUps();
    // A record without pick-ups needs no prefab, so a missing one stops the build only when there
    // is something to place. The message names element 0, the first that cannot be placed.
    if (!codes.empty() && !PickUpHandlerPrefab) {
        throw std::runtime_error(Element(record, VarnLevel::PickUpsKey, 0) + ": " + DebugName() +
                                 " has no PickUpHandlerPrefab to place it in");
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        GameObject* carrier = GetScene().Instantiate(*PickUpHandlerPrefab, CellCentre(codes[i]),
                                                     Quaternion::Identity(), ExtraObjs.Get());
        auto* handler = carrier->GetComponent<PickUpHandler>();
        if (!handler) {
            throw std::runtime_error(DebugName() + ": PickUpHandlerPrefab " + carrier->name +
                                     " has no PickUpHandler");
        }
        try {
            // The handler gets the whole id, not just its last digit as the templates do: code
            // 230512 passes 23.
            handler->SetUpPickUp(GetID(codes[i]));
        } catch (const std::exception& e) {
            // The handler's own message is kept at the end, with the record, list, index and code
            // put in front so that the faulty entry can be found.
            throw std::runtime_error(Element(record, VarnLevel::PickUpsKey, i) + ": " +
                                     std::to_string(codes[i]) + ": " + e.what());
        }
    }
}

void VarnGroundManager::SetNodeTraversal(const VarnLevel& record) {
    // Made here if the build runs before OnStart.
    if (!pathfinding) pathfinding = std::make_shared<Pathfinding>(groundSizeX, groundSizeY);
    for (int x = 0; x < groundSizeX; ++x) {
        // The grid is reused from stage to stage, so each cell is opened again before this
        // record's obstacles close theirs.
        for (int y = 0; y < groundSizeY; ++y) pathfinding->GetNode(x, y)->SetIsWalkable(true);
    }
    // The same list that SetGroundObtacles places, so the blocked cells match the tiles on the
    // field. The footprint is read from the template, not from the placed copies, and IsDanger
    // plays no part: a hazard blocks walking like an obstacle.
    const std::vector<int> codes = record.GroundObjs();
    for (size_t i = 0; i < codes.size(); ++i) {
        const GameObject& t = TemplateFor(GroundObjPrefabs, record, VarnLevel::GroundObjsKey, i, codes[i],
                                          DebugName() + "'s GroundObjPrefabs");
        const GroundObj* footprint = t.GetComponent<GroundObj>();
        if (!footprint) continue;  // said at start: such a template blocks nothing
        const int cell = GetLoc(codes[i]);
        for (int dx = 0; dx < footprint->GridX; ++dx) {
            for (int dy = 0; dy < footprint->GridY; ++dy) {
                // A 3 x 2 footprint at cell 512 closes columns 5 to 7 in rows 12 and 13. Where
                // GetNode returns no node, that part of the footprint is skipped.
                if (PathNode* node = pathfinding->GetNode(cell / 100 + dx, cell % 100 + dy))
                    node->SetIsWalkable(false);
            }
        }
    }
}

}  // namespace varn
