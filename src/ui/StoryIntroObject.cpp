/*
 * Steps through the story panels and hands over to the first mission. OnEnable pauses the music
 * and shows panel 0, ShowPanel keeps the index in current, and StartFirstLevel, reached from the
 * last panel or directly, undoes the pause and writes the preference that Seen reads.
 */
#include "ui/StoryIntroObject.h"

#include "audio/SoundManger.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/store/PrefsStore.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<StoryIntroObject>("StoryIntroObject");

AudioSource* Music() {
    const SoundManger* sounds = SoundManger::Instance();
    return sounds ? sounds->MusicSource() : nullptr;
}
}  // namespace

void StoryIntroObject::Describe(Fields& f) {
    f.Field("panels", panels);
    f.Method("OnNextPressed", [this] { OnNextPressed(); });
    f.Method("StartFirstLevel", [this] { StartFirstLevel(); });
}

void StoryIntroObject::OnEnable() {
    if (AudioSource* music = Music()) music->Pause();
    ShowPanel(0);
}

void StoryIntroObject::ShowPanel(int index) {
    current = index;
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i]) panels[i]->SetActive(static_cast<int>(i) == index);
    }
}

void StoryIntroObject::OnNextPressed() {
    // With three panels, presses at 0 and 1 move on and the press at 2 ends the intro; with an
    // empty list the first press ends it.
    if (current + 1 < static_cast<int>(panels.size())) {
        ShowPanel(current + 1);
    } else {
        StartFirstLevel();
    }
}

void StoryIntroObject::StartFirstLevel() {
    Engine().Prefs().SetInt(SeenKey, 1);
    if (AudioSource* music = Music()) music->UnPause();
    if (SoundManger* sounds = SoundManger::Instance()) sounds->PlayBGMusic(true);
    if (VarnUIManager::Instance) VarnUIManager::Instance->StartMission(0);
    GetGameObject()->SetActive(false);
}

bool StoryIntroObject::Seen(const PrefsStore& prefs) {
    return prefs.GetInt(SeenKey, 0) != 0;
}

}  // namespace varn
