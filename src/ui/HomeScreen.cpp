#include "ui/HomeScreen.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Settings.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"
#include "ui/OptionsPanelUI.h"
#include "ui/StoryIntroObject.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<HomeScreen>("HomeScreen");
}

void HomeScreen::Describe(Fields& f) {
    f.Field("storyIntro", storyIntro);
    f.Field("optionsPanel", optionsPanel);
    f.Method("OnFbButtonPressed", [this] { OnFbButtonPressed(); });
    f.Method("OnPlayButtonPressed", [this] { OnPlayButtonPressed(); });
    f.Method("OnMapButtonPressed", [this] { OnMapButtonPressed(); });
    f.Method("OnOptionsButtonPressed", [this] { OnOptionsButtonPressed(); });
    f.Method("OnQuitButtonPressed", [this] { OnQuitButtonPressed(); });
}

void HomeScreen::OnFbButtonPressed() {
    const std::string url = Settings::Main().GetString(SocialPageSetting);
    if (!UrlOpener::IsWebAddress(url)) {
        Log::Error(std::string("HomeScreen: setting \"") + SocialPageSetting +
                   "\" should be an http or https address; the social page is not opened");
        return;
    }
    UrlOpener::Main().Open(url);
}

void HomeScreen::OnPlayButtonPressed() {
    if (StoryIntroObject::Seen() || !storyIntro) {
        OnMapButtonPressed();
        return;
    }
    gameObject->SetActive(false);
    storyIntro->SetActive(true);
}

void HomeScreen::OnMapButtonPressed() {
    if (VarnUIManager::Instance) VarnUIManager::Instance->SetHomeScreen(false);
}

void HomeScreen::OnOptionsButtonPressed() {
    if (optionsPanel) optionsPanel->SetOptionsPanel(true);
}

void HomeScreen::OnQuitButtonPressed() {
    Engine().App().RequestQuit();
}

}  // namespace varn
