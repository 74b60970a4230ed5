// The home screen's buttons: play (the story intro on a fresh install, the mission map afterwards),
// the mission map, the story again, the social page, options and quit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class OptionsPanelUI;

class HomeScreen : public Component {
public:
    static constexpr const char* SocialPageSetting = "socialPageUrl";

    Ref<GameObject> storyIntro;        // authored: the intro played by the first play, and on asking
    Ref<OptionsPanelUI> optionsPanel;  // authored, optional

    void Describe(Fields& f) override;

    void OnFbButtonPressed();
    void OnPlayButtonPressed();
    void OnMapButtonPressed();
    void OnStoryButtonPressed();
    void OnOptionsButtonPressed();
    void OnQuitButtonPressed();
    // Asks whether to quit the game, then does (no confirmation panel: quits at once).
    void AskToQuit();
};

}  // namespace varn
