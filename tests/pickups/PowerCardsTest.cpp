/*
 * Plays the power cards from pick-up to effect in a headless world: a collected card flies to its
 * slot, raises the stored count on landing and enables the button, and a click or key takes one
 * from the store and starts the effect. The tests look at the stored stock, the slot's label and
 * the button separately, because these are updated at different moments. PowerCards supplies the
 * world and the slot animations; Bomber builds on it with a wider view and a record of where and
 * when blasts appear. Timed checks sit just before and just after the moment a change is due.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PickupsWorld.h"
#include "battlefield/VarnGroundManager.h"
#include "pickups/VarnPlane.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/ui/GameInput.h"
#include "support/ReadOnlyStore.h"

using namespace varn;
using varn::test::PickupsWorld;

namespace {

class PowerCards : public ::testing::Test {
protected:
    // The world is a member, so its slots already exist when this body runs.
    PowerCards() {
        // The slots play the game's "AddEffect".
        const auto controller = ResourceStore(std::string(VARN_SOURCE_DIR) + "/assets/resources")
                                    .Load<AnimatorController>("Anim/UI/CardSlot");
        for (PowerCardUI* slot : w.slots)
            slot->GetGameObject()->AddComponent<Animator>()->SetController(controller);
    }
    void Start() { w.Frames(1); }
    // Ends with the briefing over and the player in control, the state in which a slot with stock
    // can be pressed.
    void Fight() {
        w.StartMission(0);
        w.SitThroughBriefing();
    }
    // Writes the store without telling the slots. A test that reads a label therefore sets the
    // stock before the fight, or calls Refresh itself.
    void SetStock(int code, int n) { w.scene.Engine().Prefs().SetInt("POWERCARD" + std::to_string(code), n); }
    Button& ButtonOf(int code) { return *w.Slot(code)->Btn(); }
    std::string Label(int code) { return w.Slot(code)->Count->text; }
    Animator& AnimatorOf(int code) { return *w.Slot(code)->GetComponent<Animator>(); }

    PickupsWorld w;
};

TEST_F(PowerCards, ACardNeverStoredStartsWithTwoWrittenAtOnce) {
    // With the key gone, Stock() alone would give -1; the 2 read from the store below shows that
    // asking for the count also wrote it.
    w.scene.Engine().Prefs().DeleteKey("POWERCARD92");
    EXPECT_EQ(w.effects->GetPowerCardCount(92), 2);
    EXPECT_EQ(w.Stock(92), 2);
    EXPECT_EQ(VarnEffectsManager::CountKey(90), "POWERCARD90");
}

TEST_F(PowerCards, AnEmptySlotIsDisabledUntilACollectedCardLands) {
    SetStock(90, 0);
    Fight();
    EXPECT_EQ(Label(90), "0");
    EXPECT_FALSE(ButtonOf(90).interactable);
    w.effects->OnPowerCardCollected(90, {0, 0, 8});
    // The flight lasts half a second: at 0.45 s the card is still in the air and nothing has
    // changed, and at 0.55 s it has landed and been counted.
    w.Seconds(0.45);
    EXPECT_FALSE(ButtonOf(90).interactable);
    EXPECT_TRUE(AnimatorOf(90).IsInState("Idle"));
    w.Seconds(0.1);
    EXPECT_EQ(Label(90), "1");
    EXPECT_TRUE(ButtonOf(90).interactable);
    EXPECT_TRUE(AnimatorOf(90).IsInState("AddEffect"));
}

TEST_F(PowerCards, TheFlyingCardGoesFromThePickUpToItsSlotGrowing) {
    Start();
    const Vector3 from{1, 0, 8};
    w.effects->OnPowerCardCollected(91, from);
    const Vector3 start = w.camera->WorldToScreen(from);
    UIRect* card = w.flyCard->GetComponent<UIRect>();
    EXPECT_NEAR(card->Position().x, start.x, 0.01f);
    EXPECT_NEAR(card->Position().y, start.y, 0.01f);
    EXPECT_FLOAT_EQ(card->GetTransform()->LocalScale().x, 0.4f);
    EXPECT_TRUE(w.flyCard->GetTransform()->GetChild(1)->gameObject->ActiveSelf());
    EXPECT_FALSE(w.flyCard->GetTransform()->GetChild(0)->gameObject->ActiveSelf());
    w.Seconds(0.25);
    const Vector2 slot = w.bar->GetUILoc(91);
    // Halfway through the flight the card is midway between the pick-up and the slot. Its scale of
    // 0.7 is likewise the middle of 0.4 and 1.
    EXPECT_NEAR(card->Position().x, (start.x + slot.x) / 2, 4);
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 0.7f, 0.03f);
}

TEST_F(PowerCards, TwoCardsCollectedWithinHalfASecondBothCount) {
    Start();
    w.effects->OnPowerCardCollected(92, {0, 0, 8});
    w.Seconds(0.2);
    w.effects->OnPowerCardCollected(90, {1, 0, 8});  // takes the flying card over
    EXPECT_EQ(w.Stock(92), 3);                       // the interrupted card is counted at once
    EXPECT_EQ(w.flyCard->CardCode(), 90);
    // There is one flying card, so the second flight starts afresh and needs its own half second
    // from here. Both stocks go from the starting 2 to 3.
    w.Seconds(0.55);
    EXPECT_EQ(w.Stock(90), 3);
    EXPECT_EQ(Label(92), "3");
    EXPECT_EQ(Label(90), "3");
}

TEST_F(PowerCards, ACodeWithoutASlotFliesToTheCornerAndStillCounts) {
    Start();
    EXPECT_EQ(w.bar->GetUILoc(97), (Vector2{0, 0}));
    w.effects->OnPowerCardCollected(97, {0, 0, 8});
    w.Seconds(0.6);
    // Landing adds one to the starting stock of 2, though no slot shows this code.
    EXPECT_EQ(w.Stock(97), 3);
}

TEST_F(PowerCards, PlayingTheLastCardLeavesItsButtonOffAfterTheEffect) {
    SetStock(90, 1);
    Fight();
    w.Player()->SetPassiveOff();
    // The damage comes first so that the card has something to undo; the click must bring it back
    // to 0 at once.
    w.Player()->playerHealth->TakeDamage(50);
    ButtonOf(90).Click();
    EXPECT_EQ(Label(90), "0");
    EXPECT_EQ(w.Player()->playerHealth->DamageTaken(), 0);
    // Waits until the effect is over, when a card with stock left would become playable again;
    // with a stock of 0 the button has to stay off.
    w.Seconds(1.2);
    EXPECT_FALSE(ButtonOf(90).interactable);
}

TEST_F(PowerCards, TheWarCryIsOffForFiveSecondsWithItsWaveAtThePlayer) {
    SetStock(91, 3);
    Fight();
    ButtonOf(91).Click();
    EXPECT_EQ(Label(91), "2");
    EXPECT_FALSE(ButtonOf(91).interactable);
    GameObject* wave = w.scene.Find("WarCryWave");
    ASSERT_NE(wave, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the wave has gone,
    // where the raw pointer would dangle.
    const Ref<GameObject> waveRef(wave);
    EXPECT_EQ(wave->transform.Position(), w.Player()->GetTransform()->Position());
    EXPECT_NEAR(wave->transform.EulerAngles().x, 60, 0.01f);
    // Checks both sides of the five seconds: at 4.9 s the wave is there and the button is off, at
    // 5.1 s both have changed.
    w.Seconds(4.9);
    EXPECT_FALSE(ButtonOf(91).interactable);
    EXPECT_TRUE(waveRef);
    w.Seconds(0.2);
    EXPECT_TRUE(ButtonOf(91).interactable);
    EXPECT_FALSE(waveRef);
}

TEST_F(PowerCards, ACardThatCannotBeTakenFromTheStoreIsNotPlayed) {
    SetStock(91, 3);
    Fight();
    // While this object lives the new count cannot be saved. The card must be taken from the stock
    // before its effect starts, or a failed save would give the player the effect for nothing.
    const varn::test::ReadOnlyStore readOnly(w.scene.Engine());
    ButtonOf(91).Click();
    EXPECT_EQ(Label(91), "3");
    EXPECT_EQ(w.scene.Find("WarCryWave"), nullptr);
    EXPECT_TRUE(ButtonOf(91).interactable);
}

TEST_F(PowerCards, StocksSaturateAndANegativeStockCountsAsNone) {
    Start();
    SetStock(90, INT32_MAX);
    // One more than INT32_MAX would overflow, so the stock has to stay at the top.
    w.effects->OnPowerCardUIReached(90);
    EXPECT_EQ(w.Stock(90), INT32_MAX);
    SetStock(91, -5);
    EXPECT_EQ(w.effects->GetPowerCardCount(91), 0);
    w.Slot(91)->Refresh();
    EXPECT_EQ(Label(91), "0");
    EXPECT_FALSE(ButtonOf(91).interactable);
    // Adding starts from the count as it is read, which is 0 for a stored -5, so the result is 1
    // and not -4.
    w.effects->OnPowerCardUIReached(91);
    EXPECT_EQ(w.effects->GetPowerCardCount(91), 1);
}

TEST_F(PowerCards, AnUnknownCodeHasNoEffectButTheStockStillFalls) {
    Start();
    SetStock(95, 4);
    w.effects->OnPowerCardBtnPressed(95);
    EXPECT_EQ(w.Stock(95), 3);
    // Four seconds is longer than a whole bomber strike, whose last drop comes at 2.9 s, so a late
    // effect would show up too.
    w.Seconds(4);
    EXPECT_TRUE(w.Blasts().empty());
    EXPECT_EQ(w.scene.Find("WarCryWave"), nullptr);
}

TEST_F(PowerCards, NoCardIsPlayableBeforeThePlayerHasControlNorAfterTheStageEnds) {
    SetStock(92, 2);
    Start();
    w.StartMission(0);
    w.Seconds(2);  // the briefing map
    EXPECT_FALSE(ButtonOf(92).interactable);
    // Both ways of playing a card are tried, the click and the key; neither may get past the
    // disabled state.
    ButtonOf(92).Click();
    w.scene.Engine().Input().Press(InputButton::Card3);
    w.Frames(1);
    w.scene.Engine().Input().EndFrame();
    EXPECT_EQ(w.Stock(92), 2);
    w.SitThroughBriefing();
    EXPECT_TRUE(ButtonOf(92).interactable);
    w.levels->OnExitGateEntered();
    w.Frames(1);
    EXPECT_FALSE(ButtonOf(92).interactable);
    w.scene.Engine().Input().Press(InputButton::Card3);
    w.Frames(1);
    w.scene.Engine().Input().EndFrame();
    EXPECT_EQ(w.Stock(92), 2);
}

TEST_F(PowerCards, KeysOneToThreePlayTheSlotsOnlyDuringTheFight) {
    SetStock(92, 2);
    Start();
    // Card3 stands for the third slot, code 92. The frame between Press and EndFrame is the one in
    // which the key is read.
    w.scene.Engine().Input().Press(InputButton::Card3);
    w.Frames(1);
    w.scene.Engine().Input().EndFrame();
    EXPECT_EQ(w.Stock(92), 2);  // on the home screen: nothing
    Fight();
    w.scene.Engine().Input().Press(InputButton::Card3);
    w.Frames(1);
    w.scene.Engine().Input().EndFrame();
    EXPECT_EQ(w.Stock(92), 1);
}

class Bomber : public PowerCards {
protected:
    Bomber() {
        w.camera->orthoSize = 20;  // a wide view, so targets far across the field are on screen
        Start();
    }
    // Frames until the strike is over, noting each drop's time and place.
    void Watch(double seconds) {
        const double start = w.scene.time.time;
        size_t seen = 0;
        while (w.scene.time.time - start < seconds) {
            w.Frames(1);
            const auto blasts = w.Blasts();
            for (size_t i = seen; i < blasts.size(); ++i) {
                dropTimes.push_back(w.scene.time.time - start);
                dropPlaces.push_back(blasts[i]->transform.Position());
            }
            seen = blasts.size();
        }
    }
    std::vector<double> dropTimes;
    std::vector<Vector3> dropPlaces;
};

TEST_F(Bomber, FiveDropsEachBesideTheTargetNearestUnderThePlane) {
    // The plane covers 26 units in 3 s from x = -12, so at the drop times it is at about -7.7,
    // -2.5, 2.7, 7.9 and 13.1. The nearest enemies are then those at -8, -3, 3, 8 and 9.5, in this
    // order.
    const float xs[] = {-8, -3, 3, 8, 9.5f};
    for (const float x : xs) ASSERT_TRUE(w.AddEnemy(x, 8)->IsVisible()) << x;
    w.effects->DoPlaneEffect();
    Watch(3.6);
    ASSERT_EQ(dropTimes.size(), 5u);
    const double expected[] = {0.5, 1.1, 1.7, 2.3, 2.9};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(dropTimes[i], expected[i], 0.02) << i;
        // A blast may land up to 1.5 to either side of its target on each axis; the small extra
        // allows for float rounding.
        EXPECT_LE(std::fabs(dropPlaces[i].x - xs[i]), 1.5f + 1e-4f) << i;
        EXPECT_LE(std::fabs(dropPlaces[i].z - 8), 1.5f + 1e-4f) << i;
    }
}

TEST_F(Bomber, TargetsOnScreenAtLaunchOnlyAndAliveOnly) {
    VarnEnemy* dead = w.AddEnemy(-8, 8);
    w.effects->DoPlaneEffect();
    w.AddEnemy(-3, 8);  // comes later: not a target
    // This enemy was in view at launch but dies before the first drop at 0.5 s, so being alive
    // must be checked again when a drop is due.
    dead->TakeDamage(1000);
    Watch(3.6);
    EXPECT_TRUE(dropTimes.empty());
}

TEST_F(Bomber, WithNoEnemyInViewNothingDropsAndTheCardComesBackAfterAboutThreeAndAHalfSeconds) {
    SetStock(92, 2);
    Fight();
    // Clears the mission's own enemies, which would otherwise be targets.
    w.enemies->ClearLevelsoldiers();
    ButtonOf(92).Click();
    EXPECT_FALSE(ButtonOf(92).interactable);
    // The first drop time of 0.5 s plus five steps of 0.6 s makes 3.5 s, so the button is checked
    // at 3.45 s and 3.55 s. The strike takes its full time even without a target.
    Watch(3.45);
    EXPECT_FALSE(ButtonOf(92).interactable);
    Watch(0.1);
    EXPECT_TRUE(ButtonOf(92).interactable);
    EXPECT_TRUE(dropTimes.empty());
}

TEST_F(Bomber, ThePlaneCrossesAtHeightSevenTenUnitsAheadOfThePlayerInThreeSeconds) {
    w.StartMission(0);
    const float z = w.Player()->GetTransform()->Position().z;
    w.effects->DoPlaneEffect();
    GameObject* plane = w.effects->PlaneEffectInstance();
    ASSERT_NE(plane, nullptr);
    const Ref<GameObject> planeRef(plane);
    EXPECT_EQ(plane->transform.Position(), (Vector3{-12, 7, z + 10}));
    w.Seconds(1.5);
    // Half of the three seconds puts the plane midway between -12 and 14, at 1.
    EXPECT_NEAR(plane->transform.Position().x, 1, 0.2f);
    w.Seconds(1.55);
    // At 3.05 s the plane may be waiting at its end point or be gone already; both are accepted.
    // By 3.15 s it must be gone.
    EXPECT_TRUE(planeRef ? std::fabs(plane->transform.Position().x - 14) < 1e-3f : true);
    w.Seconds(0.1);
    EXPECT_FALSE(planeRef);
}

TEST_F(Bomber, ThePlaneFliesOverItsOwnStageOnly) {
    w.StartMission(0);
    w.effects->DoPlaneEffect();
    const Ref<GameObject> plane(w.effects->PlaneEffectInstance());
    ASSERT_TRUE(plane);
    w.Seconds(1);
    // One second into a flight of three the plane is still there, so its disappearance below comes
    // from clearing the stage and not from the flight's end.
    ASSERT_TRUE(plane);
    VarnGroundManager::Instance()->ClearExtraObjects();  // the next stage is built
    w.Frames(1);
    EXPECT_FALSE(plane);
}

}  // namespace
