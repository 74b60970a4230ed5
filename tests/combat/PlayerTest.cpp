/*
 * Puts the player in a small combat world and checks how he moves, picks a target, shoots, stabs,
 * bears wounds, enters a stage and dies. A test builds its own Fight, feeds in stick input,
 * enemies or damage, and then usually runs a few frames, because targeting and animator parameters
 * follow from the world's updates. Animation events such as the shot and the stab are called
 * directly, so their effect can be checked without waiting for a clip. Results are read from the
 * player's fields, his animator and the pool's copies.
 */
#include <gtest/gtest.h>

#include "CombatWorld.h"
#include "platform/core/EngineContext.h"
#include "platform/ui/GameInput.h"

using namespace varn;
using namespace varn::test;

namespace {

// The pointers refer to objects that belong to w's scene, so they are good for as long as the
// Fight exists and must not be kept beyond it.
struct Fight {
    CombatWorld w;
    VarnPlayer* player = nullptr;
    Animator* animator = nullptr;
    Vector3 here;

    Fight() {
        here = w.OnScreen(0.5f, 0.3f);
        player = w.AddPlayer(here);
        animator = player->animator.Get();
    }
    // The offset counts from where the player was first placed, not from where he stands now:
    // after he walks, here stays the same.
    VarnEnemy* Enemy(Vector3 offset, bool passive = false) { return w.AddEnemy(here + offset, passive); }
    // An enemy without a marker sprite counts as unmarked, just like one whose sprite is switched
    // off.
    bool Marked(const VarnEnemy* e) const { return e->targetSprite && e->targetSprite->ActiveSelf(); }
};

TEST(VarnPlayer, AHalfDeflectedStickRunsAtFullSpeed) {
    Fight f;
    // Half a stick still gives 5 units a second, so half a second covers 2.5 units; speed in
    // proportion to the stick would cover 1.25.
    f.w.scene.Engine().Input().SetKeyboardAxes({0.5f, 0});
    f.w.Seconds(0.5);
    EXPECT_FLOAT_EQ(f.animator->GetFloat("speed"), 1);
    EXPECT_NEAR(f.player->GetTransform()->Position().x - f.here.x, 2.5f, 0.1f);
    f.player->SetSlowFactor(true);
    // The position is taken again after the slowdown, so the second half second is measured alone:
    // 5 * 0.8 * 0.5 = 2 units.
    const float x = f.player->GetTransform()->Position().x;
    f.w.Seconds(0.5);
    EXPECT_NEAR(f.player->GetTransform()->Position().x - x, 2.0f, 0.1f) << "slowed to 0.8";
    EXPECT_FLOAT_EQ(f.animator->GetFloat("slowFactor"), 0.8f);
}

TEST(VarnPlayer, OfTwoEnemiesAtTheSameDistanceTheEarlierListedIsTheTarget) {
    Fight f;
    // Both stand sqrt(4 + 16) = 4.47 units away, so distance cannot decide and the order of adding
    // does. The third, at 7, must lose to either.
    VarnEnemy* first = f.Enemy({-2, 0, 4});
    VarnEnemy* second = f.Enemy({2, 0, 4});
    VarnEnemy* far = f.Enemy({0, 0, 7});
    f.w.Frames(2);
    EXPECT_EQ(f.player->detectedEnemy.Get(), first);
    EXPECT_TRUE(f.Marked(first));
    EXPECT_FALSE(f.Marked(second));
    EXPECT_FALSE(f.Marked(far));
}

TEST(VarnPlayer, PassiveAndDeadEnemiesAreNeverChosen) {
    Fight f;
    VarnEnemy* frozen = f.Enemy({0, 0, 3}, true);
    VarnEnemy* dead = f.Enemy({1, 0, 3});
    // He is killed before the first frame runs, so the player's first look already finds him dead.
    // At 3 and about 3.16 units, both barred enemies are nearer than the live one at 6, and
    // distance alone would pick one of them.
    dead->TakeDamage(100);
    VarnEnemy* live = f.Enemy({0, 0, 6});
    f.w.Frames(2);
    EXPECT_EQ(f.player->detectedEnemy.Get(), live);
    EXPECT_FALSE(f.Marked(frozen));
}

TEST(VarnPlayer, ANearerEnemyOffScreenIsChosenAndHoldsHisFire) {
    Fight f;
    // A negative horizontal screen fraction lies left of the view. The two visibility assertions
    // below hold the setup in place: if both enemies were on screen, the test would say nothing
    // about holding fire.
    VarnEnemy* offScreen = f.w.AddEnemy(f.w.OnScreen(-0.15f, 0.3f));
    VarnEnemy* onScreen = f.Enemy({0, 0, 9});
    ASSERT_FALSE(offScreen->IsVisible());
    ASSERT_TRUE(onScreen->IsVisible());
    f.w.Frames(2);
    EXPECT_EQ(f.player->detectedEnemy.Get(), offScreen);
    EXPECT_FALSE(f.player->EnemyValid());
    EXPECT_FALSE(f.animator->GetBool("fire"));
    // Even when the animation event arrives, no bullet may leave while the target is not valid.
    f.player->playerAnimator->SpawnBullet();
    EXPECT_EQ(f.w.Copies("playerShot"), 0);
    offScreen->GetTransform()->SetPosition(f.here + Vector3(1, 0, 5));  // he steps into view
    f.w.Frames(2);
    EXPECT_EQ(f.player->detectedEnemy.Get(), offScreen);
    EXPECT_TRUE(f.animator->GetBool("fire"));
}

struct Range {
    float distance;
    bool stabs;
};

class KnifeRange : public ::testing::TestWithParam<Range> {};

TEST_P(KnifeRange, BelowTwoAndAHalfUnitsAlongTheGroundHeStabs) {
    Fight f;
    // At distance 2.4 the straight line to the raised enemy is sqrt(5.76 + 2.25) = 2.83, beyond
    // the knife's 2.5, so the stab expected there shows that height is left out.
    f.Enemy({0, 1.5f, GetParam().distance});  // height takes no part
    f.w.Frames(3);
    EXPECT_EQ(f.animator->GetBool("knife"), GetParam().stabs);
    EXPECT_EQ(f.animator->GetBool("fire"), !GetParam().stabs);
    EXPECT_EQ(f.player->gunHandler->knife->ActiveSelf(), GetParam().stabs);
}

// 2.4 and 2.5 close in on the limit from both sides; 2.5 itself already means the gun.
INSTANTIATE_TEST_SUITE_P(Distances, KnifeRange,
                         ::testing::Values(Range{2.4f, true}, Range{2.5f, false}, Range{1.0f, true},
                                           Range{6.0f, false}));

TEST(VarnPlayer, ShotsGoAtTheTargetsAimPointAndStabsHurtIt) {
    Fight f;
    VarnEnemy* target = f.Enemy({0, 0, 6});
    f.w.Frames(2);
    EXPECT_TRUE(f.animator->GetBool("fire"));
    const int before = f.w.ActiveCopies("playerShot");  // his firing animation shoots on its own too
    f.player->playerAnimator->SpawnBullet();
    ASSERT_EQ(f.w.ActiveCopies("playerShot"), before + 1);
    // No frame runs between the count, the shot and this lookup, so the animation cannot slip in a
    // bullet of its own; the last copy is taken as the new one.
    const GameObject* shot = f.w.CopiesOf("playerShot").back();
    EXPECT_EQ(shot->Layer(), 13);
    const Vector3 toTarget = (target->HitTarget.HitPos() - shot->transform.Position()).Normalized();
    // A dot product above 0.99 allows about 8 degrees between the flight and the line to the aim
    // point.
    EXPECT_GT(Vector3::Dot(shot->transform.Forward(), toTarget), 0.99f);
    // The target stands at 6 units, well outside knife range, and is still hurt: the range decides
    // which animation plays, while the blow goes to whoever is the target when the event comes.
    f.player->playerAnimator->DoKnifeDamage();
    EXPECT_FLOAT_EQ(target->DamageTaken(), 10);
    EXPECT_EQ(f.w.ActiveCopies("blood"), 1);
}

TEST(VarnPlayer, AStabOnATargetThatHasJustDiedDoesNothing) {
    Fight f;
    VarnEnemy* target = f.Enemy({0, 0, 2});
    f.w.Frames(2);
    ASSERT_EQ(f.player->detectedEnemy.Get(), target);
    // The damage equals his full hit points, and no frame follows before the stab, so the player
    // has had no update in which to drop him. The blow itself has to notice the death.
    target->TakeDamage(target->hitPoints);
    const float taken = target->DamageTaken();
    f.player->playerAnimator->DoKnifeDamage();
    EXPECT_FLOAT_EQ(target->DamageTaken(), taken);
    EXPECT_EQ(f.w.Copies("blood"), 0);
}

TEST(VarnPlayer, WhileHeHoldsAValidTargetACloserEnemyDoesNotTakeOver) {
    Fight f;
    VarnEnemy* target = f.Enemy({0, 0, 7});
    f.w.Frames(2);
    // He is about 3.16 units away against the target's 7, and added only once the target is held;
    // added earlier, he would simply win the first choice.
    VarnEnemy* closer = f.Enemy({1, 0, 3});
    f.w.Frames(3);
    EXPECT_EQ(f.player->detectedEnemy.Get(), target);
    f.w.scene.Engine().Input().SetKeyboardAxes({0, 0.2f});  // a step, then still again: he looks anew
    f.w.Frames(1);
    f.w.scene.Engine().Input().SetKeyboardAxes({0, 0});
    f.w.Frames(1);
    EXPECT_EQ(f.player->detectedEnemy.Get(), closer);
    EXPECT_FALSE(f.Marked(target));
    EXPECT_TRUE(f.Marked(closer));
}

struct Wound {
    float damage;
    bool slowed;
};

class LowHealth : public ::testing::TestWithParam<Wound> {};

TEST_P(LowHealth, AHitLeavingLessThanAThirdAndABitSlowsHim) {
    Fight f;
    // Full health is 100, so a wound of 66 leaves 34 and slows him, while 65 leaves 35 and does
    // not. The limit lies between those two.
    f.player->playerHealth->TakeDamage(GetParam().damage);
    EXPECT_FLOAT_EQ(f.player->slowFactor, GetParam().slowed ? 0.8f : 1.0f);
    EXPECT_EQ(f.w.lowHealth->ActiveSelf(), GetParam().slowed);
    // First aid also runs in the cases that were not slowed, where it must leave the factor at 1
    // and still fill his health.
    f.player->DoFirstAidEffect();
    EXPECT_FLOAT_EQ(f.player->slowFactor, 1);
    EXPECT_FALSE(f.w.lowHealth->ActiveSelf());
    EXPECT_FLOAT_EQ(f.player->playerHealth->HealthRatio(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hits, LowHealth,
                         ::testing::Values(Wound{66, true}, Wound{65, false}, Wound{30, false},
                                           Wound{99, true}));

TEST(VarnPlayer, TheStageStartPutsHimBehindTheStartAndTheWalkInBringsHimPastIt) {
    Fight f;
    // 70 damage leaves 30, enough to slow him, so the factor of 1 after the reset shows that
    // slowness is cleared although the wound stays.
    f.player->playerHealth->TakeDamage(70);
    f.player->LevelReset();
    const Vector3 start = f.w.levelStart->transform.Position();
    EXPECT_EQ(f.player->GetTransform()->Position(), start - Vector3(0, 0, 3));
    EXPECT_TRUE(f.player->playerPassive);
    EXPECT_TRUE(f.player->playerHealth->ProtectionOn);
    EXPECT_FLOAT_EQ(f.player->slowFactor, 1);
    EXPECT_FLOAT_EQ(f.player->playerHealth->HealthRatio(), 0.3f) << "health is not restored between stages";
    // He is turned away first, so the identity rotation checked below has to come from the
    // walk-in.
    f.player->GetTransform()->SetRotation(Quaternion::Euler(0, 120, 0));
    f.player->MoveOnLevelStart();
    f.w.Frames(1);
    EXPECT_FLOAT_EQ(f.animator->GetFloat("speed"), 0.7f);
    EXPECT_EQ(f.player->GetTransform()->Rotation(), Quaternion::Identity());
    f.w.Seconds(1.2);
    // The walk runs from 3 units behind the start to half a unit past it, 3.5 in all. He may stop
    // short by one frame's step at 4 units a second, about 0.067, but must not overshoot.
    EXPECT_NEAR(f.player->GetTransform()->Position().z, start.z + 0.5f, 4.0f / 60 + 1e-4f);
    EXPECT_LE(f.player->GetTransform()->Position().z, start.z + 0.5f);
    EXPECT_FLOAT_EQ(f.animator->GetFloat("speed"), 0);
    EXPECT_TRUE(f.player->playerPassive);
}

// Counts the trigger enters its object hears.
class Touches : public Component {
public:
    int count = 0;
    void OnTriggerEnter(Collider&) override { ++count; }
};

TEST(VarnPlayer, TheStageStartPutsHimThereWithoutPassingOverWhatLiesOnTheWay) {
    Fight f;
    f.player->GetTransform()->SetPosition({0, 0, 30});  // at the last stage's exit
    f.w.Frames(1);
    GameObject* coin = f.w.scene.CreateObject("Coin");
    coin->SetLayer(11);
    coin->transform.SetPosition({0, 0, 15});  // on the centre lane between exit and start
    auto* trigger = coin->AddComponent<SphereCollider>();
    trigger->SetRadius(0.5f);
    trigger->SetTrigger(true);
    auto* touches = coin->AddComponent<Touches>();
    // This frame runs with the coin in place before the jump, so a sweep along the lane would have
    // something to hit.
    f.w.Frames(1);
    f.player->LevelReset();
    f.w.Frames(2);
    EXPECT_EQ(f.player->GetTransform()->Position(), f.w.levelStart->transform.Position() - Vector3(0, 0, 3));
    EXPECT_EQ(touches->count, 0);
}

TEST(VarnPlayer, PassiveHeNeitherMovesNorAims) {
    Fight f;
    f.Enemy({0, 0, 5});
    f.player->SetPlayerPassive(true);
    f.w.scene.Engine().Input().SetKeyboardAxes({1, 0});
    f.w.Frames(10);
    EXPECT_EQ(f.player->GetTransform()->Position(), f.here);
    EXPECT_FALSE(f.player->detectedEnemy);
    f.player->playerHealth->TakeDamage(50);
    // Being passive also shields him: the 50 damage leaves no mark.
    EXPECT_FLOAT_EQ(f.player->playerHealth->DamageTaken(), 0);
}

TEST(VarnPlayer, TheWarCryFreezesHimUntilItsAnimationLetsGo) {
    Fight f;
    VarnEnemy* target = f.Enemy({0, 0, 5});
    // He needs a marked target before the cry, otherwise the checks that it is dropped and
    // unmarked would pass without proving anything.
    f.w.Frames(2);
    f.player->DoJkaraEffect();
    EXPECT_TRUE(f.player->playerPassive);
    EXPECT_TRUE(f.player->playerHealth->ProtectionOn);
    EXPECT_FALSE(f.player->detectedEnemy);
    EXPECT_FALSE(f.Marked(target));
    f.w.Seconds(3);  // the war-cry clip raises SetPassiveOff near its end
    EXPECT_FALSE(f.player->playerPassive);
    EXPECT_FALSE(f.player->playerHealth->ProtectionOn);
}

TEST(VarnPlayer, TheWarCrySilencesHisGunAndFootsteps) {
    Fight f;
    auto* steps = f.player->GetGameObject()->AddComponent<CountingSound>();
    f.player->walkSound = Ref<SoundElement>(steps);
    auto* rattle = f.player->gunHandler->currentGun->GetGameObject()->AddComponent<CountingSound>();
    f.player->gunHandler->currentGun->gunSound = Ref<SoundElement>(rattle);
    f.player->DoJkaraEffect();
    EXPECT_GE(steps->stops, 1);
    EXPECT_GE(rattle->stops, 1);
}

// He picks only what the gun in his hand reaches: its bullet's flight, measured on the ground.
TEST(VarnPlayer, HeTargetsOnlyEnemiesWithinHisGunsReach) {
    Fight f;
    // The reach is read from the bullet template, so changing its travel distance changes whom he
    // may pick.
    f.w.playerShot->GetComponent<Bullet>()->DisToTravel = 8;
    ASSERT_FLOAT_EQ(f.player->gunHandler->currentGun->Reach(), 8);
    VarnEnemy* far = f.Enemy({0, 1.5f, 8.5f});
    // He must be on screen, so that reach is the one reason left for passing him over.
    ASSERT_TRUE(far->IsVisible());
    f.w.Frames(2);
    EXPECT_FALSE(f.player->detectedEnemy);
    EXPECT_FALSE(f.animator->GetBool("fire"));
    // sqrt(1 + 56.25) = 7.57 is inside the reach of 8; the later move to sqrt(1 + 81) = 9.06 is
    // outside.
    VarnEnemy* near = f.Enemy({1, 0, 7.5f});
    f.w.Frames(2);
    EXPECT_EQ(f.player->detectedEnemy.Get(), near);
    EXPECT_TRUE(f.animator->GetBool("fire"));
    near->GetTransform()->SetPosition(f.here + Vector3(1, 0, 9));  // he steps out of reach
    f.w.Frames(1);
    EXPECT_FALSE(f.player->EnemyValid());
    f.player->playerAnimator->SpawnBullet();
    EXPECT_EQ(f.w.Copies("playerShot"), 0);
}

TEST(VarnPlayer, DeathStopsHimAndTheContinueRevivesHimInPlaceStillPassive) {
    Fight f;
    // Two hits rather than one: the first leaves 20 and slows him, the second kills him, so the
    // factor of 1 afterwards shows that death lifts the slowness.
    f.player->playerHealth->TakeDamage(80);
    ASSERT_FLOAT_EQ(f.player->slowFactor, 0.8f);
    f.player->playerHealth->TakeDamage(20);
    EXPECT_TRUE(f.player->IsDead());
    EXPECT_TRUE(f.player->playerPassive);
    EXPECT_FALSE(f.player->characterController->Enabled());
    EXPECT_FLOAT_EQ(f.player->slowFactor, 1);
    f.w.Seconds(1);
    const Vector3 where = f.player->GetTransform()->Position();
    f.player->Reset();
    EXPECT_FALSE(f.player->IsDead());
    EXPECT_TRUE(f.player->characterController->Enabled());
    EXPECT_TRUE(f.animator->GetBool("gunChange"));
    EXPECT_TRUE(f.player->playerPassive);
    EXPECT_EQ(f.player->GetTransform()->Position(), where);
}

}  // namespace
