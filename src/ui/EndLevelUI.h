// The panel that closes every mission: "Mission Success" or "Mission Fail", the army rank, the coin
// balance; a won mission unlocks the next one and may show a skippable advert. Play goes on to the
// next (or the same) mission, Menu back to the mission map.
#pragma once

#include <string>

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class Animator;
class Image;
class Text;

class EndLevelUI : public Singleton<EndLevelUI> {
public:
    // Authored.
    Ref<Animator> endLevelObjects;  // plays "Pass" or "Fail" on the paper it pops in
    // Optional: the whole panel (the dimming layer beneath the paper too), shown and hidden with
    // it; without it, endLevelObjects' own object is the panel.
    Ref<GameObject> endPanel;
    Ref<Text> headingText;
    Ref<Text> playerArmyRank;
    Ref<Text> Score;
    Ref<Image> rankBadge;         // optional: the rank's badge beside its name
    Ref<GameObject> passPicture;  // optional: shown for a won mission
    Ref<GameObject> failPicture;  // optional: shown for a lost one

    bool levelfail = false;

    void OnStart() override;
    void Describe(Fields& f) override;

    void SetLevelEndUI(bool show);
    std::string CalculateRank() const;
    static std::string RankFor(int unlockedLevels);
    void OnPlayButtonPressed();
    void OnMenuButtonPressed();

private:
    void Fill();
};

}  // namespace varn
