// Walks a character along a grid path to a target cell: from cell centre to cell centre at a steady
// speed, turning smoothly towards the way it goes, then calls its owner back.
#pragma once

#include <functional>
#include <vector>

#include "grid/Grid.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class VarnGroundManager;

class GridWalker : public Component {
public:
    using CallBack = std::function<void()>;

    float moveSpeed = 4;  // world units per second
    float rotSpeed = 6;   // each frame the facing turns this x frame time of the way, at most all of it

    void OnStart() override;
    void Describe(Fields& f) override;

    // Starts a walk to the cell code targetPos (x x 100 + y) and returns true; false, with nothing
    // moved, when there is no path. Either way calBack replaces the stored callback.
    bool MoveToPos(int targetPos, CallBack calBack);
    // Walks the cells in order; the first is the one the walk starts from.
    Routine Move(std::vector<GridXY> path);

private:
    VarnGroundManager* GroundManager();
    // One frame of walking towards target; false once within reach of it.
    bool StepTowards(Vector3 target);

    Ref<VarnGroundManager> grndMngr;
    CallBack _calBack;
};

}  // namespace varn
