/*
 * Handles the home screen's buttons, which reach this code through the method names published in
 * Describe. Play chooses between two of the other handlers: the story while it is unseen and set,
 * the map otherwise. Leaving for the map goes through VarnUIManager, while the story is shown by
 * swapping this object for the intro. Quitting passes through ConfirmPanel when there is one, and
 * its answer comes back later as a callback.
 */
#include "ui/HomeScreen.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Settings.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"
#include "ui/ConfirmPanel.h"
#include "ui/OptionsPanelUI.h"
#include "ui/StoryIntroObject.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
// The initialiser runs for its side effect: it adds the class to the registry under this name, and
// the bool only gives the call a place to run.
const bool registered = ComponentRegistry::Add<HomeScreen>("HomeScreen");
}

void HomeScreen::Describe(Fields& f) {
    f.Field("storyIntro", storyIntro);
    f.Field("optionsPanel", optionsPanel);
    f.Method("OnFbButtonPressed", [this] { OnFbButtonPressed(); });
    f.Method("OnPlayButtonPressed", [this] { OnPlayButtonPressed(); });
    f.Method("OnMapButtonPressed", [this] { OnMapButtonPressed(); });
    f.Method("OnStoryButtonPressed", [this] { OnStoryButtonPressed(); });
    f.Method("OnOptionsButtonPressed", [this] { OnOptionsButtonPressed(); });
    f.Method("OnQuitButtonPressed", [this] { OnQuitButtonPressed(); });
    f.Method("AskToQuit", [this] { AskToQuit(); });
}

void HomeScreen::OnFbButtonPressed() {
    const std::string url = Engine().GameSettings().GetString(SocialPageSetting);
    if (!UrlOpener::IsWebAddress(url)) {
        Log::Error(std::string("HomeScreen: setting \"") + SocialPageSetting +
                   "\" should be an http or https address; the social page is not opened");
        return;
    }
    Engine().Urls().Open(url);
}

// The story comes first only once; after that Play goes to the mission map.
void HomeScreen::OnPlayButtonPressed() {
    // A missing storyIntro also goes to the map, so Play still leads somewhere when no intro is
    // authored.
    if (StoryIntroObject::Seen(Engine().Prefs()) || !storyIntro) {
        OnMapButtonPressed();
        return;
    }
    OnStoryButtonPressed();
}

// The story again, whenever the player asks for it.
void HomeScreen::OnStoryButtonPressed() {
    if (!storyIntro) {
        Log::Error(DebugName() + ": field storyIntro is not set; there is no story to show");
        return;
    }
    // This comes after the null check: hiding the home screen with no intro to follow would leave
    // the player with neither.
    GetGameObject()->SetActive(false);
    storyIntro->SetActive(true);
}

void HomeScreen::OnMapButtonPressed() {
    if (VarnUIManager::Instance) VarnUIManager::Instance->SetHomeScreen(false);
}

void HomeScreen::OnOptionsButtonPressed() {
    if (optionsPanel) optionsPanel->SetOptionsPanel(true);
}

void HomeScreen::AskToQuit() {
    ConfirmPanel* confirm = ConfirmPanel::Instance();
    if (!confirm) {
        OnQuitButtonPressed();
        return;
    }
    // The callback holds a Ref rather than a bare this and tests it when the answer comes, as the
    // screen may be gone by then.
    const Ref<HomeScreen> self(this);
    confirm->Ask("Quit Varn?", [self] {
        if (self) self->OnQuitButtonPressed();
    });
}

void HomeScreen::OnQuitButtonPressed() {
    Engine().App().RequestQuit();
}

}  // namespace varn
