// The enemy general. For now it holds what the mission flow needs of him: the run to the exit gate
// on his grid walker, after which he hides and the gate opens.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class GridWalker;

class VarnEnemyGeneral : public Component {
public:
    Ref<GridWalker> gridWalker;  // authored

    void Describe(Fields& f) override;

    void MoveTowardsEscapePos();
    void OnEscapePosReached();
};

}  // namespace varn
