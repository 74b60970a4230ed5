/*
 * Keeps references to cameras and sweeps out the empty ones whenever Main or Remove runs.
 */
#include "platform/render/CameraList.h"

#include <algorithm>

#include "platform/render/Camera.h"

namespace varn {

Camera* CameraList::Main() {
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
    for (const Ref<Camera>& c : cameras) {
        if (c->IsActiveAndEnabled()) return c.Get();
    }
    return nullptr;
}

void CameraList::Add(Camera* camera) {
    // A camera added again keeps its first place, so the order Main searches in does not shift.
    if (std::find(cameras.begin(), cameras.end(), camera) == cameras.end()) cameras.emplace_back(camera);
}

void CameraList::Remove(const Camera* camera) {
    std::erase_if(cameras, [camera](const Ref<Camera>& c) { return !c || c.Get() == camera; });
}

}  // namespace varn
