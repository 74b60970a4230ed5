// The power cards: the stock of each card kept in the preferences store, a collected card sent
// flying to the bar and counted when it lands, and the three effects a played card has: first
// aid, the war-cry and the bomber strike.
#pragma once

#include <string>

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class VarnEffectsManager : public Singleton<VarnEffectsManager> {
public:
    static constexpr double planeDestroyTime = 3.0;
    static constexpr double jkaraDestroyTime = 5.0;
    static constexpr double firstAidTime = 1.0;  // until the first-aid card can be played again
    static constexpr const char* POWERCARD = "POWERCARD";
    static constexpr int STARTCOUNT = 2;
    static constexpr int FIRSTAIDCODE = 90;
    static constexpr int JKARACODE = 91;
    static constexpr int PLANECODE = 92;
    static constexpr double BombStrikeSeconds = 3;
    static constexpr double FirstBombAfter = 0.5;
    static constexpr double BombInterval = 0.6;
    static constexpr float BombReach = 5;  // across the field from under the plane
    static constexpr float BombScatter = 1.5f;
    static constexpr float JkaraTilt = 60;  // degrees about the world x axis

    // Authored.
    Ref<GameObject> JkaraEffectPrefab;
    Ref<GameObject> PlaneEffectPrefab;

    void Describe(Fields& f) override;

    static std::string CountKey(int code) { return POWERCARD + std::to_string(code); }
    int GetPowerCardCount(int code) const;
    void SetPowerCardCount(int code, int value);

    void OnPowerCardCollected(int code, Vector3 loc);
    void OnPowerCardUIReached(int code);
    // Takes the card from the stock and plays it; false (nothing happens) when it cannot be taken.
    bool OnPowerCardBtnPressed(int code);
    void DoEffect(int code);
    void DoFirstAidEffect();
    void OnFirstAidEffectOver();
    void DoJkaraEffect();
    void OnJkaraEffectOver();
    void DoPlaneEffect();
    Routine BombThrowRoutine();

    GameObject* PlaneEffectInstance() const { return _planeEffectInstance.Get(); }

private:
    static void ActivateCard(int code);

    Ref<GameObject> _planeEffectInstance;
};

}  // namespace varn
