/*
 * Guards the start, end and restart of play with one live flag and hands each accepted request on
 * to the level manager, while the coins live in the preferences store alone. The flag changes
 * before the level manager is called, so a repeated request arriving during that call is turned
 * away. Each purse change ends by showing the stored amount on the UI, if there is one.
 */
#include "flow/GameManager.h"

#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<GameManager>("GameManager");

// Callers test the result, so a scene without the manager costs an error line and not a null
// dereference.
VarnLevelManager* LevelManager() {
    VarnLevelManager* m = VarnLevelManager::Instance();
    if (!m) Log::Error("GameManager: no VarnLevelManager in the scene");
    return m;
}
}  // namespace

void GameManager::OnStart() {
    GetScene().time.targetFrameRate = 60;
    if (VarnUIManager::Instance) VarnUIManager::Instance->SetHomeScreen(true);
}

void GameManager::StartGame() {
    if (gamelive) return;
    gamelive = true;
    RewardedAdWatched = false;
    if (VarnLevelManager* m = LevelManager()) m->StartMission();
}

void GameManager::EndGame(bool showEndPanel) {
    if (!gamelive) return;
    gamelive = false;
    if (VarnLevelManager* m = LevelManager()) m->EndMission(showEndPanel);
}

void GameManager::ResetGame() {
    if (gamelive) return;
    // RewardedAdWatched is left alone here, so a revival stays on record until the next StartGame.
    gamelive = true;
    if (VarnLevelManager* m = LevelManager()) m->ReSetLevel();
}

int GameManager::Coins() const {
    return Engine().Prefs().GetOrSetInt(COINSTRING, StartingCoins);
}

void GameManager::SetCoins(int value) {
    Engine().Prefs().SetInt(COINSTRING, value);
    if (VarnUIManager::Instance) VarnUIManager::Instance->SetCoins(Coins());
}

// Changes of the purse are one change in the store each: another game on the same store cannot
// come between the read and the write, and the sum saturates instead of wrapping round.
void GameManager::AddCoins(int value) {
    Engine().Prefs().AddInt(COINSTRING, value, StartingCoins);
    if (VarnUIManager::Instance) VarnUIManager::Instance->SetCoins(Coins());
}

bool GameManager::SpendCoins(int amount) {
    const bool spent = Engine().Prefs().Spend(COINSTRING, amount, StartingCoins);
    // Runs after a refused spend too; only the returned flag tells the two apart.
    if (VarnUIManager::Instance) VarnUIManager::Instance->SetCoins(Coins());
    return spent;
}

}  // namespace varn
