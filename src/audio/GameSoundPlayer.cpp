/*
 * Plays one-shot clips through a ring of sound elements, so that several can overlap. OnStart
 * builds the ring, and SetAudioAndPlay hands each clip to the next element in it.
 */
#include "audio/GameSoundPlayer.h"

#include <string>

#include "audio/SoundElement.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<GameSoundPlayer>("GameSoundPlayer");
}  // namespace

void GameSoundPlayer::Describe(Fields& f) {
    f.Field("numPlayers", numPlayers);
}

void GameSoundPlayer::OnStart() {
    if (numPlayers < 1) {
        Log::Error(DebugName() + ": numPlayers is " + std::to_string(numPlayers) +
                   "; the one-shot effects stay silent");
    }
    playerList.clear();
    for (int i = 0; i < numPlayers; ++i) {
        GameObject* player = GetScene().CreateObject("OneShot" + std::to_string(i), GetTransform());
        playerList.push_back(Ref<SoundElement>(player->AddComponent<SoundElement>()));
    }
}

void GameSoundPlayer::SetAudioAndPlay(std::shared_ptr<const AudioClip> audioClip) {
    // With an empty ring the modulo below would divide by zero.
    if (playerList.empty()) return;
    // The index moves before it is used: with four players and a start at 0, clips go to 1, 2, 3,
    // then 0.
    curntIndx = (curntIndx + 1) % static_cast<int>(playerList.size());
    SoundElement* element = playerList[static_cast<size_t>(curntIndx)].Get();
    if (!element) return;
    element->SetClip(std::move(audioClip));
    element->PlaySound();
}

}  // namespace varn
