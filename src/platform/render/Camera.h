// The orthographic camera that looks down on the battlefield from behind, pitched towards +z.
// Screen points are game-view pixels with the origin at the bottom left; z is the depth along the
// view direction (larger is farther).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace varn {

class Camera : public Component {
public:
    // How far the view is tilted down from the horizontal: the 2.5D look of the field.
    static constexpr float kDefaultPitch = 60;

    float orthoSize = 5;  // half the visible height in world units
    Color backgroundColor{0.18f, 0.2f, 0.13f, 1};
    // Pixels the renderer shifts the drawn world by (a screen shake). Only the picture moves:
    // projections, and so what is on screen for the game, never see it.
    Vector2 drawShake{0, 0};

    // The rotation of a camera pitched by pitchDeg down from the horizontal, looking towards +z.
    static Quaternion PitchedRotation(float pitchDeg = kDefaultPitch);

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

    float ScreenWidth() const;  // the game view's, in pixels
    float ScreenHeight() const;
    float PixelsPerUnit() const;  // screen pixels per world unit across the view

    Vector3 WorldToScreen(Vector3 world) const;
    // The exact inverse of WorldToScreen: z of screenPoint is the depth.
    Vector3 ScreenToWorldAtDepth(Vector3 screenPoint) const;
    // The point of the horizontal plane at groundHeight seen at screenPoint. A camera looking
    // level never meets the plane: it then gives the point on its own view plane.
    Vector3 ScreenToWorld(Vector2 screenPoint, float groundHeight = 0) const;
    // Where a point of something standing upright is drawn: the ground point below it as the
    // camera sees it, raised by its full height, so tall things stand up rather than lean back.
    Vector3 UprightToScreen(Vector3 world) const;
};

}  // namespace varn
