// The battlefield camera: sized so that the field shows 15 units across on every screen shape,
// zoomed in at each stage's start, then following the player along the field.
#pragma once

#include "data/Singleton.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class Camera;

class VarnCamera : public Singleton<VarnCamera> {
public:
    static constexpr float cameraSizeX = 7.5f;    // half the visible width, world units
    static constexpr float ZoomExtra = 2;         // the zoom starts this much wider than the target
    static constexpr float BehindPerSize = 0.2f;  // the distance kept behind the player per unit of size

    float _cameraLerpSpeed = 2;  // authored

    void OnStart() override;
    void OnLateUpdate() override;
    void Describe(Fields& f) override;

    void ZoomIn();
    Routine zoomRoutine();
    void SetFollowPlayer(bool value) { _followPlayer = value; }

    float TargetOrthoSize() const { return _targetOrthoSize; }
    float StartZOffset() const { return _startZOffset; }
    bool Following() const { return _followPlayer; }

private:
    Camera* TheCamera();

    float _startXPos = 0;
    float _startYPos = 0;
    float _startZOffset = 0;
    bool _followPlayer = false;
    float _targetOrthoSize = 0;
    Ref<Camera> _camera;
};

}  // namespace varn
