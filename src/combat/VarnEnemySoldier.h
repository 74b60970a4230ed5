// A soldier that can run off the field: in the war-cry it plays a run-off animation, then walks
// along the grid to a cell off the field's edge and removes itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class GridWalker;

class VarnEnemySoldier : public Component {
public:
    Ref<GridWalker> gridWalker;  // its own, found at start

    void OnStart() override;

    void DoJkaraEffect(int jkaraIndx);
    void MoveTowardsStandPos(int RunPos);
    void OnStandPosReached();
};

}  // namespace varn
