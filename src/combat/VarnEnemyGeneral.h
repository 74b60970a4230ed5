// The army general of stages 0 to 3: stands at one of three stand positions, falls back along the
// grid to the next when the player comes close or his soldiers stop firing (waking the next group
// each time), and finally escapes to the exit gate, which ends the stage.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class Animator;
class GeneralSounds;
class GridWalker;
class VarnEnemy;

class VarnEnemyGeneral : public Component {
public:
    static constexpr float kFallBackDistance = 7;  // along the field, from the player

    // Authored.
    Ref<GridWalker> gridWalker;
    Ref<Animator> animator;  // bool "move" while he runs

    // Found at start-up.
    Ref<VarnEnemy> enemy;
    Ref<GeneralSounds> generalSounds;  // on his parent object

    int posIndx = 1;
    bool deathHeard = false;  // subscribed to his health's death once  // the stand position he goes to next;
                              // 3 once the last is taken

    void OnStart() override { StartUp(); }
    void OnFixedUpdate() override;
    void Describe(Fields& f) override;

    void StartUp();
    void MoveTowardsStandPos(int i);
    void OnStandPosReached();
    void MoveTowardsNextPos();
    void MoveTowardsStartPos() { MoveTowardsStandPos(0); }
    void MoveTowardsEscapePos();
    void OnEscapePosReached();
    void PlayFireSounds();

    // His z minus the player's: positive while he is ahead of the player.
    float PlayerGenDis() const;
    // Killed (by a bomb or a blast): he lies where he fell until the stage is rebuilt.
    bool Dead() const;

private:
    void OnDeath();
    void SetMove(bool moving);
    int StandCount() const;
};

}  // namespace varn
