/*
 * Translates SDL events into pointer calls for the UI and into state for the game's input. The
 * constructor registers a listener that passes the window's events to Handle, which turns mouse
 * and fingers into presses, moves and releases in game-view pixels and sends keys and gamepad to
 * the input state. Held movement keys are read in PollInput instead, and EndFrame closes the input
 * state's frame. A finger keeps its small id from its first event until its release or a loss of
 * focus.
 */
#include "platform/ui/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/UIEventSystem.h"

namespace varn {

namespace {
constexpr int kMousePointer = -1;
constexpr float kGamepadDeadZone = 0.18f;

float StickAxis(Sint16 raw) {
    // SDL's axis runs from -32768 to 32767, so the lowest raw value would come out just under -1
    // without the cut.
    const float v = std::max(-1.0f, raw / 32767.0f);
    // Values past the dead zone are not rescaled: 0.17 reads 0, while 0.2 stays 0.2.
    return std::fabs(v) < kGamepadDeadZone ? 0 : v;
}
}  // namespace

SdlInput::SdlInput(Window& window, UIEventSystem& events) : window(window), events(events) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        // A failure here is only logged; mouse, touch and keys do not depend on this subsystem.
        Log::Warning(std::string("SdlInput: no gamepad support: ") + SDL_GetError());
    }
    window.AddEventListener([this](const SDL_Event& e) { Handle(e); });
}

SdlInput::~SdlInput() {
    if (gamepad) SDL_GameControllerClose(gamepad);
}

// Window points to game-view pixels, origin at the view's lower left.
Vector2 SdlInput::FromWindowPoints(float x, float y) const {
    const float ppp = window.PixelsPerPoint();
    const GameView view = window.View();
    // The view's y is measured from the top, so y is flipped. At 2 pixels per point, with a view
    // 800 high starting at 100, a point at y 150 is pixel 300, 200 below the view's top, and gives
    // 600.
    return {x * ppp - float(view.x), float(view.height) - (y * ppp - float(view.y))};
}

// SDL gives touches as fractions of the window, so they scale by the renderer's output size, not
// by pixels per point.
Vector2 SdlInput::FromNormalised(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window.SdlRenderer(), &w, &h);
    const GameView view = window.View();
    return {x * float(w) - float(view.x), float(view.height) - (y * float(h) - float(view.y))};
}

// An unknown finger is entered on whatever event names it first. With ids 0 and 2 held, the next
// finger gets 1.
int SdlInput::FingerId(long long fingerId) {
    auto it = fingers.find(fingerId);
    if (it != fingers.end()) return it->second;
    int id = 0;  // the smallest id no finger holds
    while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers[fingerId] = id;
    return id;
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                events.PointerDown(kMousePointer, FromWindowPoints(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                events.PointerMove(kMousePointer, FromWindowPoints(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                events.PointerUp(kMousePointer, FromWindowPoints(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            events.PointerDown(FingerId(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            events.PointerMove(FingerId(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            events.PointerUp(FingerId(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
            // Erased after the release is sent, because FingerId would otherwise hand out a new id
            // for it; from here the id can be reused.
            fingers.erase(e.tfinger.fingerId);
            break;
        case SDL_KEYDOWN:
            // A held key repeats its key-down event, which would press the button again.
            if (e.key.repeat) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_p:
                    Input().Press(InputButton::Pause);
                    break;
                case SDLK_1:
                    Input().Press(InputButton::Card1);
                    break;
                case SDLK_2:
                    Input().Press(InputButton::Card2);
                    break;
                case SDLK_3:
                    Input().Press(InputButton::Card3);
                    break;
                case SDLK_F1:
                    if (overlay) overlay->Toggle();
                    break;
                default:
                    break;
            }
            // Reached by unbound keys as well, so a fresh press of whatever key ends gamepad use.
            Input().SetGamepadInUse(false);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // One gamepad is used at a time; others are ignored while it is open.
            if (!gamepad) {
                gamepad = SDL_GameControllerOpen(e.cdevice.which);
                if (gamepad) Log::Info(std::string("SdlInput: gamepad ") + SDL_GameControllerName(gamepad));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal SDL gives an instance id, not the device index it gave on adding, so it
            // is compared with the open gamepad's own id.
            if (gamepad &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad)) == e.cdevice.which) {
                SDL_GameControllerClose(gamepad);
                gamepad = nullptr;
                // A removed gamepad sends no more axis events, so its last tilt would otherwise
                // remain set.
                Input().SetGamepadAxes({});
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // An event carries one axis, so gamepadStick keeps the other one's last value.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) gamepadStick.x = StickAxis(e.caxis.value);
            // SDL's stick y grows downwards; negated, up is positive, as with the W key.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) gamepadStick.y = -StickAxis(e.caxis.value);
            Input().SetGamepadAxes(gamepadStick);
            // A stick resting inside the dead zone does not take over from keys or touch.
            if (gamepadStick.x != 0 || gamepadStick.y != 0) Input().SetGamepadInUse(true);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            Input().SetGamepadInUse(true);
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_START:
                    Input().Press(InputButton::Pause);
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    Input().Press(InputButton::Card1);
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    Input().Press(InputButton::Card2);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    Input().Press(InputButton::Card3);
                    break;
                default:
                    break;
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A finger still down after this has no press, so its moves are ignored until it
                // is lifted and pressed again.
                events.CancelAll();
                fingers.clear();
                Input().SetKeyboardAxes({});
            }
            // Losing focus alone does not pause; minimising does, and so does going to the
            // background on a phone.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) events.GetScene().Engine().App().SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) events.GetScene().Engine().App().SetPaused(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            events.GetScene().Engine().App().SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            events.GetScene().Engine().App().SetPaused(false);
            break;
        default:
            break;
    }
}

GameInput& SdlInput::Input() const {
    return events.GetScene().Engine().Input();
}

void SdlInput::PollInput(Scene&) {
    // Scancodes name physical keys, so WASD keeps its place on other keyboard layouts, while the
    // keys in Handle follow the layout's letters.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b]; };
    // Opposite keys cancel out, and two directions together give (1, 1), which is not shortened
    // here.
    Vector2 axes;
    if (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT)) axes.x -= 1;
    if (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) axes.x += 1;
    if (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)) axes.y -= 1;
    if (held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) axes.y += 1;
    Input().SetKeyboardAxes(axes);
}

void SdlInput::EndFrame(Scene&) {
    Input().EndFrame();
}

}  // namespace varn
