#include "ui/VarnCamera.h"

#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnCamera>("VarnCamera");
}

void VarnCamera::Describe(Fields& f) {
    f.Field("_cameraLerpSpeed", _cameraLerpSpeed);
}

Camera* VarnCamera::TheCamera() {
    if (!_camera) _camera = Ref<Camera>(Camera::Main());
    return _camera.Get();
}

void VarnCamera::OnStart() {
    const Camera* cam = TheCamera();
    if (!cam) {
        Log::Error(DebugName() + ": no main camera in the scene");
        return;
    }
    _targetOrthoSize =
        static_cast<float>(cam->ScreenHeight()) * cameraSizeX / static_cast<float>(cam->ScreenWidth());
    const Vector3 p = cam->transform->Position();
    _startXPos = p.x;
    _startYPos = p.y;
    _startZOffset = _targetOrthoSize * BehindPerSize;
}

void VarnCamera::ZoomIn() {
    StartRoutine(zoomRoutine(), "zoomRoutine");
}

Routine VarnCamera::zoomRoutine() {
    Camera* cam = TheCamera();
    if (!cam) co_return;
    cam->orthoSize = _targetOrthoSize + ZoomExtra;
    while (_camera && _camera->orthoSize > _targetOrthoSize) {
        _camera->orthoSize -= _cameraLerpSpeed * GetTime().deltaTime * 0.5f;
        co_await NextFrame();
    }
    _followPlayer = true;
}

void VarnCamera::OnLateUpdate() {
    const VarnPlayer* player = VarnPlayer::Instance();
    Camera* cam = TheCamera();
    if (!player || !_followPlayer || !cam) return;
    const Vector3 target{_startXPos, _startYPos, player->transform->Position().z - _startZOffset};
    const float t = math::Clamp(_cameraLerpSpeed * GetTime().deltaTime, 0.0f, 1.0f);
    const Vector3 current = cam->transform->Position();
    cam->transform->SetPosition(current + (target - current) * t);
}

}  // namespace varn
