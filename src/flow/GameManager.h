// The state of play: whether a mission is live, the coin purse and the revival flag. The game's own
// logic begins here: at start it sets the frame rate and opens the home screen.
#pragma once

#include "data/Singleton.h"

namespace varn {

class GameManager : public Singleton<GameManager> {
public:
    static constexpr const char* COINSTRING = "CoinString";
    static constexpr int StartingCoins = 50;

    // Cleared at each mission start; set by the continue panel whenever the player is revived.
    bool RewardedAdWatched = false;

    void OnStart() override;

    // Each does nothing unless it matches the live flag, so a second death or quit is ignored.
    void StartGame();
    void EndGame(bool showEndPanel);
    void ResetGame();
    bool GameLive() const { return gamelive; }

    // Kept only in the preferences store; the first read on a fresh install writes 50.
    int Coins() const;
    void SetCoins(int value);
    void AddCoins(int value);
    // Takes amount from the purse when it holds that much and the store keeps the change; false
    // (nothing taken) otherwise.
    bool SpendCoins(int amount);

private:
    bool gamelive = false;
};

}  // namespace varn
