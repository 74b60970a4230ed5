/*
 * Holds one pending action behind a question: Ask stores it and shows the panel, and both buttons
 * close through OnNoPressed, but only Yes runs it. A second Ask replaces the first action.
 */
#include "ui/ConfirmPanel.h"

#include <utility>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Trace.h"
#include "platform/ui/Text.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<ConfirmPanel>("ConfirmPanel");
}

void ConfirmPanel::Describe(Fields& f) {
    f.Field("confirmObjects", confirmObjects);
    f.Field("question", question);
    f.Method("OnYesPressed", [this] { OnYesPressed(); });
    f.Method("OnNoPressed", [this] { OnNoPressed(); });
}

void ConfirmPanel::OnStart() {
    if (confirmObjects) confirmObjects->SetActive(false);
}

void ConfirmPanel::Ask(const std::string& text, std::function<void()> onYes) {
    pendingYes = std::move(onYes);
    if (question) question->text = text;
    if (confirmObjects) confirmObjects->SetActive(true);
    Engine().Trace().Emit("panel", {{"panel", "confirm"}, {"shown", true}});
}

void ConfirmPanel::OnYesPressed() {
    // Taken out first, because OnNoPressed clears pendingYes; run last, when the panel is closed,
    // so the action may itself call Ask.
    std::function<void()> yes = std::move(pendingYes);
    OnNoPressed();
    if (yes) yes();
}

void ConfirmPanel::OnNoPressed() {
    pendingYes = nullptr;
    // Also covers an unset confirmObjects, and keeps a hidden panel from tracing a second closing.
    if (!Asking()) return;
    confirmObjects->SetActive(false);
    Engine().Trace().Emit("panel", {{"panel", "confirm"}, {"shown", false}});
}

}  // namespace varn
