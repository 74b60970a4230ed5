/*
 * Builds the enemies of a stage and runs the fight against them. CreateLevelEnemies loads the
 * mission's templates, places the soldiers and adds a general or a boss; ActivateEnemySoldiers
 * then wakes soldiers group by group as the general falls back. EnemyLoop fires them in turns and
 * reports the stage over once the listed enemies are dead and no living general is out of view.
 * The war-cry routine runs beside it and pauses it through the firing flag. EnemyList is the
 * shared state: it holds soldiers and the boss, while the general is kept apart and reached
 * through General().
 */
#include "combat/VarnEnemyManager.h"

#include <string>

#include "battlefield/VarnGroundManager.h"
#include "combat/GunHandler.h"
#include "combat/VarnEnemy.h"
#include "combat/VarnEnemyAnimator.h"
#include "combat/VarnEnemyBoss.h"
#include "combat/VarnEnemyGeneral.h"
#include "combat/VarnEnemySoldier.h"
#include "combat/VarnPlayer.h"
#include "data/VarnLevel.h"
#include "data/VarnLevels.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEnemyManager>("VarnEnemyManager");

// An object marked for destruction still has a live pointer but counts as gone here, so a general
// being replaced is not found again.
bool Exists(const GameObject* object) {
    return object && !object->MarkedForDestroy();
}
}  // namespace

void VarnEnemyManager::Describe(Fields& f) {
    f.Field("soldierParent", soldierParent);
    f.Field("CoinPrefab", CoinPrefab);
    f.Field("EnemyTargetPrefab", EnemyTargetPrefab);
    f.Field("ArmyGenParent", ArmyGenParent);
    f.Field("ArmyGenRunStartPos", ArmyGenRunStartPos);
    f.Field("ExitGatePos", ExitGatePos);
    f.Field("ArmyGenStandPos", ArmyGenStandPos);
    f.Method("StartFight", [this] { StartFight(); });
    f.Method("StopFight", [this] { StopFight(); });
    f.Method("DoJkaraEffect", [this] { DoJkaraEffect(); });
}

void VarnEnemyManager::OnStart() {
    LvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    grndMgr = Ref<VarnGroundManager>(VarnGroundManager::Instance());
}

VarnGroundManager* VarnEnemyManager::Ground() {
    if (!grndMgr) grndMgr = Ref<VarnGroundManager>(VarnGroundManager::Instance());
    return grndMgr.Get();
}

VarnLevelManager* VarnEnemyManager::Levels() {
    if (!LvlMgr) LvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    return LvlMgr.Get();
}

Vector3 VarnEnemyManager::CellPosition(int cell) {
    VarnGroundManager* ground = Ground();
    // A cell packs column and row as column * 100 + row: 1507 is column 15, row 7.
    return ground ? ground->GetGroundPos(cell / 100, cell % 100, true) : Vector3::Zero();
}

int VarnEnemyManager::StandCell(int i) const {
    if (i < 0 || i >= static_cast<int>(ArmyGenStandPos.size())) {
        Log::Error(DebugName() + ": ArmyGenStandPos has no entry " + std::to_string(i));
        // A bad index is logged and answered with the last stand, or cell 0 if there are none, so
        // callers always get a cell number.
        return ArmyGenStandPos.empty() ? 0 : ArmyGenStandPos.back();
    }
    return ArmyGenStandPos[static_cast<size_t>(i)];
}

VarnEnemyGeneral* VarnEnemyManager::General() const {
    VarnEnemyGeneral* general = armyGenInstance.Get();
    return general && Exists(general->GetGameObject()) ? general : nullptr;
}

VarnEnemy* VarnEnemyManager::GeneralEnemy() const {
    VarnEnemyGeneral* general = General();
    if (!general) return nullptr;
    // Before StartUp has run, the general's own enemy field is empty, so the component is looked
    // up directly.
    return general->enemy ? general->enemy.Get() : general->GetComponent<VarnEnemy>();
}

int VarnEnemyManager::EnemyCountAlive() const {
    int n = 0;
    for (const Ref<VarnEnemy>& e : EnemyList) {
        if (e && e->IsAlive()) ++n;
    }
    return n;
}

std::vector<Ref<VarnEnemy>> VarnEnemyManager::GetVisibleEnemyList() const {
    std::vector<Ref<VarnEnemy>> out;
    for (const Ref<VarnEnemy>& e : EnemyList) {
        if (e && e->IsAlive() && e->IsVisible()) out.push_back(e);
    }
    return out;
}

// ---- building a stage

void VarnEnemyManager::CreateLevelEnemies() {
    // The old soldiers go first, so that EnemyList starts empty and the indexes stored by
    // CreateSoldiers count from 0.
    ClearLevelsoldiers();
    VarnLevelManager* levels = Levels();
    if (!levels) {
        Log::Error(DebugName() + ": no VarnLevelManager; the stage has no enemies");
        return;
    }
    LoadTemplates(levels->LevelIndex);
    CreateSoldiers(levels->FileIndex());
    switch (levels->LevelSubIndex) {
        // Stage 0 starts with a new general and stage 4 has a boss instead; the other stages keep
        // the general they find if he is alive.
        case 0:
            DestroyGeneral();
            CreateGeneral();
            ActivateEnemySoldiers(0);
            break;
        case 4:
            DestroyGeneral();
            CreateBoss();
            break;
        default:
            // A general killed on the last stage is replaced: every stage's general starts alive.
            if (VarnEnemyGeneral* general = General(); general && general->Dead()) DestroyGeneral();
            if (!General()) {
                CreateGeneral();
                // His own OnStart may not have run yet, and StartUp finds his VarnEnemy and
                // subscribes to its death; deathHeard keeps a second run from subscribing twice.
                if (VarnEnemyGeneral* general = General()) general->StartUp();
                ActivateEnemySoldiers(0);
            }
            // He escaped and hid at the end of the last stage: he is shown again.
            if (VarnEnemyGeneral* general = General()) general->GetGameObject()->SetActive(true);
            break;
    }
}

void VarnEnemyManager::LoadTemplates(int mission) {
    const std::string n = std::to_string(mission);
    const std::string base = "Enemies/Lvl" + n;
    ResourceStore& store = Engine().Resources();
    EnemyPrefabs.clear();
    for (GameObject* tpl : store.LoadAll<GameObject>(base + "/Soldier")) {
        // Templates without a VarnEnemy are left out, so soldier codes index the kept ones, and
        // every soldier placed from them has the component.
        if (tpl->GetComponent<VarnEnemy>()) EnemyPrefabs.push_back(Ref<GameObject>(tpl));
    }
    VarnGenPrefab = Ref<GameObject>(store.Load<GameObject>(base + "/Gen/EnemyGen" + n));
    VarnEnemyBossPrefab = Ref<GameObject>(store.Load<GameObject>(base + "/Boss/EnemyBoss" + n));
}

void VarnEnemyManager::CreateSoldiers(int fileIndex) {
    // 0 stands for no boundary, so a stage without a record, or with fewer groups, carries nothing
    // over from the last stage.
    ActivateIndexs.fill(0);
    const auto record = VarnLevels::Level(fileIndex);
    if (!record) {
        Log::Error(DebugName() + ": " + VarnLevels::FileName + ".json has no record " +
                   std::to_string(fileIndex) + "; the stage has no soldiers");
        return;
    }
    const std::vector<int32_t> codes = record->Enemies();
    size_t k = 0;
    for (size_t b = 0; b < codes.size(); ++b) {
        const int c = codes[b];
        // Code 21507 gives template 2 and cell 1507, which is column 15, row 7; digits above the
        // fifth are dropped.
        const size_t t = static_cast<size_t>((c / 10000) % 10);
        const int cell = c % 10000;
        const int x = cell / 100;
        const int y = cell % 100;
        if (t >= EnemyPrefabs.size() || !EnemyPrefabs[t]) {
            Log::Error(DebugName() + ": " + record->where + ": Enemies[" + std::to_string(b) +
                       "]: " + std::to_string(c) + " names soldier template " + std::to_string(t) + " of " +
                       std::to_string(EnemyPrefabs.size()) + "; that soldier is left out");
            continue;
        }
        VarnGroundManager* ground = Ground();
        const Vector3 at = ground ? ground->GetGroundPos(x, y, true) : Vector3::Zero();
        GameObject* soldier =
            GetScene().Instantiate(*EnemyPrefabs[t], at, Quaternion::Identity(), soldierParent.Get());
        EnemyList.push_back(Ref<VarnEnemy>(soldier->GetComponent<VarnEnemy>()));
        // Only three boundaries exist: enemies past the last stand row belong to group 2 anyway.
        if (k < ActivateIndexs.size() && y > StandCell(static_cast<int>(k)) % 100) {
            // The index is into EnemyList, not codes, as skipped codes take no place there. With
            // stand rows 5, 12 and 20 and soldiers in rows 3, 4 and 8, the third soldier sets
            // boundary 0 to 2. The cut is by position, so the groups match the rows only if the
            // codes come in order of rising row.
            ActivateIndexs[k] = static_cast<int>(EnemyList.size() - 1);
            ++k;
        }
    }
}

void VarnEnemyManager::CreateGeneral() {
    if (!VarnGenPrefab) {
        Log::Error(DebugName() + ": no general template for this mission; the stage has no general");
        return;
    }
    GameObject* g = GetScene().Instantiate(*VarnGenPrefab, CellPosition(StandCell(0)), Quaternion::Identity(),
                                           ArmyGenParent.Get());
    armyGenInstance = Ref<VarnEnemyGeneral>(g->GetComponent<VarnEnemyGeneral>());
    if (VarnEnemy* enemy = g->GetComponent<VarnEnemy>()) enemy->Passive = false;  // he fires from the start
}

void VarnEnemyManager::CreateBoss() {
    if (!VarnEnemyBossPrefab) {
        Log::Error(DebugName() + ": no boss template for this mission; the stage has no boss");
        return;
    }
    GameObject* b = GetScene().Instantiate(*VarnEnemyBossPrefab, CellPosition(bossStandPos),
                                           Quaternion::Identity(), soldierParent.Get());
    enemyBossInstance = Ref<VarnEnemyBoss>(b->GetComponent<VarnEnemyBoss>());
    VarnEnemy* enemy = enemyBossInstance && enemyBossInstance->enemy ? enemyBossInstance->enemy.Get()
                                                                     : b->GetComponent<VarnEnemy>();
    // The boss is listed with the soldiers, so the firing turns, the count of the living and the
    // war-cry include him.
    EnemyList.push_back(Ref<VarnEnemy>(enemy));
}

void VarnEnemyManager::DestroyGeneral() {
    if (VarnEnemyGeneral* general = General()) Destroy(general->GetGameObject());
    armyGenInstance.Reset();
}

void VarnEnemyManager::ClearLevelsoldiers() {
    if (soldierParent) {
        const std::vector<Transform*> soldiers = soldierParent->Children();
        for (Transform* soldier : soldiers) Destroy(soldier->gameObject);
    }
    EnemyList.clear();
}

void VarnEnemyManager::ClearLevelEnemies() {
    ClearLevelsoldiers();
    DestroyGeneral();
}

void VarnEnemyManager::ActivateEnemySoldiers(int indx) {
    if (indx < 0 || indx >= kStands) return;
    const size_t count = EnemyList.size();
    // Each group starts where the one before ended. With boundaries 4, 9, 0 and 12 enemies, group
    // 0 is 0 to 3, group 1 is 4 to 8 and group 2 is 9 to 11.
    const size_t start = indx == 0 ? 0 : static_cast<size_t>(ActivateIndexs[static_cast<size_t>(indx - 1)]);
    const int boundary = ActivateIndexs[static_cast<size_t>(indx)];
    // A boundary of 0 counts as not set, and the group then runs to the end of the list.
    const size_t end = (indx == 2 || boundary == 0) ? count : static_cast<size_t>(boundary);
    for (size_t i = start; i < end && i < count; ++i) {
        if (EnemyList[i]) EnemyList[i]->Passive = false;
    }
}

// ---- the fight

RoutineHandle VarnEnemyManager::StartFight() {
    firing = true;
    return StartRoutine(EnemyLoop(), "EnemyLoop");
}

Routine VarnEnemyManager::EnemyLoop() {
    for (;;) {
        co_await Seconds(kFireCycleWait);
        if (EnemyCountAlive() >= 1) {
            // A pause leaves the loop running; it only skips this cycle and waits again.
            if (!firing) continue;
            VarnEnemy* genEnemy = GeneralEnemy();
            if (genEnemy && genEnemy->IsAlive() && !genEnemy->Passive) {
                genEnemy->StartShootingAni();
                General()->PlayFireSounds();
            }
            bool anyFired = false;
            // Indexed, with the size read again each time, because the list can be cleared or
            // refilled during the wait below, which would break an iterator.
            for (size_t i = 0; i < EnemyList.size(); ++i) {
                VarnEnemy* e = EnemyList[i].Get();
                if (!firing || !e || !e->IsAlive() || e->Passive) continue;
                e->StartShootingAni();
                anyFired = true;
                co_await Seconds(Engine().GameRandom().Range(kMinTurnWait, kMaxTurnWait));
            }
            // Looked up again: he may have died or been removed during the waits.
            genEnemy = GeneralEnemy();
            if (!anyFired && genEnemy && genEnemy->IsAlive() && !genEnemy->Passive && genEnemy->IsVisible()) {
                // Living enemies remain but all are still Passive, so the general falls back,
                // which wakes the next group, or makes for the exit once the stands are used up.
                General()->MoveTowardsNextPos();
                co_await Seconds(0.1);
            }
            continue;
        }
        // The stage is not over until the general is in view (or dead).
        const VarnEnemy* genEnemy = GeneralEnemy();
        const bool generalDead = genEnemy && !genEnemy->IsAlive();
        // Waits on while a general exists, is not known to be dead and is not in view; a stage
        // without one ends at once.
        if (General() && !generalDead && !(genEnemy && genEnemy->IsVisible())) continue;
        if (VarnLevelManager* levels = Levels()) levels->OnLevelEnemiesDead();
        co_return;
    }
}

void VarnEnemyManager::MakeArmyGenMoveToStart() {
    const VarnLevelManager* levels = Levels();
    if (!levels || levels->LevelSubIndex == 0 || levels->LevelSubIndex == 4) return;
    VarnEnemyGeneral* general = General();
    if (!general) return;
    general->GetTransform()->SetPosition(CellPosition(ArmyGenRunStartPos));
    // Once his walk is accepted, this also wakes group 0 and makes stand 1 his next.
    general->MoveTowardsStandPos(0);
}

void VarnEnemyManager::MakeArmyGenEscape() {
    if (VarnEnemyGeneral* general = General()) general->MoveTowardsEscapePos();
}

// ---- the war-cry

void VarnEnemyManager::DoJkaraEffect() {
    StartRoutine(JkaraCoroutine(), "JkaraCoroutine");
}

Routine VarnEnemyManager::JkaraCoroutine() {
    co_await NextFrame();
    // Keeps EnemyLoop from starting new shots until this routine ends.
    firing = false;
    if (VarnPlayer* player = VarnPlayer::Instance()) player->DoJkaraEffect();
    std::vector<Ref<VarnEnemy>> visible = GetVisibleEnemyList();
    // Every enemy it holds shows it: he startles, and his animation goes on to cower.
    for (const Ref<VarnEnemy>& e : visible) {
        if (!e || !e->IsAlive()) continue;
        // Passive also swallows a shot whose animation is already under way.
        e->Passive = true;
        if (e->enemyAnimator) e->enemyAnimator->DoJkaraHit();
    }
    co_await Seconds(0.6);

    // Only soldiers that can run off (a soldier part and a gun to drop) are picked; the others
    // (the boss) freeze and fight on with the rest.
    const size_t numSelectEnemy = visible.size() / 2;
    std::vector<Ref<VarnEnemy>> selected;
    // Half, rounded down, and fixed before the list shrinks: 5 visible give at most 2, a single
    // one none.
    for (size_t i = 0; i < numSelectEnemy; ++i) {
        // Built anew each pass, since the erase below shifts positions and the wait lets enemies
        // disappear.
        std::vector<size_t> pickable;
        for (size_t j = 0; j < visible.size(); ++j) {
            const VarnEnemy* e = visible[j].Get();
            if (e && e->GetComponent<VarnEnemySoldier>() && e->GetComponent<GunHandler>())
                pickable.push_back(j);
        }
        if (pickable.empty()) break;
        const size_t at =
            pickable[static_cast<size_t>(Engine().GameRandom().Range(0, static_cast<int>(pickable.size())))];
        Ref<VarnEnemy> enemy = visible[at];
        enemy->GetComponent<VarnEnemySoldier>()->DoJkaraEffect(static_cast<int>(i % numJkaraFallAni));
        visible.erase(visible.begin() + static_cast<std::ptrdiff_t>(at));
        selected.push_back(enemy);
        enemy->GetComponent<GunHandler>()->DropGun();
        co_await NextFrame();
    }
    co_await Seconds(2.2);

    for (const Ref<VarnEnemy>& e : selected) {
        if (!e) continue;
        if (e->enemyAnimator) e->enemyAnimator->ResetRoot();
        const int cell = CalculateRunOffPosition(e->GetTransform()->Position());
        if (VarnEnemySoldier* soldier = e->GetComponent<VarnEnemySoldier>())
            soldier->MoveTowardsStandPos(cell);
    }
    // Those picked were erased from visible, so only the others are released here.
    for (const Ref<VarnEnemy>& e : visible) {
        if (e && e->IsAlive()) e->Passive = false;
    }
    firing = true;
}

int VarnEnemyManager::CalculateRunOffPosition(Vector3 pos) const {
    const VarnGroundManager* ground = grndMgr ? grndMgr.Get() : VarnGroundManager::Instance();
    // Row 7 gives cell 17 on the left and 1917 on the right: columns 0 and 19, row 17.
    const int row = ground ? ground->GetNodeAsPerPos(pos) % 100 : 0;
    // Ten rows on, off the field's edge on his own side.
    return pos.x < 0 ? 10 + row : 1910 + row;
}

}  // namespace varn
