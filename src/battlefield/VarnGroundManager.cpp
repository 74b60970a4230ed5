#include "battlefield/VarnGroundManager.h"

#include <algorithm>
#include <cmath>

#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnGroundManager>("VarnGroundManager");
}  // namespace

void VarnGroundManager::Describe(Fields& f) {
    f.Field("disRef", disRef);
    f.Field("obstacleParent", obstacleParent);
    f.Field("sideObjsParent", sideObjsParent);
    f.Field("ExtraObjs", ExtraObjs);
}

void VarnGroundManager::OnStart() {
    LvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    pathfinding = std::make_shared<Pathfinding>(groundSizeX, groundSizeY);
    if (!disRef) Log::Error(DebugName() + ": disRef is not set; the field's corner is taken at the origin");
}

void VarnGroundManager::OnDestroy() {
    pathfinding.reset();
}

Vector3 VarnGroundManager::Reference() const {
    return disRef ? disRef->Position() : Vector3::Zero();
}

Vector3 VarnGroundManager::GetGroundPos(int x, int y, bool check) const {
    if (check) {
        x = std::min(x, groundSizeX);
        y = std::min(y, groundSizeY);
    }
    const Vector3 r = Reference();
    return {r.x + x + 0.5f, r.y, r.z + y + 0.5f};
}

int VarnGroundManager::GetNodeAsPerPos(Vector3 pos) const {
    const Vector3 r = Reference();
    const int x = static_cast<int>(std::trunc(pos.x)) - static_cast<int>(std::trunc(r.x));
    const int y = static_cast<int>(std::trunc(pos.z)) - static_cast<int>(std::trunc(r.z));
    return x * 100 + y;
}

void VarnGroundManager::DestroyChildren(const Ref<Transform>& parent) {
    if (!parent) return;
    const std::vector<Transform*> children = parent->Children();
    for (Transform* child : children) child->gameObject->scene.Destroy(child->gameObject);
}

void VarnGroundManager::ClearExtraObjects() {
    DestroyChildren(ExtraObjs);
}

void VarnGroundManager::SetLevelGround() {
    ClearExtraObjects();
}

}  // namespace varn
