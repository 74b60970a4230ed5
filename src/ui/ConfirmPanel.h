// The "are you sure?" panel: a question with Yes and No, asked before a step that loses
// something, such as abandoning a mission from the pause panel or quitting from the home screen.
#pragma once

#include <functional>
#include <string>

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class Text;

class ConfirmPanel : public Singleton<ConfirmPanel> {
public:
    // Authored.
    Ref<GameObject> confirmObjects;  // the panel's root
    Ref<Text> question;

    void OnStart() override;
    void Describe(Fields& f) override;

    // Shows the question; Yes hides the panel and then runs onYes, No only hides it.
    void Ask(const std::string& text, std::function<void()> onYes);
    void OnYesPressed();
    void OnNoPressed();
    bool Asking() const { return confirmObjects && confirmObjects->ActiveSelf(); }

private:
    std::function<void()> pendingYes;
};

}  // namespace varn
