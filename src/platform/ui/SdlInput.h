// The desktop's and the phone's input, from the window's SDL events: the mouse as one finger,
// each real finger once (SDL reports touches as mouse events too), keys and a gamepad to the
// game's input state. Add it after the renderer, whose input step pumps the window's events.
#pragma once

#include <map>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace varn {

class DevOverlay;
class UIEventSystem;
class Window;

class GameInput;

class SdlInput : public SceneSystem {
public:
    SdlInput(Window& window, UIEventSystem& events);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void PollInput(Scene& scene) override;  // the held keys, after the window's events
    void EndFrame(Scene& scene) override;   // this frame's presses are spent

    // F1 shows and hides the developer overlay.
    void SetOverlay(DevOverlay* overlay) { this->overlay = overlay; }

private:
    void Handle(const SDL_Event& e);
    GameInput& Input() const;
    Vector2 FromWindowPoints(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    int FingerId(long long fingerId);

    Window& window;
    UIEventSystem& events;
    SDL_GameController* gamepad = nullptr;
    std::map<long long, int> fingers;  // SDL's finger ids to our small ones
    Vector2 gamepadStick;
    DevOverlay* overlay = nullptr;
};

}  // namespace varn
