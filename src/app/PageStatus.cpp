/*
 * Turns the live scene into one JSON text for the status probe and tallies trace events as they
 * pass through. Install puts the object into the trace chain and hands the probe a callback; from
 * then on Write raises the counts and forwards the event, while Json reads scene, window and
 * counts afresh at each call. Both the sink slot and the callback point back at this object, so
 * the destructor has to release them. The scene, window, timer and next sink are borrowed and must
 * outlive their use here.
 */
#include "app/PageStatus.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/FrameTimer.h"
#include "app/ScreenButtons.h"
#include "combat/VarnPlayer.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/StatusProbe.h"
#include "platform/render/Window.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/VarnUIManager.h"

namespace varn {

PageStatus::PageStatus(const Scene& scene, const Window& window, const FrameTimer* timer)
    : scene(scene), window(window), timer(timer) {}

PageStatus::~PageStatus() {
    // Without Install neither the probe nor the sink was touched, so there is nothing to give
    // back.
    if (!installed) return;
    StatusProbe::Set({});
    // The sink is cleared only while it is still this object; a sink set later stays in place.
    if (scene.Engine().Trace().Sink() == this) scene.Engine().Trace().SetSink(nullptr);
}

void PageStatus::Install(TraceSink* nextSink) {
    next = nextSink;
    scene.Engine().Trace().SetSink(this);
    // The callback captures this, which is why the class cannot be copied and the destructor
    // replaces the callback.
    StatusProbe::Set([this] { return Json(); });
    installed = true;
}

void PageStatus::Write(std::string_view event, std::initializer_list<TraceField> fields) {
    // Counted under the event and the values of the fields that tell its kind: "panel:pause:shown",
    // "shot:player", "control:briefing".
    static constexpr std::string_view kKinds[] = {"panel", "shown", "side", "after", "card"};
    std::string key(event);
    for (const TraceField& field : fields) {
        if (std::find(std::begin(kKinds), std::end(kKinds), std::string_view(field.key)) == std::end(kKinds))
            continue;
        // The parts join in the caller's field order, so the same fields in another order count
        // under another key. A listed field that holds neither text nor a bool adds nothing.
        if (const auto* text = std::get_if<std::string_view>(&field.value.value))
            key.append(":").append(*text);
        if (const auto* flag = std::get_if<bool>(&field.value.value))
            key.append(*flag ? ":shown" : ":hidden");
    }
    // A key seen for the first time starts at zero, so its first event makes it 1.
    ++counts[key];
    if (next) next->Write(event, fields);
}

std::string PageStatus::Json() const {
    nlohmann::ordered_json status;
    status["frame"] = scene.time.frameCount;
    status["time"] = scene.time.unscaledTime;

    // Game-view pixels (origin lower left) to the window's points, where a finger lands.
    const float pixelsPerPoint = window.PixelsPerPoint();
    const GameView view = window.View();
    const auto toPoints = [&](Vector2 p) {
        // The y axis is flipped, because points count down from the top. With a view 960 high at
        // offset 0 and 2 pixels a point, (100, 200) becomes x 50 and y (960 - 200) / 2 = 380.
        return nlohmann::ordered_json{{"x", (p.x + float(view.x)) / pixelsPerPoint},
                                      {"y", (float(view.height) - p.y + float(view.y)) / pixelsPerPoint}};
    };
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    const UIEventSystem* ui = scene.GetSystem<UIEventSystem>();
    for (const Button* button : scene.FindObjectsOfType<Button>()) {
        if (!button->Enabled() || !button->IsActiveAndEnabled()) continue;
        nlohmann::ordered_json entry;
        entry["name"] = button->GetGameObject()->name;
        entry["method"] = button->onClick.empty() ? "" : button->onClick.front().method;
        // The key is left out unless the first call takes an int, so a reader can tell no argument
        // from an argument of 0.
        if (!button->onClick.empty() && button->onClick.front().argument == Button::Call::Argument::Int)
            entry["argument"] = button->onClick.front().intValue;
        entry["at"] = toPoints(ScreenButtons::Centre(*button));
        // Without an event system the button is still listed, but as not pressable.
        entry["pressable"] = ui && ScreenButtons::Pressable(*button, *ui);
        buttons.push_back(entry);
    }
    status["buttons"] = buttons;

    if (const VarnPlayer* player = VarnPlayer::Instance()) {
        const Vector3 at = player->GetTransform()->Position();
        const VarnUIManager* hud = VarnUIManager::Instance.Get();
        status["soldier"] = {{"x", at.x},
                             {"y", at.y},
                             {"z", at.z},
                             {"dead", player->IsDead()},
                             {"inControl", !player->playerPassive && hud && hud->ControlsActive}};
    } else {
        status["soldier"] = nullptr;
    }
    status["prefs"] = scene.Engine().Prefs().Entries();
    status["events"] = counts;
    if (timer) {
        const FrameTimer::Averages recent = timer->Recent();
        status["frameWork"] = {
            {"logicMs", recent.logicMs}, {"drawMs", recent.drawMs}, {"frames", recent.frames}};
    }
    // Compact output; bytes that are not valid UTF-8 are replaced, where the default handler would
    // throw out of the probe's callback.
    return status.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace varn
