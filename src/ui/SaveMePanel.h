// The continue panel offered when the player dies: a revival for 50 coins (or, once adverts are
// connected, a rewarded advert). For now it holds what the mission flow needs: whether a continue
// can be offered, and opening the panel.
#pragma once

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class SaveMePanel : public Singleton<SaveMePanel> {
public:
    static constexpr int SaveCost = 50;

    Ref<GameObject> saveMeObjects;  // authored: the panel's root

    void OnStart() override;
    void Describe(Fields& f) override;

    bool AreCoinsEnough() const;
    bool IsSavingPossible() const;
    // Opens the panel when a continue can be paid; it never hides it.
    void SetSaveMePanel(bool show);
};

}  // namespace varn
