/*
 * Moves the main camera along z after the player and keeps its view on the ground. OnStart works
 * out the target size and the z offset between camera and player; zoomRoutine shrinks the view to
 * that size and only then turns following on; OnLateUpdate applies the follow, the ground limits
 * and the shake each frame. The shake goes to drawShake and not to the transform, so it never
 * feeds back into the position.
 */
#include "ui/VarnCamera.h"

#include <algorithm>
#include <cmath>

#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraList.h"
#include "platform/store/PrefsStore.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnCamera>("VarnCamera");
}

void VarnCamera::Describe(Fields& f) {
    f.Field("_cameraLerpSpeed", _cameraLerpSpeed);
    f.Field("groundNearZ", groundNearZ);
    f.Field("groundFarZ", groundFarZ);
}

Camera* VarnCamera::TheCamera() {
    if (!_camera) _camera = Ref<Camera>(Engine().Cameras().Main());
    return _camera.Get();
}

VarnCamera::Pose VarnCamera::PoseOf(const Camera& cam) {
    const Quaternion r = cam.GetTransform()->Rotation();
    return {cam.GetTransform()->Position(), r * Vector3::Up(), r * Vector3::Forward()};
}

float VarnCamera::GroundZSeenAt(float screenFraction, float cameraZ, float orthoSize) {
    const Camera* cam = TheCamera();
    if (!cam) return cameraZ;
    return GroundZSeenAt(PoseOf(*cam), screenFraction, cameraZ, orthoSize);
}

// For a camera at y 10 and z 0 looking down at 45 degrees, the screen's middle (0.5) adds nothing
// along up, and the ray meets the ground, y = 0, at z 10.
float VarnCamera::GroundZSeenAt(const Pose& pose, float screenFraction, float cameraZ, float orthoSize) {
    // The point of the view plane at that height of the screen, then along the view to the ground.
    const Vector3 onViewPlane =
        Vector3{pose.at.x, pose.at.y, cameraZ} + pose.up * ((screenFraction - 0.5f) * 2 * orthoSize);
    // A level view never meets the ground, and dividing by its forward.y would blow up.
    if (std::fabs(pose.forward.y) < 1e-6f) return onViewPlane.z;
    return onViewPlane.z + pose.forward.z * (-onViewPlane.y / pose.forward.y);
}

float VarnCamera::KeepOnGround(const Pose& pose, float cameraZ, float orthoSize) const {
    // The distance from camera to seen ground does not depend on cameraZ, so the limits follow
    // directly: if the bottom edge sees 3 ahead and the top edge 17, a ground from -5 to 95 allows
    // camera z from -8 to 78.
    const float lowest = groundNearZ - (GroundZSeenAt(pose, 0, cameraZ, orthoSize) - cameraZ);
    const float highest = groundFarZ - (GroundZSeenAt(pose, 1, cameraZ, orthoSize) - cameraZ);
    if (lowest > highest) return (lowest + highest) / 2;  // a ground shorter than the view
    return std::clamp(cameraZ, lowest, highest);
}

void VarnCamera::OnStart() {
    const Camera* cam = TheCamera();
    if (!cam) {
        Log::Error(DebugName() + ": no main camera in the scene");
        return;
    }
    // Half the view's height for a half width of 7.5: a 1080 by 1920 screen gives 1920 * 7.5 /
    // 1080 = 13.33.
    _targetOrthoSize =
        static_cast<float>(cam->ScreenHeight()) * cameraSizeX / static_cast<float>(cam->ScreenWidth());
    const Vector3 p = cam->GetTransform()->Position();
    _startXPos = p.x;
    _startYPos = p.y;
    // Measured at the target size, where the zoom ends, not at the camera's current size.
    _startZOffset = GroundZSeenAt(PlayerScreenHeight, p.z, _targetOrthoSize) - p.z;
}

bool VarnCamera::ShakeOn(const PrefsStore& prefs) {
    return prefs.GetInt(ShakeKey, 1) != 0;
}

void VarnCamera::SetShakeOn(PrefsStore& prefs, bool on) {
    prefs.SetInt(ShakeKey, on ? 1 : 0);
}

void VarnCamera::Shake(float pixels) {
    if (!ShakeOn(Engine().Prefs()) || pixels <= 0) return;
    const double now = GetTime().time;
    // What remains of the running shake: 10 pixels after 0.15 of 0.3 seconds leaves 5, so a new
    // shake of 4 restarts at 5. Once the old one is over this is zero or negative and the new
    // value wins.
    const float left = shakePixels * (1 - static_cast<float>(now - shakeStart) / ShakeSeconds);
    shakePixels = std::max(pixels, left);  // a smaller shake never cuts a bigger one short
    shakeStart = now;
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
    Camera* cam = TheCamera();
    if (!cam) return;
    const Pose pose = PoseOf(*cam);
    Vector3 current = pose.at;
    const VarnPlayer* player = VarnPlayer::Instance();
    if (player && _followPlayer) {
        const float targetZ =
            KeepOnGround(pose, player->GetTransform()->Position().z - _startZOffset, cam->orthoSize);
        const Vector3 target{_startXPos, _startYPos, targetZ};
        // Clamped so that a long frame lands on the target instead of passing it.
        const float t = math::Clamp(_cameraLerpSpeed * GetTime().deltaTime, 0.0f, 1.0f);
        current = current + (target - current) * t;
    }
    // Applied even when not following, since the zoom changes how much ground the view covers.
    current.z = KeepOnGround(pose, current.z, cam->orthoSize);
    cam->GetTransform()->SetPosition(current);
    // Side to side only: the ground is wider than the view, so a shake never shows past it.
    const float elapsed = static_cast<float>(GetTime().time - shakeStart);
    const float fade = shakePixels > 0 && elapsed < ShakeSeconds ? 1 - elapsed / ShakeSeconds : 0;
    if (fade <= 0) {
        cam->drawShake = {};  // still, as most frames are
        return;
    }
    const float perPixel = cam->ScreenWidth() / 540.0f;
    cam->drawShake = {shakePixels * fade * perPixel * std::sin(elapsed * ShakeWaves * 2 * 3.14159265f), 0};
}

}  // namespace varn
