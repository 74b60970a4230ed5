#include "combat/VarnEnemyGeneral.h"

#include <string>

#include "audio/GeneralSounds.h"
#include "battlefield/GridWalker.h"
#include "combat/VarnEnemy.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnPlayer.h"
#include "flow/VarnLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEnemyGeneral>("VarnEnemyGeneral");

void ReportEscape() {
    if (VarnLevelManager* levels = VarnLevelManager::Instance()) levels->OnArmyGenEscape();
}
}  // namespace

void VarnEnemyGeneral::Describe(Fields& f) {
    f.Field("gridWalker", gridWalker);
    f.Field("animator", animator);
}

void VarnEnemyGeneral::StartUp() {
    enemy = Ref<VarnEnemy>(GetComponent<VarnEnemy>());
    if (enemy && !deathHeard) {
        deathHeard = true;
        enemy->OnDeath.Add(this, [this] { OnDeath(); });
    }
    const Transform* parent = GetTransform()->Parent();
    generalSounds = Ref<GeneralSounds>(parent ? parent->gameObject->GetComponent<GeneralSounds>() : nullptr);
}

int VarnEnemyGeneral::StandCount() const {
    const VarnEnemyManager* manager = VarnEnemyManager::Instance();
    return manager ? static_cast<int>(manager->ArmyGenStandPos.size()) : VarnEnemyManager::kStands;
}

float VarnEnemyGeneral::PlayerGenDis() const {
    const VarnPlayer* player = VarnPlayer::Instance();
    return player ? GetTransform()->Position().z - player->GetTransform()->Position().z : 0;
}

bool VarnEnemyGeneral::Dead() const {
    return enemy && !enemy->IsAlive();
}

// He stops where he fell, and his walk with him. The groups he would have woken as he fell back
// wake now and fight on, so the stage still ends when they are dead.
void VarnEnemyGeneral::OnDeath() {
    if (gridWalker) gridWalker->StopAllRoutines();
    SetMove(false);
    if (VarnEnemyManager* manager = VarnEnemyManager::Instance()) {
        for (int i = 0; i < StandCount(); ++i) manager->ActivateEnemySoldiers(i);
    }
}

void VarnEnemyGeneral::OnFixedUpdate() {
    if (!enemy || Dead() || enemy->Passive || !VarnPlayer::Instance()) return;
    if (PlayerGenDis() < kFallBackDistance) {
        enemy->Passive = true;
        MoveTowardsNextPos();
    }
}

void VarnEnemyGeneral::SetMove(bool moving) {
    if (animator) animator->SetBool("move", moving);
}

void VarnEnemyGeneral::MoveTowardsStandPos(int i) {
    VarnEnemyManager* manager = VarnEnemyManager::Instance();
    if (!manager || !gridWalker || Dead()) return;
    if (!gridWalker->MoveToPos(manager->StandCell(i), [this] { OnStandPosReached(); })) return;
    if (enemy) enemy->Passive = true;  // he holds fire while he runs
    manager->ActivateEnemySoldiers(i);
    Engine().Trace().Emit("general_move", {{"to", i}});
    SetMove(true);
    if (generalSounds) generalSounds->PlayRunSound();
    posIndx = i + 1;
}

void VarnEnemyGeneral::OnStandPosReached() {
    SetMove(false);
    if (animator) animator->GetTransform()->SetLocalPosition(Vector3::Zero());
    if (enemy) enemy->Passive = false;
}

void VarnEnemyGeneral::MoveTowardsNextPos() {
    if (posIndx >= StandCount()) {
        MoveTowardsEscapePos();
    } else {
        MoveTowardsStandPos(posIndx);
    }
}

void VarnEnemyGeneral::MoveTowardsEscapePos() {
    if (!GetGameObject()->ActiveInHierarchy() || Dead()) {
        ReportEscape();  // already escaped and hidden, or dead: the gate opens all the same
        return;
    }
    const VarnEnemyManager* manager = VarnEnemyManager::Instance();
    const int exitCell = manager ? manager->ExitGatePos : VarnEnemyManager::DefaultExitGatePos;
    // The escape ends any walk under way (to a stand, or an earlier escape): two walks on paths
    // that part round cover would hold him between them for good.
    if (gridWalker) gridWalker->StopAllRoutines();
    if (gridWalker && gridWalker->MoveToPos(exitCell, [this] { OnEscapePosReached(); })) {
        if (enemy) enemy->Passive = true;
        Engine().Trace().Emit("general_move", {{"to", "exit"}});
        SetMove(true);
        if (generalSounds) generalSounds->PlayEscapeSound();
        return;
    }
    // With no way to the exit the stage could never be left: he slips away at once instead.
    Log::Error(DebugName() + ": cannot walk to the exit cell " + std::to_string(exitCell) +
               "; he escapes at once");
    OnEscapePosReached();
}

void VarnEnemyGeneral::OnEscapePosReached() {
    GetGameObject()->SetActive(false);
    ReportEscape();
}

void VarnEnemyGeneral::PlayFireSounds() {
    if (GetGameObject()->ActiveInHierarchy() && generalSounds) generalSounds->PlayFireNowSound();
}

}  // namespace varn
