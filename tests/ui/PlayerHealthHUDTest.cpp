#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "combat/Destructable.h"
#include "ui/PlayerHealthHUD.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

// The HUD's health keeps showing what the player has left, long after the bar over his head has
// gone, and empties when there is no player.
TEST(PlayerHealthHUDTest, ShowsTheHealthLeftForAsLongAsThePlayerLives) {
    ScreensWorld w;
    GameObject* plate = w.Rect("PlayerHealth", w.scene.Find("Canvas"), {320, 44});
    GameObject* fillObject = w.Rect("Fill", plate, {296, 24});
    auto* fill = fillObject->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    plate->AddComponent<PlayerHealthHUD>()->fill = Ref<Image>(fill);
    w.Frames(1);
    EXPECT_EQ(fill->fillAmount, 0);
    w.StartMission(0);
    w.SitThroughBriefing();
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    Destructable* health = w.Player()->playerHealth.Get();
    health->TakeDamage(health->hitPoints * 0.25f);
    w.Seconds(3);
    EXPECT_NEAR(fill->fillAmount, 0.75f, 1e-4);
    w.game->EndGame(false);
    w.Frames(2);
    EXPECT_EQ(fill->fillAmount, 0);
}

}  // namespace
