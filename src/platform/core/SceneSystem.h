// An engine service that joins the frame loop at fixed points (physics, animation, drawing, input).
#pragma once

namespace varn {

class GameObject;
class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void PollInput(Scene&) {}
    virtual void FixedStep(Scene&, float) {}  // after every OnFixedUpdate of the step
    virtual void Animate(Scene&, float) {}    // after routines, before OnLateUpdate
    virtual void Draw(Scene&) {}
    virtual void EndFrame(Scene&) {}  // after destroyed objects are gone
    // The game has built what the coming frames will show (a stage): make ready now what they
    // would otherwise make on first sight, such as pictures.
    virtual void Prepare(Scene&) {}
};

}  // namespace varn
