/*
 * Tests the gun on its own and the hands that hold it. GunRig instantiates one gun with a sound
 * that merely counts, so a test can fire it and look at the bullet, the spent shell and the sound
 * apart from each other. Hands instantiates a whole enemy and runs a frame, because the handler
 * picks up its gun and writes the firing rate at start. The shells and dropped guns end up under
 * the world's extras object, where the tests look for them.
 */
#include <gtest/gtest.h>

#include "CombatWorld.h"
#include "battlefield/SpentShells.h"

using namespace varn;
using namespace varn::test;

namespace {

struct GunName {
    const char* name;
    int id;
    int index;
};

// The index is the first of the two digits: Gun23 gives id 23 and index 2, Gun05 gives 5 and 0.
// One digit, as in Gun5, is not enough. A name without an id yields -1 and index 0 and reports an
// error.
class GunIds : public ::testing::TestWithParam<GunName> {};

TEST_P(GunIds, TheIdIsTheTwoDigitsAfterGun) {
    CombatWorld w;
    GameObject* g = w.scene.CreateObject(GetParam().name);
    const Gun* gun = g->AddComponent<Gun>();
    EXPECT_EQ(gun->Id(), GetParam().id);
    EXPECT_EQ(gun->Index(), GetParam().index);
    EXPECT_EQ(w.errors.empty(), GetParam().id >= 0);
}

INSTANTIATE_TEST_SUITE_P(Names, GunIds,
                         ::testing::Values(GunName{"Gun23", 23, 2}, GunName{"Gun05", 5, 0},
                                           GunName{"Gun45", 45, 4}, GunName{"Gun5", -1, 0},
                                           GunName{"Pistol", -1, 0}));

struct GunRig {
    CombatWorld w;
    Gun* gun = nullptr;
    CountingSound* sound = nullptr;

    // The sound is added to the instantiated gun, after it was first enabled, which is why the gun
    // has to be switched off and on again.
    explicit GunRig(const char* name = "Gun11", const char* ammo = "enemyShot") {
        GameObject* g = w.scene.Instantiate(*w.GunTemplate(name, ammo));
        gun = g->GetComponent<Gun>();
        sound = g->AddComponent<CountingSound>();
        g->SetActive(false);
        g->SetActive(true);  // the gun finds its sound element when enabled
    }
    // Returns null when the gun has no pool to take a bullet from, so callers check before use.
    Bullet* Shoot(Vector3 target, bool bigAndSlow) {
        GameObject* b = gun->ShootTowardsLoc(target, bigAndSlow);
        return b ? b->GetComponent<Bullet>() : nullptr;
    }
};

TEST(Gun, AnEnemyShotIsBigSlowOnTheEnemyLayerAndBurstsAtItsAimPoint) {
    GunRig rig;
    const Vector3 muzzle = rig.gun->firingLoc->Position();
    // The aim is scattered at random about the target 10 units off, so twenty shots are checked
    // against ranges. In z the aim point stays within 0.41 of the target, while the burst distance
    // may run from 9.3 to 10.7.
    for (int i = 0; i < 20; ++i) {
        Bullet* b = rig.Shoot(muzzle + Vector3(0, 0, 10), true);
        ASSERT_TRUE(b);
        EXPECT_FLOAT_EQ(b->GetTransform()->LocalScale().x, 1.5f);
        EXPECT_FLOAT_EQ(b->SpeedFactor(), 0.45f);
        EXPECT_EQ(b->GetGameObject()->Layer(), 14);
        EXPECT_GE(b->ExplosionDis, 9.3f);
        EXPECT_LE(b->ExplosionDis, 10.7f);
        // It flies at the aim point: the burst distance is the way to it along its own axis.
        const Vector3 aimed = muzzle + b->GetTransform()->Forward() * b->ExplosionDis;
        EXPECT_NEAR(aimed.z, 10 + muzzle.z, 0.41f);
        b->GetGameObject()->SetActive(false);
    }
}

// The target is 20 units away but ExplosionDis stays 5: without the bigAndSlow flag the distance
// is not taken from the aim. Layer 13 sets the player's shots apart from the enemy's on 14.
TEST(Gun, APlayerShotKeepsTheResetScaleSpeedAndBurstDistance) {
    GunRig rig("Gun05", "playerShot");
    Bullet* b = rig.Shoot({0, 0.5f, 20}, false);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_FLOAT_EQ(b->SpeedFactor(), 1);
    EXPECT_EQ(b->GetGameObject()->Layer(), 13);
    EXPECT_FLOAT_EQ(b->ExplosionDis, 5);
}

TEST(Gun, FiringStraightFollowsTheMuzzlesUpAxisWhateverTheTarget) {
    GunRig rig;
    rig.gun->fireStraight = true;
    rig.gun->firingLoc->SetLocalRotation(Quaternion::Euler(90, 0, 0));  // up now points along +z
    const Vector3 up = rig.gun->firingLoc->Up();
    // One target lies to the left and one behind, well off the muzzle's axis, so a shot that still
    // aimed at them would miss the check clearly.
    for (Vector3 target : {Vector3(-30, 0, 0), Vector3(5, 5, -5)}) {
        Bullet* b = rig.Shoot(target, false);
        ASSERT_TRUE(b);
        EXPECT_NEAR(Vector3::Distance(b->GetTransform()->Forward(), up), 0, 1e-4f);
        b->GetGameObject()->SetActive(false);
    }
}

// The kind of gun follows from its name: Gun05 has index 0 and plays its sound anew for each shot,
// Gun23 has index 2 and asks for the loop. The loop runs on until SetGunSound(false); passing true
// does not stop it.
TEST(Gun, ASingleShotGunRestartsItsSoundEachShotAnAutomaticRunsItOn) {
    GunRig pistol("Gun05", "playerShot");
    pistol.Shoot({0, 0, 9}, false);
    pistol.Shoot({0, 0, 9}, false);
    EXPECT_EQ(pistol.sound->plays, 2);
    EXPECT_EQ(pistol.sound->loops, 0);
    GunRig machineGun("Gun23", "playerShot");
    machineGun.Shoot({0, 0, 9}, false);
    machineGun.Shoot({0, 0, 9}, false);
    EXPECT_EQ(machineGun.sound->plays, 0);
    EXPECT_EQ(machineGun.sound->loops, 2);
    machineGun.gun->SetGunSound(true);
    EXPECT_EQ(machineGun.sound->stops, 0);
    machineGun.gun->SetGunSound(false);
    EXPECT_EQ(machineGun.sound->stops, 1);
}

// A missing pool costs the bullet and gives one warning, no more. The port is turned 90 degrees
// about y, so its forward is +x and the shell leaves with shellVel = 3 along x and nothing along
// z.
TEST(Gun, AShotWithoutAPoolStillThrowsAShellAndSounds) {
    GunRig rig("Gun05", "noSuchAmmo");
    GameObject* shellTemplate = rig.w.templates.CreateObject("Shell");
    shellTemplate->AddComponent<Body>();
    rig.gun->gunShell = Ref<GameObject>(shellTemplate);
    GameObject* port = rig.w.scene.CreateObject("Port", rig.gun->GetTransform());
    port->transform.SetLocalRotation(Quaternion::Euler(0, 90, 0));  // throws to the right
    rig.gun->ShellLoc = Ref<Transform>(&port->transform);
    rig.gun->shellVel = 3;
    EXPECT_EQ(rig.Shoot({0, 0, 9}, false), nullptr);
    ASSERT_EQ(rig.w.warnings.size(), 1u);
    EXPECT_NE(rig.w.warnings[0].find("noSuchAmmo"), std::string::npos);
    EXPECT_EQ(rig.sound->plays, 1);
    ASSERT_EQ(rig.w.extras->transform.ChildCount(), 1u);
    const Body* shell = rig.w.extras->transform.GetChild(0)->gameObject->GetComponent<Body>();
    EXPECT_NEAR(shell->Velocity().x, 3, 1e-4f);
    EXPECT_NEAR(shell->Velocity().z, 0, 1e-4f);
}

// A long fight throws thousands of shells; the stage keeps the newest few hundred, the oldest one
// thrown again each time, and the next stage starts with none.
TEST(Gun, ALongFightKeepsAtMostAFewHundredShellsRecyclingTheOldest) {
    GunRig rig("Gun05", "noSuchAmmo");
    GameObject* shellTemplate = rig.w.templates.CreateObject("Shell");
    shellTemplate->AddComponent<Body>();
    rig.gun->gunShell = Ref<GameObject>(shellTemplate);
    GameObject* port = rig.w.scene.CreateObject("Port", rig.gun->GetTransform());
    rig.gun->ShellLoc = Ref<Transform>(&port->transform);
    const Ref<GameObject> first(rig.gun->spawnShell());
    // The loop starts at 1 because first is already one of the shells; the stage then holds
    // exactly Max.
    for (size_t i = 1; i < SpentShells::Max; ++i) rig.gun->spawnShell();
    rig.w.scene.RunFrames(1);
    EXPECT_EQ(rig.w.extras->transform.ChildCount(), SpentShells::Max);
    // Moved away by hand, so that finding it back at the port proves the recycled shell was placed
    // afresh and not just counted again.
    first->transform.SetPosition({5, 0, 5});  // lying where it fell

    GameObject* next = rig.gun->spawnShell();
    EXPECT_EQ(next, first.Get());  // the oldest, thrown again from the port
    EXPECT_EQ(next->transform.Position(), port->transform.Position());
    EXPECT_TRUE(next->ActiveSelf());
    // Far more shells than Max are thrown, and the frame after them gives surplus objects time to
    // go before the children are counted.
    for (int i = 0; i < 5000; ++i) rig.gun->spawnShell();
    rig.w.scene.RunFrames(1);
    EXPECT_EQ(rig.w.extras->transform.ChildCount(), SpentShells::Max);
    EXPECT_EQ(rig.w.ground->SpentShellCount(), SpentShells::Max);

    // Clearing the stage's extra objects must reset the shell count too, or the next stage would
    // try to throw shells that no longer exist.
    rig.w.ground->ClearExtraObjects();
    rig.w.scene.RunFrames(1);
    EXPECT_EQ(rig.w.ground->SpentShellCount(), 0u);
    rig.gun->spawnShell();
    EXPECT_EQ(rig.w.ground->SpentShellCount(), 1u);
}

struct Hands {
    CombatWorld w;
    GunHandler* enemyHands = nullptr;
    Animator* animator = nullptr;
    Hands() {
        GameObject* tpl = w.EnemyTemplate();
        // The rate is set on the template's gun before the enemy is instantiated, since the
        // handler reads it only at start. Set on the copy after its first frame, it would not
        // reach the animator.
        tpl->GetComponent<GunHandler>()->gunParent->GetChild(0)->gameObject->GetComponent<Gun>()->firingRate =
            1.7f;
        GameObject* e = w.scene.Instantiate(*tpl, {0, 0, 10}, Quaternion::Identity());
        w.Frames(1);
        enemyHands = e->GetComponent<GunHandler>();
        animator = e->GetComponentInChildren<Animator>();
    }
};

TEST(GunHandler, AtStartTheHandsGunIsCurrentAndItsRateIsWritten) {
    Hands h;
    ASSERT_TRUE(h.enemyHands->currentGun);
    EXPECT_EQ(h.enemyHands->currentGun->GetGameObject()->name, "Gun11");
    EXPECT_FLOAT_EQ(h.animator->GetFloat("firingRate"), 1.7f);
}

TEST(GunHandler, ASwapDropsTheOldGunAndSnapsTheNewOneIntoTheHand) {
    Hands h;
    Gun* old = h.enemyHands->currentGun.Get();
    GameObject* picked = h.w.scene.Instantiate(*h.w.GunTemplate("Gun31", "playerShot"), {4, 0, 4},
                                               Quaternion::Euler(0, 45, 0));
    // The offset stands for a gun lying in the world; the swap has to take it from there into the
    // hand.
    picked->transform.SetLocalPosition({0, 0.5f, 0});
    Gun* returned = h.enemyHands->SwapGun(picked->GetComponent<Gun>());
    EXPECT_EQ(returned, old);
    EXPECT_EQ(h.enemyHands->currentGun.Get(), picked->GetComponent<Gun>());
    EXPECT_EQ(picked->transform.Parent(), h.enemyHands->gunParent.Get());
    // The animator gets the gun's index, the first digit of Gun31, while firingRate keeps the
    // value of the gun he started with.
    EXPECT_EQ(h.animator->GetInteger("gunIndx"), 3);
    EXPECT_TRUE(h.animator->GetBool("gunChange"));
    EXPECT_FLOAT_EQ(h.animator->GetFloat("firingRate"), 1.7f) << "only written at start";
    EXPECT_EQ(old->GetTransform()->Parent(), &h.w.extras->transform);
    // The old gun gets a body and a collider so that it can fall, and it is thrown off at a speed
    // of 5.
    ASSERT_TRUE(old->GetComponent<Body>());
    EXPECT_TRUE(old->GetComponent<BoxCollider>());
    EXPECT_NEAR(old->GetComponent<Body>()->Velocity().Length(), 5, 1e-4f);
}

// An enemy from the template has no knife, so the request leaves his hand showing. The player has
// one, and for him knife and hand take turns: showing the one hides the other.
TEST(GunHandler, TheKnifeReplacesTheHandOnlyForACharacterThatHasOne) {
    Hands h;
    h.enemyHands->SetKnife(true);
    EXPECT_TRUE(h.enemyHands->gunParent->gameObject->ActiveSelf());
    VarnPlayer* player = h.w.AddPlayer();
    GunHandler* hands = player->gunHandler.Get();
    hands->SetKnife(true);
    EXPECT_TRUE(hands->knife->ActiveSelf());
    EXPECT_FALSE(hands->gunParent->gameObject->ActiveSelf());
    hands->SetKnife(false);
    EXPECT_FALSE(hands->knife->ActiveSelf());
    EXPECT_TRUE(hands->gunParent->gameObject->ActiveSelf());
}

}  // namespace

namespace {

// The hand listed before the model, its gun carrying a muzzle-flash controller of its own.
TEST(GunHandler, TheCharactersControllerIsTheModelsNotTheMuzzleFlashs) {
    CombatWorld w;
    GameObject* tpl = w.templates.CreateObject("Soldier");
    auto* handler = tpl->AddComponent<GunHandler>();
    GameObject* hand = w.templates.CreateObject("Hand", &tpl->transform);
    handler->gunParent = Ref<Transform>(&hand->transform);
    GameObject* gun = w.GunTemplate("Gun21", "enemyShot", &hand->transform);
    gun->GetComponent<Gun>()->firingRate = 2.5f;
    GameObject* flash = w.templates.CreateObject("Flash", &gun->transform);
    flash->AddComponent<Animator>()->controller = EnemyController();
    GameObject* model = w.templates.CreateObject("Model", &tpl->transform);
    model->AddComponent<Animator>()->controller = EnemyController();
    model->AddComponent<VarnEnemyAnimator>();
    GameObject* soldier = w.scene.Instantiate(*tpl);
    w.Frames(1);
    EXPECT_EQ(soldier->GetComponent<GunHandler>()->animator->GetGameObject()->name, "Model");
    EXPECT_FLOAT_EQ(
        soldier->transform.Find("Model")->gameObject->GetComponent<Animator>()->GetFloat("firingRate"), 2.5f);
}

}  // namespace
