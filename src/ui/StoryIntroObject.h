// The story intro: a few illustrated panels that the player taps through or skips, with the music
// paused; its end starts the first mission.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class PrefsStore;

class StoryIntroObject : public Component {
public:
    static constexpr const char* SeenKey = "StoryIntroSeen";

    std::vector<Ref<GameObject>> panels;  // authored, in the order they are told

    void OnEnable() override;
    void Describe(Fields& f) override;

    // The next panel, or the end after the last.
    void OnNextPressed();
    void StartFirstLevel();
    int CurrentPanel() const { return current; }
    // Whether the intro has been played to its end (or skipped) on this install.
    static bool Seen(const PrefsStore& prefs);

private:
    void ShowPanel(int index);

    int current = 0;
};

}  // namespace varn
