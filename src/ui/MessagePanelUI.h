// A panel over every screen with a heading, a message and one button: a stage that cannot be built
// (the button leads back to the home screen), and the word, once a run, that progress is not being
// saved (shown at the menus, never in the middle of a fight).
#pragma once

#include <string>

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace varn {

class MessagePanelUI : public Singleton<MessagePanelUI> {
public:
    static constexpr const char* ErrorHeading = "Stage error";
    static constexpr const char* SaveHeading = "Progress not saved";
    static constexpr const char* SaveMessage =
        "Your saves cannot be written. Your progress so far is shown, but nothing you win or spend now "
        "will be kept. See varn.log in the data folder.";
    static constexpr size_t LineLength = 30;  // characters a line of the message holds

    // Authored.
    Ref<GameObject> panelObjects;  // the panel's root
    Ref<Text> headingText;
    Ref<Text> messageText;
    Ref<Text> buttonLabel;

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    // The stage could not be built: what went wrong, and a button home.
    void ShowError(const std::string& message);
    void ShowSaveWarning();
    void OnButtonPressed();
    bool Shown() const { return panelObjects && panelObjects->ActiveSelf(); }

    // text broken into lines of at most `length` characters at spaces (a longer word keeps its line).
    static std::string Wrap(const std::string& text, size_t length);

private:
    enum class Kind { Error, SaveWarning };
    void Show(Kind kind, const std::string& heading, const std::string& message, const std::string& button);

    Kind kind = Kind::Error;
    bool saveWarned = false;  // once a run
};

}  // namespace varn
