/*
 * Maps between world points and game-view pixels for an orthographic view. Both directions measure
 * along the view's right, up and forward axes with the one scale from PixelsPerUnit, so
 * WorldToScreen and ScreenToWorldAtDepth must change together. A camera joins the engine's camera
 * list when enabled and leaves it when disabled.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/CameraList.h"
#include "platform/render/Screen.h"

namespace varn {

namespace {

const bool registered = ComponentRegistry::Add<Camera>("Camera");

struct ViewAxes {
    Vector3 right, up, forward;
};

ViewAxes AxesOf(const Transform& t) {
    const Quaternion r = t.Rotation();
    return {r * Vector3::Right(), r * Vector3::Up(), r * Vector3::Forward()};
}

}  // namespace

Quaternion Camera::PitchedRotation(float pitchDeg) {
    return Quaternion::Euler(pitchDeg, 0, 0);
}

void Camera::OnEnable() {
    Engine().Cameras().Add(this);
}

void Camera::OnDisable() {
    Engine().Cameras().Remove(this);
}

void Camera::Describe(Fields& f) {
    f.Field("orthoSize", orthoSize);
    f.Field("backgroundColor", backgroundColor);
}

float Camera::ScreenWidth() const {
    return float(Engine().View().Width());
}
float Camera::ScreenHeight() const {
    return float(Engine().View().Height());
}

float Camera::PixelsPerUnit() const {
    // At orthoSize 5, a view 1000 pixels high gives 1000 / 10 = 100 pixels a unit. The floor keeps
    // a size of zero or less from dividing by zero or mirroring the picture.
    return ScreenHeight() / (2.0f * std::max(orthoSize, 1e-4f));
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
    const ViewAxes axes = AxesOf(*GetTransform());
    const Vector3 rel = world - GetTransform()->Position();
    const float ppu = PixelsPerUnit();
    return {ScreenWidth() * 0.5f + Vector3::Dot(rel, axes.right) * ppu,
            ScreenHeight() * 0.5f + Vector3::Dot(rel, axes.up) * ppu, Vector3::Dot(rel, axes.forward)};
}

Vector3 Camera::ScreenToWorldAtDepth(Vector3 screenPoint) const {
    const ViewAxes axes = AxesOf(*GetTransform());
    const float ppu = PixelsPerUnit();
    const float vx = (screenPoint.x - ScreenWidth() * 0.5f) / ppu;
    const float vy = (screenPoint.y - ScreenHeight() * 0.5f) / ppu;
    return GetTransform()->Position() + axes.right * vx + axes.up * vy + axes.forward * screenPoint.z;
}

Vector3 Camera::ScreenToWorld(Vector2 screenPoint, float groundHeight) const {
    const Vector3 onViewPlane = ScreenToWorldAtDepth({screenPoint.x, screenPoint.y, 0});
    const Vector3 forward = AxesOf(*GetTransform()).forward;
    if (std::fabs(forward.y) < 1e-6f) return onViewPlane;
    // Follows the view ray until its y is groundHeight: from y 10 with forward.y -0.5 down to 0, t
    // is 20. It is negative when the plane lies behind the view plane.
    const float t = (groundHeight - onViewPlane.y) / forward.y;
    return onViewPlane + forward * t;
}

Vector3 Camera::UprightToScreen(Vector3 world) const {
    Vector3 s = WorldToScreen({world.x, 0, world.z});
    // The height is left out of the projection and added at full scale; at a pitch of 60,
    // WorldToScreen would shorten it to cos 60, half.
    s.y += world.y * PixelsPerUnit();
    return s;
}

}  // namespace varn
