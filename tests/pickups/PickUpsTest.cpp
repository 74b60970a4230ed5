/*
 * Tests the pick-ups in a running mission: guns, first aid kits, power cards and coins. Carried
 * pick-ups are built by id and collected by calling the trigger handler directly with the player's
 * body, so no physics contact is needed. What follows a collection is spread over time, so the
 * tests advance the world by frames or seconds and check just before and just after the expected
 * moment. Coins work without a trigger: they watch the distance to the player and fly to him. Ref
 * handles show when an object has been destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "PickupsWorld.h"
#include "pickups/Coin.h"
#include "pickups/FirstAid.h"
#include "pickups/GunPickUp.h"
#include "pickups/PickUpHandler.h"
#include "pickups/PowerCardPickUp.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestEngine.h"

using namespace varn;
using varn::test::PickupsWorld;

namespace {

class PickUps : public ::testing::Test {
protected:
    // The mission has to be under way before a test starts, since the tests reach for the player
    // and his health and guns straight away.
    PickUps() {
        w.Frames(1);
        w.StartMission(0);
        // the game's guns and pick-ups
        test::TestEngine().SetResources(std::make_unique<ResourceStore>(test::SourceAssets() / "resources"));
    }
    // Assembles a carrier by hand. The holder must be assigned before SetUpPickUp, which loads the
    // content for the id and throws when there is no template for it.
    PickUpHandler* Carrier(int id, Vector3 at = {2, 0, 8}) {
        GameObject* o = w.scene.CreateObject("PickUpHandler");
        o->transform.SetPosition(at);
        o->AddComponent<SphereCollider>()->SetTrigger(true);
        GameObject* holder = w.scene.CreateObject("Holder", &o->transform);
        auto* carrier = o->AddComponent<PickUpHandler>();
        carrier->holder = Ref<Transform>(&holder->transform);
        carrier->SetUpPickUp(id);
        return carrier;
    }
    // The controller is itself a collider, so it can stand in for the body that a real contact
    // would pass to OnTriggerEnter.
    Collider& PlayerBody() { return *w.Player()->GetComponent<CharacterController>(); }

    PickupsWorld w;
};

TEST_F(PickUps, TheIdChoosesAGunOrATemplateWithItsBehaviour) {
    struct Case {
        int id;
        const char* content;
        const char* kind;
    };
    const Case cases[] = {{5, "Gun05", "gun"},          {11, "Gun11", "gun"},     {45, "Gun45", "gun"},
                          {90, "PickUp90", "card"},     {91, "PickUp91", "card"}, {92, "PickUp92", "card"},
                          {93, "PickUp93", "first aid"}};
    for (const Case& c : cases) {
        PickUpHandler* carrier = Carrier(c.id);
        ASSERT_TRUE(carrier->content) << c.id;
        EXPECT_EQ(carrier->content->name, c.content);
        // dynamic_cast gives null for another type as well as for a missing pick-up, so a carrier
        // without behaviour ends up as "none".
        const std::string kind = dynamic_cast<GunPickUp*>(carrier->PickUp())         ? "gun"
                                 : dynamic_cast<PowerCardPickUp*>(carrier->PickUp()) ? "card"
                                 : dynamic_cast<FirstAid*>(carrier->PickUp())        ? "first aid"
                                                                                     : "none";
        EXPECT_EQ(kind, c.kind) << c.id;
        if (auto* card = dynamic_cast<PowerCardPickUp*>(carrier->PickUp())) {
            EXPECT_EQ(card->Code, c.id);
        }
    }
    // These sit at the edges of the range: the path changes folder after 89 and changes back at
    // 100.
    EXPECT_EQ(PickUpHandler::TemplatePath(89), "Guns/Gun89");
    EXPECT_EQ(PickUpHandler::TemplatePath(99), "PickUps/PickUp99");
    EXPECT_EQ(PickUpHandler::TemplatePath(100), "Guns/Gun100");
}

TEST_F(PickUps, AnIdWithoutATemplateIsAnErrorNamingThePath) {
    for (const auto& [id, path] : {std::pair{95, "PickUps/PickUp95"}, std::pair{105, "Guns/Gun105"}}) {
        try {
            Carrier(id);
            // Reached only when Carrier did not throw, which would otherwise let the test pass
            // unnoticed.
            ADD_FAILURE() << id;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST_F(PickUps, WalkingIntoAGunSwapsItOnceAndTheCarrierGoesAfterAFifthOfASecond) {
    PickUpHandler* carrier = Carrier(23);
    GunHandler* hands = w.Player()->GetComponent<GunHandler>();
    Gun* before = hands->currentGun.Get();
    ASSERT_NE(before, nullptr);
    // Read before the trigger, because the swap puts the player's old gun in gunObj.
    Gun* shown = dynamic_cast<GunPickUp*>(carrier->PickUp())->gunObj.Get();
    // A Ref turns false once its object is destroyed; a plain pointer would dangle and could not
    // be asked.
    const Ref<GameObject> carrierObject(carrier->GetGameObject());
    carrier->OnTriggerEnter(PlayerBody());
    // A second swap would hand the old gun back and a second effect would be pooled; the checks on
    // currentGun and on the single sparkle would both notice.
    carrier->OnTriggerEnter(PlayerBody());  // collects once
    EXPECT_EQ(hands->currentGun.Get(), shown);
    EXPECT_EQ(shown->GetTransform()->Parent(), hands->gunParent.Get());
    EXPECT_EQ(before->GetTransform()->Parent(), w.ground->ExtraObjs.Get());  // the old gun lies on the ground
    EXPECT_EQ(dynamic_cast<GunPickUp*>(carrier->PickUp())->gunObj.Get(), before);
    EXPECT_FALSE(carrier->GetComponent<SphereCollider>()->Enabled());
    const auto sparkles = w.pools->getWholeList("pickUpEffect");
    ASSERT_TRUE(sparkles);
    EXPECT_EQ(sparkles->size(), 1u);
    // Checks at 0.15 and 0.25 seconds enclose the 0.2 at which the carrier goes.
    w.Seconds(0.15);
    EXPECT_TRUE(carrierObject);
    w.Seconds(0.1);
    EXPECT_FALSE(carrierObject);
    EXPECT_EQ(hands->currentGun.Get(), shown);  // the collected gun went with the player, not the carrier
}

TEST_F(PickUps, AFirstAidKitHealsToFullWhateverTheDamage) {
    for (const float damage : {1.0f, 60.0f, 99.0f}) {
        Destructable* health = w.Player()->playerHealth.Get();
        w.Player()->SetPassiveOff();
        // Clears what is left of the previous round, so the damages are tested separately and do
        // not add up.
        health->Reset();
        health->TakeDamage(damage);
        // A new carrier is needed for each round, since one collects just once.
        Carrier(93)->OnTriggerEnter(PlayerBody());
        EXPECT_EQ(health->DamageTaken(), 0) << damage;
    }
}

TEST_F(PickUps, ACardCountsOnlyWhenItHasFlownIntoTheBar) {
    w.Frames(1);
    ASSERT_EQ(w.effects->GetPowerCardCount(91), 2);
    Carrier(91)->OnTriggerEnter(PlayerBody());
    EXPECT_TRUE(w.flyCard->Flying());
    EXPECT_EQ(w.Stock(91), 2);
    // The flight ends between 0.45 and 0.55 seconds after the pick-up. The stock must stay at 2
    // until then and rise in the same span in which the card stops flying.
    w.Seconds(0.45);
    EXPECT_EQ(w.Stock(91), 2);
    w.Seconds(0.1);
    EXPECT_EQ(w.Stock(91), 3);
    EXPECT_FALSE(w.flyCard->Flying());
}

class Coins : public PickUps {
protected:
    // Puts the coin beside the player along x, so the argument is the exact distance at which it
    // starts.
    Coin* Drop(float distance) {
        const Vector3 p = w.Player()->GetTransform()->Position();
        GameObject* o = w.scene.CreateObject("Coin");
        o->transform.SetPosition(p + Vector3{distance, 0, 0});
        auto* coin = o->AddComponent<Coin>();
        coin->coinValue = 3;
        return coin;
    }
};

TEST_F(Coins, ACoinSixUnitsAwayComesButOneJustBeyondWaits) {
    // The two distances enclose the limit: 6 itself still attracts, 6.01 does not.
    Coin* near = Drop(6.0f);
    Coin* far = Drop(6.01f);
    const Vector3 nearAt = near->GetTransform()->Position();
    const Vector3 farAt = far->GetTransform()->Position();
    w.Frames(3);
    // In three frames the coin must have come more than 0.3 closer, while the far one must not
    // have moved at all, hence the exact comparison below.
    EXPECT_LT(near->PlayerDir().Length(), 6.0f - 0.3f);
    EXPECT_EQ(far->GetTransform()->Position(), farAt);
    EXPECT_NE(near->GetTransform()->Position(), nearAt);
}

TEST_F(Coins, ACoinIsCreditedTheFrameItComesWithinAThirdOfAUnit) {
    // The balance is compared with its starting value, so the test does not depend on how many
    // coins the mission begins with.
    const int before = w.game->Coins();
    Coin* coin = Drop(1.0f);
    const Ref<GameObject> object(coin->GetGameObject());
    int frames = 0;
    // The cap of 60 frames ends the loop when the coin is not collected; the count check then
    // fails instead of the test hanging.
    while (object && frames < 60) {
        w.Frames(1);
        ++frames;
    }
    // 1 unit at 10 a second, a step each frame from its first: the fifth leaves it 0.17 from him.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(w.game->Coins(), before + 3);
}

TEST_F(Coins, ACoinWaitsWhileThePlayerIsFarAndFollowsWhenHeComesNear) {
    const int before = w.game->Coins();
    Coin* coin = Drop(20.0f);
    const Ref<GameObject> object(coin->GetGameObject());
    w.Seconds(2);
    EXPECT_TRUE(object);
    // Moves the player to 5 units from the coin, inside its reach of 6. At 10 units a second the
    // flight takes about half a second, so the one second that follows is ample.
    w.Player()->GetTransform()->SetPosition(coin->GetTransform()->Position() - Vector3{5, 0, 0});
    w.Seconds(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(w.game->Coins(), before + 3);
}

}  // namespace
