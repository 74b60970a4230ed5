// The briefing that opens every stage: the mission's map with one point per stage, the route
// filling up to this stage and its pin; then the screen clears, the camera zooms in, the general
// takes his post, the player walks in, and the fight starts once the screen is clear. After a
// continue a shorter fade runs instead.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace varn {

class Image;

class StartLevelUI : public Component {
public:
    static constexpr float StageShare = 0.2f;   // of the route, per stage
    static constexpr float FillRate = 0.16f;    // route fill per second
    static constexpr double PinSeconds = 0.7;   // the pin shows this long before the screen clears
    static constexpr float FadeRate = 0.4f;     // backdrop alpha per second
    static constexpr float WalkInAlpha = 0.5f;  // the player walks in once the backdrop is this clear

    // Authored.
    Ref<GameObject> levelStartUI;
    Ref<Image> uiBackBlack;
    Ref<Image> uiBackGreen;
    Ref<Image> map;
    Ref<Image> mapPath;
    Ref<Transform> mapPointsParent;
    Color mapVisitedColort{0.55f, 0.55f, 0.55f, 1};
    Ref<Transform> pinParent;

    std::vector<Ref<Image>> mapPoints;  // the stage points, found when the component starts

    void OnStart() override;
    void Describe(Fields& f) override;

    void LevelStartEffects();
    void LevelReStartEffects();
    Routine OnMissionStart();
    Routine levelStrtEffects();
    Routine levelReStrtEffects();
    Routine FadeBackdropOut(Color uibackcolor);

    static std::string MapPath(int mission) { return "UI/Maps/Lvl" + std::to_string(mission) + "/Map"; }
    static std::string PointPath(int mission) { return "UI/Maps/Lvl" + std::to_string(mission) + "/GateUI"; }

private:
    void ShowBriefing(bool show);
    void SetBackAlpha(const Color& c, float alpha);
    void TintPoints(int cleared);
    void ShowPin(int stage);
    void HandControlToPlayer(bool startFight);
};

}  // namespace varn
