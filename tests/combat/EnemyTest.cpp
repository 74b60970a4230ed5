/*
 * Tests a single enemy, his animator and the fixed machine-gun post in a bare CombatWorld, without
 * a stage or a fire cycle. EnemyFight sets a player low on the screen and an enemy above him, so
 * the two face each other and both are in view. The tests then trigger an action directly, let
 * frames pass and look at what is left in the world: copies of the shot, coins under extras,
 * rotations. Times matter, since the animation fires at the moments given to the template and the
 * post fires on its own clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CombatWorld.h"
#include "combat/VarnGunMachineEnemy.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "support/TestEngine.h"

using namespace varn;
using namespace varn::test;

namespace {

// The seed fixes the world's random choices, so a test can repeat a fight or vary it. The player
// is added in the constructor, before an enemy exists.
struct EnemyFight {
    CombatWorld w;
    VarnPlayer* player = nullptr;
    explicit EnemyFight(uint32_t seed = 7) : w(seed) { player = w.AddPlayer(w.OnScreen(0.5f, 0.2f)); }
    // The values in shots are the times, in seconds, at which the firing animation lets off a
    // round. One frame is run so that the enemy has started up before a test touches him.
    VarnEnemy* Enemy(std::vector<float> shots = {0.05f}) {
        GameObject* tpl = w.EnemyTemplate("Soldier", std::move(shots));
        VarnEnemy* e = w.AddEnemy(w.OnScreen(0.5f, 0.7f), false, tpl);
        w.Frames(1);
        return e;
    }
};

struct Edge {
    float x;
    bool visible;
};

class ScreenEdges : public ::testing::TestWithParam<Edge> {};

// With the camera over x = 0 the view is 9 units across: x = -4.5 is pixel 0, x = 4.5 the width.
TEST_P(ScreenEdges, OnlyAPointStrictlyInsideTheScreenIsVisible) {
    CombatWorld w;
    const Vector3 mid = w.OnScreen(0.5f, 0.5f);
    VarnEnemy* e = w.AddEnemy({GetParam().x, mid.y, mid.z});
    EXPECT_EQ(e->IsVisible(), GetParam().visible);
}

// The edges themselves, pixel 0 and the full width, count as outside; 0.05 units further in is
// already visible.
INSTANTIATE_TEST_SUITE_P(Columns, ScreenEdges,
                         ::testing::Values(Edge{-4.5f, false}, Edge{-4.45f, true}, Edge{0, true},
                                           Edge{4.45f, true}, Edge{4.5f, false}, Edge{-8, false}));

TEST(VarnEnemy, BeyondTheTopOrBottomOfTheScreenHeIsNotVisible) {
    CombatWorld w;
    EXPECT_FALSE(w.AddEnemy(w.OnScreen(0.5f, -0.01f))->IsVisible());
    EXPECT_FALSE(w.AddEnemy(w.OnScreen(0.5f, 1.01f))->IsVisible());
    EXPECT_TRUE(w.AddEnemy(w.OnScreen(0.5f, 0.99f))->IsVisible());
}

// Both moments, 0.05 s and 0.2 s, lie within the half second that is run, so one call to
// StartShootingAni must leave two shots. Layer 14 and scale 1.5 are the marks of an enemy's shot.
TEST(VarnEnemy, OneFiringAnimationWithTwoFiringFramesFiresTwoShots) {
    EnemyFight f;
    VarnEnemy* e = f.Enemy({0.05f, 0.2f});
    e->StartShootingAni();
    f.w.Seconds(0.5);
    ASSERT_EQ(f.w.Copies("enemyShot"), 2);
    for (const GameObject* shot : f.w.CopiesOf("enemyShot")) {
        EXPECT_EQ(shot->Layer(), 14);
        EXPECT_FLOAT_EQ(shot->transform.LocalScale().x, 1.5f);
    }
}

TEST(VarnEnemy, MadePassiveInTheMiddleOfHisFiringAnimationHeFiresNoMore) {
    EnemyFight f;
    VarnEnemy* e = f.Enemy({0.05f, 0.2f});
    e->StartShootingAni();
    // At 0.12 s the round at 0.05 s is out and the one at 0.2 s is still to come. The animation is
    // not restarted; being passive is enough to hold the second round back.
    f.w.Seconds(0.12);
    EXPECT_EQ(f.w.Copies("enemyShot"), 1);
    e->Passive = true;
    f.w.Seconds(0.4);
    EXPECT_EQ(f.w.Copies("enemyShot"), 1);
}

// The player is lower on the screen, towards smaller z, so facing him means a forward z near -1.
// For the passive enemy the rotation is compared exactly: he may not turn even slightly.
TEST(VarnEnemy, HeTurnsToThePlayerUnlessPassive) {
    EnemyFight f;
    VarnEnemy* e = f.Enemy();
    e->GetTransform()->SetRotation(Quaternion::Identity());  // facing away, up the field
    f.w.Seconds(1);
    EXPECT_LT(e->GetTransform()->Forward().z, -0.9f);
    e->Passive = true;
    e->GetTransform()->SetRotation(Quaternion::Identity());
    f.w.Seconds(1);
    EXPECT_EQ(e->GetTransform()->Rotation(), Quaternion::Identity());
}

TEST(VarnEnemy, KilledHeDropsOneOrTwoCoinsJustAheadAndStandsUpright) {
    std::set<size_t> counts;
    // The number of coins is random, so twelve seeds are tried and the set must contain both 1 and
    // 2, and nothing else.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        EnemyFight f(seed);
        VarnEnemy* e = f.Enemy();
        // The marker is switched on first, so that finding it off afterwards shows that his death
        // hid it.
        e->SetTargetSprite(true);
        e->GetTransform()->SetRotation(Quaternion::Euler(20, 40, 10));
        e->TakeDamage(e->hitPoints);
        const Vector3 at = e->GetTransform()->Position();
        // Everything under extras is taken for a coin. If death also left his gun there, this
        // count would go wrong.
        const size_t n = f.w.extras->transform.ChildCount();
        counts.insert(n);
        for (const Transform* coin : f.w.extras->transform.Children()) {
            const Vector3 p = coin->Position();
            EXPECT_FLOAT_EQ(p.y, 1);
            // Coins may land up to 1.9 units to either side, but in z only from 0 to 1.9 ahead.
            EXPECT_LE(std::abs(p.x - at.x), 1.9f + 1e-4f);
            EXPECT_GE(p.z - at.z, -1e-4f);
            EXPECT_LE(p.z - at.z, 1.9f + 1e-4f);
        }
        EXPECT_FALSE(e->targetSprite->ActiveSelf());
        // Pitch 20 and roll 10 are removed while the heading of 40 degrees stays.
        EXPECT_NEAR(e->GetTransform()->EulerAngles().y, 40, 1e-3f);
        EXPECT_NEAR(e->GetTransform()->Up().y, 1, 1e-5f);
        EXPECT_TRUE(e->enemyAnimator->GetAnimator()->GetBool("die"));
    }
    EXPECT_EQ(counts, (std::set<size_t>{1, 2}));
}

// Lying still he is left alone; whatever then tips him or shifts his model, the next frame sets
// both straight again, as on the frame he fell.
TEST(VarnEnemy, AFallenEnemyTippedAfterLyingStillIsSetUprightAgain) {
    const std::vector<std::pair<std::string, std::function<void(VarnEnemy&)>>> knocks = {
        {"tipped over",
         [](VarnEnemy& e) { e.GetTransform()->SetLocalRotation(Quaternion::Euler(30, 75, 5)); }},
        {"model turned",
         [](VarnEnemy& e) {
             e.enemyAnimator->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 20, 0));
         }},
        {"model shifted",
         [](VarnEnemy& e) {
             e.enemyAnimator->GetTransform()->SetLocalPosition({0.3f, 0, -0.2f});
         }},
    };
    for (const auto& [what, knock] : knocks) {
        EnemyFight f;
        VarnEnemy* e = f.Enemy();
        e->GetTransform()->SetRotation(Quaternion::Euler(20, 40, 10));
        e->TakeDamage(e->hitPoints);
        // Three frames let him lie still first, so the correction is not merely the one made on
        // the frame he fell.
        f.w.Frames(3);
        knock(*e);
        f.w.Frames(1);
        const Transform& model = *e->enemyAnimator->GetTransform();
        EXPECT_NEAR(e->GetTransform()->Up().y, 1, 1e-5f) << what;
        EXPECT_EQ(model.LocalRotation(), Quaternion::Identity()) << what;
        EXPECT_EQ(model.LocalPosition(), Vector3::Zero()) << what;
    }
}

TEST(VarnEnemy, TheTargetMarkerIsHisOwnAndStartsHidden) {
    EnemyFight f;
    f.player->SetPlayerPassive(true);  // not aiming at him
    VarnEnemy* e = f.Enemy();
    ASSERT_TRUE(e->targetSprite);
    EXPECT_EQ(e->targetSprite->transform.Parent(), e->GetTransform());
    EXPECT_EQ(e->targetSprite->transform.LocalPosition(), Vector3(0, 0.02f, 0));
    EXPECT_FALSE(e->targetSprite->ActiveSelf());
}

// The index reaches the controller at once, while the state changes with the next frame. Variant 1
// is the state Flee.
TEST(VarnEnemyAnimator, TheWarCryFlightPlaysTheVariantItIsGiven) {
    EnemyFight f;
    VarnEnemy* e = f.Enemy();
    Animator* a = e->enemyAnimator->GetAnimator();
    EXPECT_EQ(a->GetInteger("gunIndx"), 0);
    e->enemyAnimator->DoJkaraRun(1);
    EXPECT_TRUE(a->GetBool("JkaraRun"));
    EXPECT_EQ(a->GetInteger("JkaraRunIndx"), 1);
    f.w.Frames(1);
    EXPECT_TRUE(a->IsInState("Flee"));
}

// The post's shot times; its shells never move, so each shot leaves a copy of its own.
std::vector<double> PostShots(float numOfFires, double seconds) {
    CombatWorld w;
    w.enemyShot->GetComponent<Bullet>()->speed = 0;
    w.AddPlayer(w.OnScreen(0.5f, 0.2f));
    GameObject* tpl = w.GunTemplate("Gun21", "enemyShot");
    auto* post = tpl->AddComponent<VarnGunMachineEnemy>();
    // The settings go onto the template before it is instantiated, so the copy starts with them.
    post->NumOfFires = numOfFires;
    post->firingRate = 0.2f;
    post->FiringGap = 2;
    const double t0 = w.scene.time.time;
    w.scene.Instantiate(*tpl, w.OnScreen(0.5f, 0.8f), {});
    std::vector<double> times;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        // The difference in copies over one frame gives the shots fired in it, and two in the same
        // frame are logged twice. The time is read after the frame, so it can be late but not
        // early.
        const int before = w.Copies("enemyShot");
        w.Frames(1);
        for (int i = before; i < w.Copies("enemyShot"); ++i) times.push_back(w.scene.time.time - t0);
    }
    return times;
}

// With three shots 0.2 s apart, the first burst falls at 5.0, 5.2 and 5.4. The wait of 0.2 s also
// follows the last shot, then comes the gap of 2 s: 5.4 + 0.2 + 2 = 7.6. The third burst starts at
// 10.2, and its last shot at 10.6 is past the 10.5 s watched, hence eight times.
TEST(VarnGunMachineEnemy, ItFiresBurstsOnAFixedTimetable) {
    const std::vector<double> times = PostShots(3, 10.5);
    const std::vector<double> expected = {5.0, 5.2, 5.4, 7.6, 7.8, 8.0, 10.2, 10.4};
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GE(times[i], expected[i] - 1e-6) << i;
        // Lateness adds up over successive waits, so the allowance grows from one frame for the
        // first shot to 3.3 frames for the eighth.
        EXPECT_LE(times[i], expected[i] + 1.0 / 60 * (1 + i / 3.0) + 1e-6) << i;  // each wait ends on a frame
    }
}

// A count of 2.5 gives shots at 5.0, 5.2 and 5.4. The watch stops at 7.55 s, just before the
// second burst at 7.6, so three is the size of one burst.
TEST(VarnGunMachineEnemy, AFractionalShotCountRoundsUp) {
    const std::vector<double> times = PostShots(2.5f, 7.55);
    EXPECT_EQ(times.size(), 3u);
}

// The shipped nest, post and shell size: the shells leave the muzzle half inside the post's box.
TEST(VarnGunMachineEnemy, ItsShellsHurtAPlayerStandingInItsLineOfFire) {
    CombatWorld w;
    w.enemyShot->GetComponent<SphereCollider>()->SetRadius(0.15f);
    VarnPlayer* player = w.AddPlayer(w.OnScreen(0.5f, 0.2f));
    const GameObject* nest = test::TestEngine().Resources().Load<GameObject>("Ground/Obstacles/MgNest");
    ASSERT_NE(nest, nullptr);
    GameObject* placed =
        w.scene.Instantiate(*nest, player->GetTransform()->Position() + Vector3(0, 0, 7), {});
    Gun* gun = placed->GetComponentInChildren<Gun>();
    ASSERT_NE(gun, nullptr);
    // The gun is pointed at the pool this world provides, whose shell was given its radius above.
    gun->ammoName = "enemyShot";
    w.Seconds(VarnGunMachineEnemy::kFirstBurstDelay + 2);
    EXPECT_LT(player->playerHealth->HealthRatio(), 1);
    // The message is evaluated only if the check fails, that is, when there is an error to show;
    // front() is not called on an empty list.
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

}  // namespace
