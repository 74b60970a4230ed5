// The enabled cameras of a game, in the order they were enabled: the first active one is the main.
#pragma once

#include <vector>

#include "platform/core/Object.h"

namespace varn {

class Camera;

class CameraList {
public:
    // The first active and enabled camera, or null.
    Camera* Main();
    void Add(Camera* camera);
    void Remove(const Camera* camera);

private:
    std::vector<Ref<Camera>> cameras;
};

}  // namespace varn
