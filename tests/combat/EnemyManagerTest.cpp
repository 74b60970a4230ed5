/*
 * Checks how the enemy roster is built from stage codes, woken group by group and driven through a
 * fight. A test packs its enemies into numbers with Code, builds a stage through StageWorld and
 * reads the outcome from the enemy manager; the timed tests then call StartFight and let game time
 * run. The fire cycle opens with a wait of 1.4 s, so several checks sit just before or just after
 * that mark. The camera matters as well: while the general lives, a stage is clear only once he is
 * in view, so tests aim the camera before they run time.
 */
#include <gtest/gtest.h>

#include "StageWorld.h"

using namespace varn;
using namespace varn::test;

namespace {

// Code packs id, column and row into one decimal number: Code(3, 5, 18) is 30518 and Code(12, 5,
// 18) is 120518. Of the id 12 the digit 2 counts. The hit points tell which template was copied,
// 13 for template 3 and 12 for template 2.
TEST(VarnEnemyManager, OnlyTheLastDigitOfTheIdPicksTheTemplate) {
    StageWorld s(Stages{{0, {Code(3, 5, 18), Code(12, 5, 18)}}});
    s.Build(0);
    ASSERT_EQ(s.w.enemies->EnemyList.size(), 2u);
    EXPECT_EQ(s.w.enemies->EnemyPrefabs.size(), 4u);
    EXPECT_FLOAT_EQ(s.Enemy(0)->hitPoints, 13) << "template 3";
    EXPECT_FLOAT_EQ(s.Enemy(1)->hitPoints, 12) << "template 2";
    EXPECT_EQ(s.Enemy(0)->GetTransform()->Position(), s.Cell(5, 18));
    EXPECT_EQ(s.Enemy(0)->GetTransform()->Parent(), &s.w.soldiers->transform);
    EXPECT_TRUE(s.w.errors.empty());
}

// With four templates loaded, digit 7 has none. The report names the position in the list and the
// full code, 70518, and the rejected code leaves no empty slot: the list holds just the second
// one.
TEST(VarnEnemyManager, ATemplateDigitBeyondTheLoadedTemplatesIsReportedAndLeftOut) {
    StageWorld s(Stages{{0, {Code(7, 5, 18), Code(1, 6, 18)}}});
    s.Build(0);
    ASSERT_EQ(s.w.enemies->EnemyList.size(), 1u);
    ASSERT_EQ(s.w.errors.size(), 1u);
    EXPECT_NE(s.w.errors[0].find("record 15: Enemies[0]: 70518"), std::string::npos) << s.w.errors[0];
}

// A boundary is the list index at which the next group begins, and 0 stands for no boundary. The
// vectors rows and awakeAtStart run parallel, one element for each enemy.
struct Grouping {
    std::vector<int> rows;
    std::array<int, 3> boundaries;
    std::vector<bool> awakeAtStart;
};

class ActivationGroups : public ::testing::TestWithParam<Grouping> {};

TEST_P(ActivationGroups, BoundariesFallWhereTheRowsPassTheStandRows) {
    std::vector<int> codes;
    for (int row : GetParam().rows) codes.push_back(Code(0, 4, row));
    StageWorld s(Stages{{0, codes}});
    s.Build(0);
    EXPECT_EQ(s.w.enemies->ActivateIndexs, GetParam().boundaries);
    // Passive is the opposite of awake, hence the inequality.
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_NE(s.Enemy(i)->Passive, GetParam().awakeAtStart[i]) << i;
}

// The first two stands are at rows 29 and 52. In the first case row 30 at index 2 is the first
// past 29, row 60 at index 4 the first past 52, and row 80 at index 5 the first past the third
// stand, which gives {2, 4, 5} and leaves indexes 0 and 1 awake. Rows 5 and 6 pass no stand, so no
// boundary is set and both are awake.
INSTANTIATE_TEST_SUITE_P(
    Rows, ActivationGroups,
    ::testing::Values(Grouping{{10, 20, 30, 40, 60, 80}, {2, 4, 5}, {true, true, false, false, false, false}},
                      // boundary 0 at index 0 reads as unset: the whole list wakes
                      Grouping{{35, 40, 60}, {0, 2, 0}, {true, true, true}},
                      // three boundaries at most: the rest belongs to group 2
                      Grouping{{30, 53, 74, 80}, {0, 1, 2}, {true, true, true, true}},
                      Grouping{{5, 6}, {0, 0, 0}, {true, true}}));

// The boundaries are {2, 4, 5} here. Group 1 is indexes 2 and 3; group 2 runs from index 4 to the
// end of the list and does not stop at the third boundary, so row 80 wakes together with row 60.
TEST(VarnEnemyManager, TheGroupsWakeOneAfterAnother) {
    std::vector<int> codes;
    for (int row : {10, 20, 30, 40, 60, 80}) codes.push_back(Code(1, 4, row));
    StageWorld s(Stages{{0, codes}});
    s.Build(0);
    auto awake = [&s] {
        std::vector<bool> out;
        for (const auto& e : s.w.enemies->EnemyList) out.push_back(!e->Passive);
        return out;
    };
    s.w.enemies->ActivateEnemySoldiers(1);
    EXPECT_EQ(awake(), (std::vector<bool>{true, true, true, true, false, false}));
    s.w.enemies->ActivateEnemySoldiers(2);
    EXPECT_EQ(awake(), (std::vector<bool>(6, true)));
}

TEST(VarnEnemyManager, TheFirstStageBringsAFreshGeneralReadyToFire) {
    StageWorld s(Stages{{0, {Code(0, 4, 10)}}});
    s.Build(0);
    Ref<VarnEnemyGeneral> first(s.General());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTransform()->Position(), s.Cell(10, 29));
    EXPECT_EQ(first->GetTransform()->Parent(), &s.armyGen->transform);
    EXPECT_FALSE(first->enemy->Passive);
    EXPECT_TRUE(first->generalSounds);
    // Building stage 0 a second time must not reuse the general. The Ref turns false once its
    // object is destroyed, which a raw pointer could not show.
    s.Build(0);
    EXPECT_NE(s.General(), first.Get());
    EXPECT_FALSE(first) << "the old general is gone";
}

// Between stages the same general is kept, merely hidden. MakeArmyGenMoveToStart puts him at row
// 12 and lets him run to his first stand at row 29; he stays passive until he arrives, and posIndx
// is 1 from the outset.
TEST(VarnEnemyManager, LaterStagesShowTheHiddenGeneralAgainAndWalkHimIn) {
    StageWorld s(Stages{{0, {}}, {1, {Code(0, 4, 10)}}});
    s.Build(0);
    VarnEnemyGeneral* general = s.General();
    general->GetGameObject()->SetActive(false);  // escaped at the end of stage 0
    s.Build(1);
    EXPECT_EQ(s.General(), general);
    EXPECT_TRUE(general->GetGameObject()->ActiveSelf());
    s.w.enemies->MakeArmyGenMoveToStart();
    EXPECT_EQ(general->GetTransform()->Position(), s.Cell(10, 12));
    EXPECT_TRUE(general->enemy->Passive) << "he holds fire while he runs";
    EXPECT_EQ(general->posIndx, 1);
    s.w.Seconds(6);
    EXPECT_NEAR(Vector3::Distance(general->GetTransform()->Position(), s.Cell(10, 29)), 0, 0.11f);
    EXPECT_FALSE(general->enemy->Passive);
}

// A dead general must not be carried over as a hidden one is, or the next stage would begin with a
// corpse. The replacement also has to be able to make the walk in to row 29.
TEST(VarnEnemyManager, AGeneralKilledOnTheLastStageIsReplacedByALiveOne) {
    StageWorld s(Stages{{0, {}}, {1, {Code(0, 4, 10)}}});
    s.Build(0);
    Ref<VarnEnemyGeneral> dead(s.General());
    dead->enemy->TakeDamage(1000);
    s.Build(1);
    ASSERT_TRUE(s.General());
    EXPECT_NE(s.General(), dead.Get());
    EXPECT_TRUE(s.General()->enemy->IsAlive());
    EXPECT_TRUE(s.General()->GetGameObject()->ActiveSelf());
    s.w.enemies->MakeArmyGenMoveToStart();
    s.w.Seconds(6);
    EXPECT_NEAR(Vector3::Distance(s.General()->GetTransform()->Position(), s.Cell(10, 29)), 0, 0.11f);
}

// Stage 2 is built with no stage before it, so there is no general to show again. His enemy
// reference is set without a frame being run by the test.
TEST(VarnEnemyManager, ALaterStageWithoutAGeneralMakesOne) {
    StageWorld s(Stages{{2, {Code(0, 4, 10)}}});
    s.Build(2);
    ASSERT_TRUE(s.General());
    EXPECT_TRUE(s.General()->enemy) << "started up at once";
    EXPECT_FALSE(s.Enemy(0)->Passive);
}

// The boss counts as an ordinary entry of the roster, appended after the two soldiers at index 2.
// That is why the fire cycle goes on after both soldiers are dead and stops once he is dead too.
TEST(VarnEnemyManager, TheBossStageReplacesTheGeneralWithTheBossLastInTheRoster) {
    StageWorld s(Stages{{0, {}}, {4, {Code(0, 4, 10), Code(1, 6, 12)}}});
    s.Build(0);
    Ref<VarnEnemyGeneral> general(s.General());
    s.Build(4);
    EXPECT_FALSE(general);
    EXPECT_FALSE(s.General());
    ASSERT_EQ(s.w.enemies->EnemyList.size(), 3u);
    Ref<VarnEnemy> boss(s.Enemy(2));
    EXPECT_EQ(boss, s.w.enemies->enemyBossInstance->enemy.Get());
    EXPECT_EQ(boss->GetTransform()->Position(), s.Cell(10, 26));
    EXPECT_EQ(boss->GetTransform()->Parent(), &s.w.soldiers->transform);

    s.LookAt(s.Cell(10, 20));
    const RoutineHandle cycle = s.w.enemies->StartFight();
    s.Enemy(0)->TakeDamage(100);
    s.Enemy(1)->TakeDamage(100);
    s.w.Seconds(3);
    EXPECT_TRUE(s.w.enemies->IsRunning(cycle)) << "the boss still stands";
    boss->TakeDamage(1000);
    EXPECT_EQ(s.w.ActiveCopies("bigExplosion"), 1);
    // 1.4 s and then 0.2 s more bracket the removal 1.5 s after his death. The cycle ends earlier,
    // while his body is still there.
    s.w.Seconds(1.4);
    EXPECT_TRUE(boss) << "removed 1.5 s after his death";
    EXPECT_FALSE(s.w.enemies->IsRunning(cycle));
    s.w.Seconds(0.2);
    EXPECT_FALSE(boss);
    EXPECT_EQ(s.w.enemies->EnemyCountAlive(), 0);
}

// The first pass acts 1.4 s after StartFight. The checks at 1.38 s and 1.43 s close in on that
// moment, so a change to the opening wait shows up here.
TEST(VarnEnemyManager, AStageWithoutEnemiesEndsOnTheFirstPassWithTheGeneralInView) {
    StageWorld s(Stages{});
    s.Build(0);
    s.LookAt(s.General()->GetTransform()->Position());
    s.w.enemies->StartFight();
    s.w.Seconds(1.38);
    EXPECT_FALSE(s.w.levels->LevelEnemiesAreDead());
    s.w.Seconds(0.05);
    EXPECT_TRUE(s.w.levels->LevelEnemiesAreDead());
}

// Five seconds hold several passes, and none of them may end the stage while the general is off
// screen. Once he is in view, 1.45 s is enough for the next pass to notice.
TEST(VarnEnemyManager, WithTheGeneralOutOfViewTheStageIsClearOnlyOnceHeComesIntoView) {
    StageWorld s(Stages{{0, {Code(0, 4, 10)}}});
    s.Build(0);
    s.LookAway();
    s.Enemy(0)->TakeDamage(100);
    s.w.enemies->StartFight();
    s.w.Seconds(5);
    EXPECT_FALSE(s.w.levels->LevelEnemiesAreDead());
    s.LookAt(s.General()->GetTransform()->Position());
    s.w.Seconds(1.45);
    EXPECT_TRUE(s.w.levels->LevelEnemiesAreDead());
}

// The frames on which each entry (the general first) began its firing animation.
struct FireLog {
    std::vector<std::pair<int, double>> starts;  // entry (-1: the general), game time
    std::vector<bool> wasFiring;
    // Entry 0 of the vector is the general, or null if there is none, so that soldier i sits at i
    // + 1 and is logged as i. The pointers are raw and gathered once: no entry may be destroyed
    // during the watch. A start is logged on the change from not firing to firing, so one long
    // animation counts once.
    void Watch(StageWorld& s, double seconds) {
        std::vector<VarnEnemy*> all = {s.General() ? s.General()->enemy.Get() : nullptr};
        for (const auto& e : s.w.enemies->EnemyList) all.push_back(e.Get());
        wasFiring.assign(all.size(), false);
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            s.w.Frames(1);
            for (size_t i = 0; i < all.size(); ++i) {
                const bool firing = all[i] && all[i]->enemyAnimator->GetAnimator()->IsInState("Fire");
                if (firing && !wasFiring[i]) starts.push_back({static_cast<int>(i) - 1, s.w.scene.time.time});
                wasFiring[i] = firing;
            }
        }
    }
};

// Entry 1 is dead and entry 3, at row 40, lies past the first stand and sleeps, so the expected
// order is general, 0, 2. The general and the first soldier start on the same frame, about 1.4 s
// in; the next soldier follows 0.16 to 0.63 s later, give or take a frame. At most 2.03 s pass
// before that, well within the 2.6 s watched.
TEST(VarnEnemyManager, TheFireCycleLetsTheGeneralThenEachActiveSoldierFireInTurn) {
    StageWorld s(Stages{{0, {Code(0, 3, 10), Code(1, 5, 10), Code(2, 7, 10), Code(3, 9, 40)}}});
    s.Build(0);
    s.w.AddPlayer(s.Cell(8, 3));
    s.Enemy(1)->TakeDamage(100);
    s.LookAt(s.Cell(10, 20));
    const double t0 = s.w.scene.time.time;
    s.w.enemies->StartFight();
    FireLog log;
    log.Watch(s, 2.6);
    ASSERT_GE(log.starts.size(), 3u);
    EXPECT_EQ(log.starts[0].first, -1) << "the general first";
    EXPECT_EQ(log.starts[1].first, 0);
    EXPECT_EQ(log.starts[2].first, 2) << "the dead and the passive are skipped";
    EXPECT_NEAR(log.starts[0].second - t0, 1.4, 1.0 / 60 + 1e-6);
    EXPECT_DOUBLE_EQ(log.starts[1].second, log.starts[0].second);
    const double wait = log.starts[2].second - log.starts[1].second;
    EXPECT_GE(wait, 0.16 - 1e-6);
    EXPECT_LE(wait, 0.63 + 1.0 / 60 + 1e-6);
    for (const auto& [who, when] : log.starts) EXPECT_NE(who, 3) << "entry 3 sleeps in group 1";
}

// The player stands at row 3 and the general at row 29, far beyond the seven units at which an
// approaching player drives him back. The fall-back therefore comes from the fire cycle alone.
TEST(VarnEnemyManager, APassInWhichNoSoldierFiredMakesTheVisibleGeneralFallBack) {
    StageWorld s(
        Stages{{0, {Code(0, 3, 10), Code(0, 3, 40)}}});  // one dead, one asleep beyond the first stand
    s.Build(0);
    s.Enemy(0)->TakeDamage(100);
    s.w.AddPlayer(s.Cell(8, 3));
    s.LookAt(s.General()->GetTransform()->Position());
    s.w.enemies->StartFight();
    s.w.Seconds(1.45);
    EXPECT_TRUE(s.General()->enemy->Passive) << "running to his next stand";
    EXPECT_EQ(s.General()->posIndx, 2);
    EXPECT_FALSE(s.Enemy(1)->Passive) << "his fall-back woke group 1";
}

// The counterpart of the test above: the general is in view here too, but a living soldier took
// his turn, so posIndx stays at 1.
TEST(VarnEnemyManager, APassInWhichASoldierFiredKeepsTheGeneralInPlace) {
    StageWorld s(Stages{{0, {Code(0, 3, 10)}}});
    s.Build(0);
    s.w.AddPlayer(s.Cell(8, 3));
    s.LookAt(s.General()->GetTransform()->Position());
    s.w.enemies->StartFight();
    s.w.Seconds(3);
    EXPECT_FALSE(s.General()->enemy->Passive);
    EXPECT_EQ(s.General()->posIndx, 1);
}

// The freeze ends between about 2.73 s and 2.88 s after the cry, counting the two frames run
// first. The last check tells freezing from routing: a routed man's gun ends up under extras, a
// frozen man's does not.
TEST(VarnEnemyManager, TheWarCryWithOneEnemyInViewOnlyFreezesHimForAWhile) {
    StageWorld s(Stages{{0, {Code(0, 8, 10)}}});
    s.Build(0);
    VarnPlayer* player = s.w.AddPlayer(s.Cell(8, 3));
    s.LookAt(s.Cell(8, 10));
    s.w.enemies->DoJkaraEffect();
    s.w.Frames(2);
    EXPECT_FALSE(s.w.enemies->firing);
    EXPECT_TRUE(player->playerPassive);
    EXPECT_TRUE(s.Enemy(0)->Passive);
    s.w.Seconds(2.7);
    EXPECT_TRUE(s.Enemy(0)->Passive);
    s.w.Seconds(0.15);
    EXPECT_FALSE(s.Enemy(0)->Passive);
    EXPECT_TRUE(s.w.enemies->firing);
    EXPECT_TRUE(s.Enemy(0)->gunHandler->currentGun->GetTransform()->Parent() != &s.w.extras->transform);
}

TEST(VarnEnemyManager, TheWarCryWithFiveInViewRoutsTwoAndFreezesTheRest) {
    std::vector<int> codes;
    for (int x : {6, 7, 8, 9, 10}) codes.push_back(Code(0, x, 10));
    codes.push_back(Code(0, 8, 80));  // far up the field, out of view
    StageWorld s(Stages{{0, codes}});
    s.Build(0);
    s.w.AddPlayer(s.Cell(8, 3));
    s.LookAt(s.Cell(8, 10));
    ASSERT_EQ(s.w.enemies->GetVisibleEnemyList().size(), 5u);
    // Row 80 lies past the first stand, so entry 5 starts asleep. He is woken beforehand so that
    // finding him awake later proves the cry left him alone.
    s.w.enemies->ActivateEnemySoldiers(2);
    s.w.enemies->DoJkaraEffect();
    s.w.Seconds(0.7);
    std::vector<int> variants;
    // Refs and not pointers, because the routed men are destroyed before the last loop reads them.
    std::vector<Ref<VarnEnemy>> routed, frozen;
    for (size_t i = 0; i < 5; ++i) {
        VarnEnemy* e = s.Enemy(i);
        if (e->gunHandler->currentGun->GetTransform()->Parent() == &s.w.extras->transform) {
            routed.push_back(Ref<VarnEnemy>(e));
            // Variant 0 plays the state Flee1; variant 1 plays another state. Sorted, the two must
            // be {0, 1}: the pair never flees with the same animation.
            variants.push_back(e->enemyAnimator->GetAnimator()->IsInState("Flee1") ? 0 : 1);
        } else {
            frozen.push_back(Ref<VarnEnemy>(e));
        }
    }
    ASSERT_EQ(routed.size(), 2u);
    std::sort(variants.begin(), variants.end());
    EXPECT_EQ(variants, (std::vector<int>{0, 1}));
    EXPECT_FALSE(s.Enemy(5)->Passive) << "out of view, not frozen";
    s.w.Seconds(2.2);
    for (const auto& e : frozen) EXPECT_FALSE(e->Passive);
    for (const auto& e : routed) EXPECT_TRUE(e->Passive);
    s.w.Seconds(8);  // ten rows on and off the field's edge, where they leave
    for (const auto& e : routed) EXPECT_FALSE(e) << "gone";
}

struct RunOff {
    Vector3 at;
    int cell;
};

class RunOffCells : public ::testing::TestWithParam<RunOff> {};

// A cell number is column * 100 + row. From x = -3, z = 40.5 he is in row 40 on the left, so he
// leaves at column 0, row 50: cell 50. From x = 2, z = 85.5 it is column 19, row 95: 1995. Exactly
// x = 0 counts as the right side, which gives 1920.
TEST_P(RunOffCells, TenRowsOnAtTheEdgeOfHisOwnSide) {
    StageWorld s(Stages{});
    EXPECT_EQ(s.w.enemies->CalculateRunOffPosition(GetParam().at), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Sides, RunOffCells,
                         ::testing::Values(RunOff{{-3, 0, 40.5f}, 50}, RunOff{{2, 0, 85.5f}, 1995},
                                           RunOff{{0, 0, 10.5f}, 1920}));

// The dead man and the destroyed one keep their slots in EnemyList, so the survivor is still index
// 2; counting and listing pass over both. Clearing empties the list and takes the general away as
// well.
TEST(VarnEnemyManager, CountsAndListsSkipTheDestroyedAndTheDead) {
    StageWorld s(Stages{{0, {Code(0, 6, 10), Code(0, 7, 10), Code(0, 8, 10)}}});
    s.Build(0);
    s.LookAt(s.Cell(8, 10));
    s.Enemy(0)->TakeDamage(100);
    s.w.scene.Destroy(s.Enemy(1)->GetGameObject());
    // Destroyed objects are given a frame to go before anything is counted.
    s.w.Frames(1);
    EXPECT_EQ(s.w.enemies->EnemyCountAlive(), 1);
    const auto visible = s.w.enemies->GetVisibleEnemyList();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].Get(), s.Enemy(2));
    s.w.enemies->ClearLevelEnemies();
    s.w.Frames(1);
    EXPECT_TRUE(s.w.enemies->EnemyList.empty());
    EXPECT_EQ(s.w.soldiers->transform.ChildCount(), 0u);
    EXPECT_FALSE(s.General());
}

}  // namespace
