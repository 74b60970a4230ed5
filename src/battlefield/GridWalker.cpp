/*
 * Turns a target cell code into a list of cells and walks them in a routine, one step per frame.
 * MoveToPos stores the callback, asks the shared path finder for a route and starts Move. Move
 * calls StepTowards each frame until a cell is reached, then takes the next, and runs the stored
 * callback after the last. A walk needs both a VarnGroundManager and Pathfinding::Instance to
 * begin.
 */
#include "battlefield/GridWalker.h"

#include <algorithm>

#include "battlefield/VarnGroundManager.h"
#include "grid/Pathfinding.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<GridWalker>("GridWalker");
constexpr float kReach = 0.1f;  // a cell centre this close counts as reached
}  // namespace

void GridWalker::Describe(Fields& f) {
    f.Field("moveSpeed", moveSpeed);
    f.Field("rotSpeed", rotSpeed);
}

void GridWalker::OnStart() {
    grndMngr = Ref<VarnGroundManager>(VarnGroundManager::Instance());
}

VarnGroundManager* GridWalker::GroundManager() {
    if (!grndMngr) grndMngr = Ref<VarnGroundManager>(VarnGroundManager::Instance());
    return grndMngr.Get();
}

bool GridWalker::MoveToPos(int targetPos, CallBack calBack) {
    VarnGroundManager* ground = GroundManager();
    _calBack = std::move(calBack);
    if (!ground || !Pathfinding::Instance) {
        Log::Error(DebugName() + ": no battlefield to walk on");
        return false;
    }
    const int start = ground->GetNodeAsPerPos(GetTransform()->Position());
    // Codes are column x 100 + row, so 512 splits into column 5 and row 12.
    const auto path =
        Pathfinding::Instance->FindPath(start / 100, start % 100, targetPos / 100, targetPos % 100);
    if (!path) {
        Log::Warning("Target pos is not walkable");
        return false;
    }
    // The cells are copied out: the path finder's nodes belong to it and its next search.
    std::vector<GridXY> cells;
    cells.reserve(path->size());
    for (const PathNode* node : *path) cells.push_back({node->x, node->y});
    StartRoutine(Move(std::move(cells)), "Move");
    return true;
}

bool GridWalker::StepTowards(Vector3 target) {
    const Vector3 d = target - GetTransform()->Position();
    if (d.Length() <= kReach) return false;
    const Vector3 dir = d.Normalized();
    const float dt = GetTime().deltaTime;
    GetTransform()->Translate(dir * (moveSpeed * dt));
    // The share of the turn made this frame: at rotSpeed 6, a 0.02 s frame gives 0.12, while 0.25
    // s would give 1.5 and is held at 1 so the facing cannot overshoot.
    const float t = std::min(1.0f, std::max(0.0f, dt * rotSpeed));
    const Vector3 forward = GetTransform()->Forward();
    GetTransform()->SetForward((forward + (dir - forward) * t).Normalized());
    return true;
}

Routine GridWalker::Move(std::vector<GridXY> path) {
    co_await NextFrame();
    // Cell 0 is where the walker already stands, so a path of one cell goes to the callback right
    // after the first frame.
    size_t i = 1;
    const size_t n = path.size();
    for (;;) {
        if (i >= n) {
            // A copy: the callback may start the next walk, which replaces the stored one.
            const CallBack arrived = _calBack;
            if (arrived) arrived();
            co_return;
        }
        VarnGroundManager* ground = GroundManager();
        // With the battlefield gone, the walk ends without calling back.
        if (!ground) co_return;
        if (!StepTowards(ground->GetGroundPos(path[i].x, path[i].y, true))) ++i;
        co_await NextFrame();
    }
}

}  // namespace varn
