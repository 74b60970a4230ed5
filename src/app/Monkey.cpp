/*
 * Queues random input events for one finger, the keys and the buttons. Decide counts down the
 * pause between two actions, then Act sends one event. The finger's state carries over between
 * calls, so a touch becomes a down, some moves and an up spread over several actions.
 */
#include "app/Monkey.h"

#include "app/SimInput.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"

namespace varn {

Vector2 Monkey::RandomPoint(const Scene& scene) {
    return {random.Range(0.0f, static_cast<float>(scene.Engine().View().Width())),
            random.Range(0.0f, static_cast<float>(scene.Engine().View().Height()))};
}

void Monkey::Decide(Scene& scene, SimInput& input, bool inMission) {
    // Outside a mission a finger that is still down carries on until it is lifted, so no touch
    // stays held.
    if (!inMission && !down) return;
    if (wait > 0) {
        --wait;
        return;
    }
    wait = random.Range(kMinPause, kMaxPause + 1);
    Act(scene, input);
}

void Monkey::Act(const Scene& scene, SimInput& input) {
    InputEvent e;
    e.source = InputEvent::Source::Monkey;
    e.pointer = kFinger;
    if (down) {
        // With dragLeft at 2 the finger moves twice and lifts on the third action, where the last
        // move left it. Keys and buttons wait until then.
        if (dragLeft-- > 0) {
            at = at + Vector2(random.Range(-60.0f, 60.0f), random.Range(-60.0f, 60.0f));
            e.kind = InputEvent::Kind::Move;
        } else {
            e.kind = InputEvent::Kind::Up;
            down = false;
        }
        e.position = at;
        input.Queue(e);
        return;
    }
    const int what = random.Range(0, 10);
    if (what < 6) {  // a touch, often dragged
        at = RandomPoint(scene);
        e.kind = InputEvent::Kind::Down;
        e.position = at;
        down = true;
        dragLeft = random.Range(0, 8);
    } else if (what < 8) {  // the keys, held or let go
        e.kind = InputEvent::Kind::Keys;
        e.position = {static_cast<float>(random.Range(-1, 2)), static_cast<float>(random.Range(-1, 2))};
    } else {  // pause or a card
        e.kind = InputEvent::Kind::Press;
        e.button = static_cast<InputButton>(random.Range(0, static_cast<int>(InputButton::Count)));
    }
    input.Queue(e);
}

}  // namespace varn
