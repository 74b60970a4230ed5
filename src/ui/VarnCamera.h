// The battlefield camera: sized so that the field shows 15 units across on every screen shape,
// zoomed in at each stage's start, then following the player along the field with him in the
// middle of the screen, and never showing past the ends of the ground.
#pragma once

#include "data/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class PrefsStore;

class Camera;

class VarnCamera : public Singleton<VarnCamera> {
public:
    static constexpr float cameraSizeX = 7.5f;  // half the visible width, world units
    static constexpr float ZoomExtra = 2;       // the zoom starts this much wider than the target
    // Where the player stands, as a fraction of the screen's height from the bottom: just below
    // the middle, clear of the stick and the card tray, with the field ahead of him in view.
    static constexpr float PlayerScreenHeight = 0.45f;
    static constexpr const char* ShakeKey = "ScreenShake";  // preference: 1 shake (default), 0 still
    static constexpr float ShakeSeconds = 0.3f;
    static constexpr float ShakeWaves = 18;  // side-to-side swings a second

    float _cameraLerpSpeed = 2;  // authored
    // The ground's near and far ends along z: the view stays between them.
    float groundNearZ = -5;  // authored
    float groundFarZ = 95;   // authored

    void OnStart() override;
    void OnLateUpdate() override;
    void Describe(Fields& f) override;

    void ZoomIn();
    // A short side-to-side shake of the picture, pixels wide on a 540-wide screen, unless the
    // player has turned shaking off. The view the game sees stays still.
    void Shake(float pixels);
    static bool ShakeOn(const PrefsStore& prefs);
    static void SetShakeOn(PrefsStore& prefs, bool on);
    Routine zoomRoutine();
    void SetFollowPlayer(bool value) { _followPlayer = value; }

    float TargetOrthoSize() const { return _targetOrthoSize; }
    float StartZOffset() const { return _startZOffset; }
    bool Following() const { return _followPlayer; }
    // The z of the ground seen at the bottom (screenFraction 0) or top (1) edge of the view of a
    // camera at cameraZ with orthographic size orthoSize.
    float GroundZSeenAt(float screenFraction, float cameraZ, float orthoSize);

private:
    // Where the camera stands and which way it looks: read once a frame, the view's sums use it
    // four times.
    struct Pose {
        Vector3 at;
        Vector3 up;
        Vector3 forward;
    };

    Camera* TheCamera();
    static Pose PoseOf(const Camera& cam);
    static float GroundZSeenAt(const Pose& pose, float screenFraction, float cameraZ, float orthoSize);
    // cameraZ moved, if need be, so that the view shows no z beyond the ground's ends.
    float KeepOnGround(const Pose& pose, float cameraZ, float orthoSize) const;

    float _startXPos = 0;
    float _startYPos = 0;
    float _startZOffset = 0;
    bool _followPlayer = false;
    float _targetOrthoSize = 0;
    Ref<Camera> _camera;
    float shakePixels = 0;
    double shakeStart = 0;
};

}  // namespace varn
