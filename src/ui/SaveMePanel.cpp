#include "ui/SaveMePanel.h"

#include "flow/GameManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SaveMePanel>("SaveMePanel");
}  // namespace

void SaveMePanel::Describe(Fields& f) {
    f.Field("saveMeObjects", saveMeObjects);
}

void SaveMePanel::OnStart() {
    if (saveMeObjects) saveMeObjects->SetActive(false);
}

bool SaveMePanel::AreCoinsEnough() const {
    const GameManager* game = GameManager::Instance();
    return game && game->Coins() >= SaveCost;
}

// No advert network is connected yet, so coins are the only way to pay.
bool SaveMePanel::IsSavingPossible() const {
    return AreCoinsEnough();
}

void SaveMePanel::SetSaveMePanel(bool show) {
    if (!show || (saveMeObjects && saveMeObjects->ActiveInHierarchy())) return;
    if (!IsSavingPossible()) return;
    if (saveMeObjects) saveMeObjects->SetActive(true);
}

}  // namespace varn
