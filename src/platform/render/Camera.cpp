#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace varn {

namespace {

const bool registered = ComponentRegistry::Add<Camera>("Camera");

// Enabled cameras in the order they were enabled.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

struct ViewAxes {
    Vector3 right, up, forward;
};

ViewAxes AxesOf(const Transform& t) {
    const Quaternion r = t.Rotation();
    return {r * Vector3::Right(), r * Vector3::Up(), r * Vector3::Forward()};
}

}  // namespace

Camera* Camera::Main() {
    auto& cameras = EnabledCameras();
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
    for (const Ref<Camera>& c : cameras) {
        if (c->IsActiveAndEnabled()) return c.Get();
    }
    return nullptr;
}

Quaternion Camera::PitchedRotation(float pitchDeg) {
    return Quaternion::Euler(pitchDeg, 0, 0);
}

void Camera::OnEnable() {
    auto& cameras = EnabledCameras();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(EnabledCameras(), [this](const Ref<Camera>& c) { return !c || c == this; });
}

void Camera::Describe(Fields& f) {
    f.Field("orthoSize", orthoSize);
    f.Field("backgroundColor", backgroundColor);
}

float Camera::ScreenWidth() const {
    return float(Screen::Width());
}
float Camera::ScreenHeight() const {
    return float(Screen::Height());
}

float Camera::PixelsPerUnit() const {
    return ScreenHeight() / (2.0f * std::max(orthoSize, 1e-4f));
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
    const ViewAxes axes = AxesOf(*transform);
    const Vector3 rel = world - transform->Position();
    const float ppu = PixelsPerUnit();
    return {ScreenWidth() * 0.5f + Vector3::Dot(rel, axes.right) * ppu,
            ScreenHeight() * 0.5f + Vector3::Dot(rel, axes.up) * ppu, Vector3::Dot(rel, axes.forward)};
}

Vector3 Camera::ScreenToWorldAtDepth(Vector3 screenPoint) const {
    const ViewAxes axes = AxesOf(*transform);
    const float ppu = PixelsPerUnit();
    const float vx = (screenPoint.x - ScreenWidth() * 0.5f) / ppu;
    const float vy = (screenPoint.y - ScreenHeight() * 0.5f) / ppu;
    return transform->Position() + axes.right * vx + axes.up * vy + axes.forward * screenPoint.z;
}

Vector3 Camera::ScreenToWorld(Vector2 screenPoint, float groundHeight) const {
    const Vector3 onViewPlane = ScreenToWorldAtDepth({screenPoint.x, screenPoint.y, 0});
    const Vector3 forward = AxesOf(*transform).forward;
    if (std::fabs(forward.y) < 1e-6f) return onViewPlane;
    const float t = (groundHeight - onViewPlane.y) / forward.y;
    return onViewPlane + forward * t;
}

Vector3 Camera::UprightToScreen(Vector3 world) const {
    Vector3 s = WorldToScreen({world.x, 0, world.z});
    s.y += world.y * PixelsPerUnit();
    return s;
}

}  // namespace varn
