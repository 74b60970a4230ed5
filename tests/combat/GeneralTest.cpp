/*
 * Follows the enemy general through his stands, his escape and his death, with a routed soldier
 * and the boss at the end. GeneralFight builds stage 0 with soldiers at rows 10, 40 and 60, which
 * puts one man in each of the groups 0, 1 and 2. The general starts at row 29, has his next stand
 * at row 52 and leaves at row 76. Since posIndx counts the stands he has set out for, tests read
 * it to tell whether a run began, and his position to tell how it ended.
 */
#include <gtest/gtest.h>

#include "StageWorld.h"

using namespace varn;
using namespace varn::test;

namespace {

struct GeneralFight {
    StageWorld s;
    VarnEnemyGeneral* general = nullptr;
    VarnPlayer* player = nullptr;
    GeneralFight() : s(Stages{{0, {Code(0, 4, 10), Code(0, 4, 40), Code(0, 4, 60)}}}) {
        s.Build(0);
        general = s.General();
        player = s.w.AddPlayer(s.Cell(10, 5));
    }
    // The player is set 3 units to the side and genDis short of the general along z; a negative
    // value puts him past the general. It is worked out from where the general is now, so call it
    // again after he has moved.
    void PlayerAt(float genDis) {
        const Vector3 g = general->GetTransform()->Position();
        player->GetTransform()->SetPosition({g.x + 3, 0, g.z - genDis});
    }
};

struct Approach {
    float distance;
    bool fallsBack;
};

class FallBack : public ::testing::TestWithParam<Approach> {};

// The field's length alone counts: at 6.9 along z and 3 across, the straight distance is about
// 7.5, yet he falls back. Exactly 7 does not set him off, and a player who is already 2 units past
// him does.
TEST_P(FallBack, ThePlayerComingWithinSevenUnitsAlongTheFieldSendsHimBack) {
    GeneralFight f;
    f.PlayerAt(GetParam().distance);
    f.s.w.scene.RunFrames(1, 0.02);
    EXPECT_EQ(f.general->enemy->Passive, GetParam().fallsBack);
    EXPECT_EQ(f.general->posIndx, GetParam().fallsBack ? 2 : 1);
    EXPECT_EQ(!f.s.Enemy(1)->Passive, GetParam().fallsBack) << "his run wakes group 1";
    EXPECT_EQ(f.general->animator->GetBool("move"), GetParam().fallsBack);
}

INSTANTIATE_TEST_SUITE_P(Distances, FallBack,
                         ::testing::Values(Approach{6.9f, true}, Approach{7.0f, false}, Approach{12, false},
                                           Approach{-2, true}));

TEST(VarnEnemyGeneral, OnReachingHisStandHeFiresAgain) {
    GeneralFight f;
    f.PlayerAt(5);
    f.s.w.scene.RunFrames(1, 0.02);
    // Without this the player would still be close behind during the run. From row 29 to row 52 he
    // gets 7 s.
    f.PlayerAt(40);  // the player falls back too
    f.s.w.Seconds(7);
    EXPECT_NEAR(Vector3::Distance(f.general->GetTransform()->Position(), f.s.Cell(10, 52)), 0, 0.11f);
    EXPECT_FALSE(f.general->enemy->Passive);
    EXPECT_FALSE(f.general->animator->GetBool("move"));
    EXPECT_EQ(f.general->animator->GetTransform()->LocalPosition(), Vector3::Zero());
}

TEST(VarnEnemyGeneral, AFallBackWithoutAPathLeavesHimPassiveWhereHeStands) {
    GeneralFight f;
    // posIndx is 1 at the first stand and is the index of the next one, so entry 1 is the goal of
    // this fall-back.
    f.s.w.enemies->ArmyGenStandPos[1] = 2599;  // off the grid: no path
    const Vector3 before = f.general->GetTransform()->Position();
    f.PlayerAt(3);
    f.s.w.Seconds(1);
    EXPECT_TRUE(f.general->enemy->Passive);
    // posIndx moves on and group 1 wakes only when a path was found. He does turn passive, though,
    // and stays so.
    EXPECT_EQ(f.general->posIndx, 1);
    EXPECT_EQ(f.general->GetTransform()->Position(), before);
    EXPECT_TRUE(f.s.Enemy(1)->Passive);
    EXPECT_FALSE(f.general->animator->GetBool("move"));
}

TEST(VarnEnemyGeneral, AfterTheLastStandTheNextFallBackIsTheEscape) {
    GeneralFight f;
    // There are three stands, so 3 means that none is left. He is still standing at row 29, which
    // makes the way to the exit 47 rows long.
    f.general->posIndx = 3;
    f.general->MoveTowardsNextPos();
    EXPECT_TRUE(f.general->enemy->Passive);
    EXPECT_TRUE(f.general->animator->GetBool("move"));
    EXPECT_EQ(f.s.voice->Source()->clip->name, "escape");
    f.s.w.Seconds(14);
    EXPECT_FALSE(f.general->GetGameObject()->ActiveSelf()) << "hidden at the exit";
}

// Two walks must not run side by side: the escape has to replace the one to row 52, and the final
// position at row 76 shows which of them won.
TEST(VarnEnemyGeneral, AnEscapeOnHisWayToAStandEndsThatWalk) {
    GeneralFight f;
    f.PlayerAt(3);  // he falls back to his second stand...
    f.s.w.Seconds(0.5);
    f.general->MoveTowardsEscapePos();  // ...when his last soldier dies
    f.s.w.Seconds(20);
    EXPECT_FALSE(f.general->GetGameObject()->ActiveSelf()) << "hidden";
    EXPECT_NEAR(Vector3::Distance(f.general->GetTransform()->Position(), f.s.Cell(10, 76)), 0, 0.11f)
        << "at the exit, not at the stand";
}

TEST(VarnEnemyGeneral, KilledOnHisWayHeStopsWhereHeFellAndNeverFallsBack) {
    GeneralFight f;
    f.PlayerAt(3);  // he falls back to his second stand...
    f.s.w.Seconds(0.5);
    f.general->enemy->TakeDamage(1000);  // ...and a bomb finds him on the way
    const Vector3 fell = f.general->GetTransform()->Position();
    EXPECT_FALSE(f.general->animator->GetBool("move"));
    f.PlayerAt(2);
    f.s.w.Seconds(8);
    EXPECT_EQ(f.general->GetTransform()->Position(), fell);
    // The run had begun before he died, so posIndx is already 2; it must not go up again, either
    // from the player coming close or from the direct call below.
    EXPECT_EQ(f.general->posIndx, 2);
    f.general->MoveTowardsNextPos();
    f.s.w.Seconds(2);
    EXPECT_EQ(f.general->GetTransform()->Position(), fell);
    // Soldier 2 is in group 2, which the first fall-back alone leaves asleep. With the general
    // dead he is awake as well.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.s.Enemy(i)->Passive) << "his men fight on: " << i;
}

// A living general out of view would hold the stage open. A dead one does not, so the first pass,
// at 1.4 s, ends it even with the camera turned away.
TEST(VarnEnemyGeneral, WithHimDeadTheStageEndsWhenHisMenAreDeadInViewOrNot) {
    GeneralFight f;
    GameObject* open = f.s.w.scene.CreateObject("OpenGate");
    open->SetActive(false);
    VarnLevelExitGate::Instance()->openGateSprite = Ref<GameObject>(open);
    f.general->enemy->TakeDamage(1000);
    const Vector3 fell = f.general->GetTransform()->Position();
    f.s.LookAway();
    for (int i = 0; i < 3; ++i) f.s.Enemy(i)->TakeDamage(1000);
    f.s.w.enemies->StartFight();
    f.s.w.Seconds(1.5);
    EXPECT_TRUE(f.s.w.levels->LevelEnemiesAreDead());
    EXPECT_TRUE(open->ActiveSelf()) << "the gate opens as his escape would";
    f.s.w.Seconds(5);
    EXPECT_EQ(f.general->GetTransform()->Position(), fell) << "he does not walk to the exit";
}

// A hidden general cannot walk to the exit, so the gate opens within the call itself; no frame is
// run before the check.
TEST(VarnEnemyGeneral, AnEscapeRequestForAHiddenGeneralIsReportedAtOnce) {
    GeneralFight f;
    GameObject* open = f.s.w.scene.CreateObject("OpenGate");
    open->SetActive(false);
    VarnLevelExitGate::Instance()->openGateSprite = Ref<GameObject>(open);
    f.general->GetGameObject()->SetActive(false);
    f.general->MoveTowardsEscapePos();
    EXPECT_TRUE(open->ActiveSelf());
}

TEST(VarnEnemyGeneral, HisFireShoutComesOnAboutHalfOfHisShots) {
    GeneralFight f;
    int shouts = 0;
    // With an even chance 200 calls give about 100 shouts with a spread of about 7, so 70 and 130
    // are more than four spreads away. The voice is stopped before each call, so that IsPlaying
    // speaks for that call alone.
    for (int i = 0; i < 200; ++i) {
        f.s.voice->Source()->Stop();
        f.general->PlayFireSounds();
        shouts += f.s.voice->Source()->IsPlaying() ? 1 : 0;
    }
    EXPECT_GT(shouts, 70);
    EXPECT_LT(shouts, 130);
    f.general->GetGameObject()->SetActive(false);
    f.s.voice->Source()->Stop();
    // At an even chance, twenty silent calls in a row would happen by luck about once in a
    // million.
    for (int i = 0; i < 20; ++i) f.general->PlayFireSounds();
    EXPECT_FALSE(f.s.voice->Source()->IsPlaying()) << "a hidden general is silent";
}

TEST(VarnEnemySoldier, ARoutedSoldierWalksToHisCellAndLeaves) {
    GeneralFight f;
    Ref<VarnEnemy> soldier(f.s.Enemy(0));
    soldier->GetComponent<VarnEnemySoldier>()->DoJkaraEffect(1);
    EXPECT_EQ(soldier->enemyAnimator->GetAnimator()->GetInteger("JkaraRunIndx"), 1);
    soldier->GetComponent<VarnEnemySoldier>()->MoveTowardsStandPos(20);
    f.s.w.Seconds(4);
    EXPECT_FALSE(soldier);
}

// The explosion comes within the damage call, at his position. The checks at 1.45 s and 1.55 s
// enclose his removal after 1.5 s.
TEST(VarnEnemyBoss, HisDeathBlowsHimUpAndRemovesHimShortlyAfter) {
    StageWorld s(Stages{{4, {}}});
    s.Build(4);
    Ref<VarnEnemyBoss> boss = s.w.enemies->enemyBossInstance;
    ASSERT_TRUE(boss);
    boss->enemy->TakeDamage(1000);
    ASSERT_EQ(s.w.ActiveCopies("bigExplosion"), 1);
    EXPECT_EQ(s.w.CopiesOf("bigExplosion")[0]->transform.Position(), boss->GetTransform()->Position());
    s.w.Seconds(1.45);
    EXPECT_TRUE(boss);
    s.w.Seconds(0.1);
    EXPECT_FALSE(boss);
}

}  // namespace
