/*
 * Plays missions from the map to the end and checks the order of events between the managers:
 * starting a mission creates the player, the stage is built a frame later, clearing it sends the
 * general to the exit, the open gate leads through a fade to the next stage, and a win, death or
 * quit ends it. Most tests work without physics and call the gate or the managers directly, then
 * step frames or seconds to just before and just after a delay. The last ones add music, and a
 * physics world in which the player walks into the gate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlowWorld.h"
#include "platform/core/EngineContext.h"

using namespace varn;
using varn::test::FlowWorld;

namespace {

// The framework makes a new fixture object for each test, so every test starts with its own world.
// That world has no physics, so passing the gate is a call to OnGateEntered.
class MissionFlow : public ::testing::Test {
protected:
    // Chooses a mission on the map and lets the stage build (one frame).
    void StartMission(int mission) {
        w.ui->StartMission(mission);
        w.Frames(1);
    }
    // The stage's enemies die with the general standing near the exit; he runs off and the gate opens.
    // The stage's general runs from his stand to the exit gate (about 11 s from the first stand).
    void ClearStage() {
        // Fifteen seconds leave room for the whole run. The world needs a general for it, so tests
        // call AddGeneral first.
        w.levels->OnLevelEnemiesDead();
        w.Seconds(15);
    }
    // Through the open gate, the level-end fade, and the next stage's build.
    void LeaveThroughGate() {
        w.gate->OnGateEntered();
        // The fade and the next stage's start take 25 frames together; 30 leaves a few to spare.
        w.Frames(30);
    }

    FlowWorld w;
};

TEST_F(MissionFlow, GameStartSetsTheFrameRateAndShowsTheHomeScreen) {
    // Set to another value first, so the 60 below can come only from the game's start.
    w.scene.time.targetFrameRate = 30;
    w.Frames(1);
    EXPECT_EQ(w.scene.time.targetFrameRate, 60);
    EXPECT_TRUE(w.homeScreen->ActiveSelf());
    EXPECT_FALSE(w.missionMap->ActiveSelf());
    EXPECT_FALSE(w.greenBack->ActiveSelf());
    w.ui->SetHomeScreen(false);
    EXPECT_FALSE(w.homeScreen->ActiveSelf());
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    EXPECT_TRUE(w.greenBack->ActiveSelf());
}

TEST_F(MissionFlow, AMissionStartCreatesThePlayerAndBuildsTheStageOneFrameLater) {
    w.Frames(1);
    // Called directly instead of through the helper, which would already run the frame that builds
    // the stage. The checks up to the next frame see the mission live and the player made, but the
    // stage not yet built.
    w.ui->StartMission(1);
    EXPECT_EQ(w.levels->LevelIndex, 1);
    EXPECT_EQ(w.levels->LevelSubIndex, 0);
    EXPECT_TRUE(w.game->GameLive());
    ASSERT_NE(w.Player(), nullptr);
    EXPECT_FALSE(w.missionMap->ActiveSelf());
    // An open gate here makes the closing visible: the stage start itself has to shut it.
    w.gate->SetExitGate(true);  // left open by whatever came before
    w.Frames(1);
    EXPECT_TRUE(w.GateClosed());
    EXPECT_EQ(w.Player()->GetTransform()->Position(), (Vector3{0, 0, 2}));
    EXPECT_TRUE(w.Player()->playerPassive);
    EXPECT_TRUE(w.Player()->playerHealth->ProtectionOn);
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST_F(MissionFlow, AMissionIndexPastTheLastShowsTheMapAndStartsNothing) {
    w.Frames(1);
    // Missions run from 0 to 2, so 3 is the first index past the end.
    w.ui->StartMission(3);
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    EXPECT_EQ(w.levels->LevelIndex, 0);
    EXPECT_FALSE(w.game->GameLive());
    EXPECT_EQ(w.Player(), nullptr);
}

TEST_F(MissionFlow, StartingWhileLiveAndEndingWhenNotLiveDoNothing) {
    StartMission(0);
    VarnPlayer* first = w.Player();
    w.game->StartGame();
    w.Frames(1);
    EXPECT_EQ(w.Player(), first);
    // Two checks are needed: the same player is still the current one, and no second one was left
    // in the scene.
    EXPECT_EQ(w.scene.FindObjectsOfType<VarnPlayer>().size(), 1u);
    w.game->EndGame(false);
    w.Frames(1);
    w.game->EndGame(false);
    // Even a win reported now sends no stage event, because the game has already ended.
    w.game->EndGame(true);
    EXPECT_TRUE(w.analytics->SentEvents().empty());
}

TEST_F(MissionFlow, AWholeMissionRunsThroughFiveStagesWithTheGate) {
    w.AddGeneral();
    StartMission(0);
    // Stages 0 to 3 end at the gate; stage 4 ends with the deaths alone and is handled after the
    // loop.
    for (int stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        EXPECT_EQ(w.levels->LevelSubIndex, stage);
        EXPECT_TRUE(w.GateClosed());
        w.HandOverControl();
        ClearStage();
        EXPECT_TRUE(w.GateOpen());
        LeaveThroughGate();
        // The next stage has begun its briefing, which takes the controls away again.
        // HandOverControl waits for them at the top of the next round.
        EXPECT_FALSE(w.ui->ControlsActive);
    }
    EXPECT_EQ(w.levels->LevelSubIndex, 4);
    EXPECT_TRUE(w.GateClosed());
    w.HandOverControl();
    w.levels->OnLevelEnemiesDead();  // the boss and his soldiers are dead: no gate in stage 4
    EXPECT_TRUE(w.GateClosed());
    EXPECT_FALSE(w.game->GameLive());
    w.Frames(30);
    // Stage index 5 is one past the last stage and marks the mission as over.
    EXPECT_EQ(w.levels->LevelSubIndex, 5);
    EXPECT_TRUE(w.levels->IsLevelEnd());
    EXPECT_EQ(w.analytics->SentEvents(),
              (std::vector<std::string>{"Lvl0_0", "Lvl0_1", "Lvl0_2", "Lvl0_3", "Lvl0_4"}));
    // Longer than the fade and the stage start, so a sixth stage would have begun by now.
    w.Seconds(2);
    EXPECT_EQ(w.levels->LevelSubIndex, 5);  // no further stage starts
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST_F(MissionFlow, TheStageEventNamesTheMissionAndTheStageJustWon) {
    w.AddGeneral();
    w.scene.Engine().Prefs().SetInt("UnlockedLevels", 1);
    StartMission(1);
    // Jumps to the last stage without playing the first four.
    w.levels->LevelSubIndex = 4;
    w.levels->OnLevelEnemiesDead();
    // The event carries stage 4 while the index already reads 5, so the name is made before the
    // index moves on.
    EXPECT_EQ(w.analytics->SentEvents(), (std::vector<std::string>{"Lvl1_4"}));
    EXPECT_EQ(w.levels->LevelSubIndex, 5);
}

TEST_F(MissionFlow, TheNextStageStartsAfterTheLevelEndFade) {
    w.AddGeneral();
    StartMission(0);
    ClearStage();
    w.gate->OnGateEntered();
    // The index moves the moment the gate is entered; only the building of the stage waits for the
    // fade.
    EXPECT_EQ(w.levels->LevelSubIndex, 1);
    // Opened by hand as a marker: the gate closes again when the next stage starts, which shows
    // the exact frame.
    w.gate->SetExitGate(true);
    // A step is about 0.0267, so 22 steps reach 0.587 and the 23rd reaches 0.613, the first value
    // above 0.6.
    w.Frames(24);  // one frame of waiting, then 23 steps of 1.6/60 until the backdrop passes 0.6
    EXPECT_TRUE(w.GateOpen());
    w.Frames(1);  // the stage-start routine waits one frame
    EXPECT_TRUE(w.GateClosed());
}

TEST_F(MissionFlow, TheExitArrowShowsAfterOneSecondInTheVeryFirstStage) {
    w.AddGeneral();
    StartMission(0);
    w.levels->OnLevelEnemiesDead();
    w.Frames(1);
    while (!w.GateOpen()) w.Frames(1);
    // The wait above stops on the frame the gate opens, so the second is counted from there: 0.95
    // s is just short of it and 1.05 s just past.
    w.Seconds(0.95);
    EXPECT_FALSE(w.exitArrow->ActiveSelf());
    w.Seconds(0.1);
    EXPECT_TRUE(w.exitArrow->ActiveSelf());
}

TEST_F(MissionFlow, TheExitArrowShowsAfterTenSecondsElsewhere) {
    w.AddGeneral();
    StartMission(0);
    // Stage 2 of mission 0 stands for any stage but the first, where the delay is shorter.
    w.levels->LevelSubIndex = 2;
    w.HandOverControl();
    w.levels->OnLevelEnemiesDead();
    // He runs to the exit from wherever his walk to his first stand has got him.
    for (int frame = 0; frame < 60 * 20 && !w.GateOpen(); ++frame) w.Frames(1);
    // The loop gives up after 1200 frames, so a gate that does not open fails here instead of
    // hanging the test.
    ASSERT_TRUE(w.GateOpen());
    // Counted from the opening: 9.9 s is before the ten-second mark and 10.1 s after it.
    w.Seconds(9.9);
    EXPECT_FALSE(w.exitArrow->ActiveSelf());
    w.Seconds(0.2);
    EXPECT_TRUE(w.exitArrow->ActiveSelf());
}

TEST_F(MissionFlow, TheExitArrowNeverShowsOnceTheGateIsEntered) {
    w.AddGeneral();
    StartMission(0);
    ClearStage();
    LeaveThroughGate();
    // Outlasts the longer, ten-second delay, so an arrow still due from the stage just left would
    // have shown by now.
    w.Seconds(12);
    EXPECT_FALSE(w.exitArrow->ActiveSelf());
}

TEST_F(MissionFlow, TheGeneralRunningOffWhileSoldiersFightOpensTheGateForHalfASecond) {
    StartMission(0);
    // The gate opens at once and a close is due half a second later; the checks at 0.45 s and 0.55
    // s lie on either side of it.
    w.levels->OnArmyGenEscape();
    EXPECT_TRUE(w.GateOpen());
    w.Seconds(0.45);
    EXPECT_TRUE(w.GateOpen());
    w.Seconds(0.1);
    EXPECT_TRUE(w.GateClosed());
    // This short opening must not start the arrow's delay either, so the wait goes past ten
    // seconds.
    w.Seconds(12);
    EXPECT_FALSE(w.exitArrow->ActiveSelf());
}

TEST_F(MissionFlow, TheLastEnemyDyingWithinTheHalfSecondKeepsTheGateOpen) {
    w.AddGeneral();
    StartMission(0);
    w.enemies->armyGenInstance->GetGameObject()->SetActive(false);  // he has run off and hidden
    w.levels->OnArmyGenEscape();
    w.Seconds(0.2);
    w.levels->OnLevelEnemiesDead();  // finds him hidden: the gate opens again at once
    // Reaches 1.2 s after the escape. The close due at 0.5 s must have been dropped when the last
    // enemy died, or the gate would be shut here.
    w.Seconds(1);
    EXPECT_TRUE(w.GateOpen());
}

TEST_F(MissionFlow, ADeathWithoutAContinueEndsTheMissionWithNoStageEvent) {
    // One coin short of the 50 a continue needs, so no offer is made and the death ends the
    // mission at once.
    w.scene.Engine().Prefs().SetInt("CoinString", 49);
    StartMission(0);
    w.HandOverControl();
    w.KillPlayer();
    EXPECT_FALSE(w.game->GameLive());
    EXPECT_TRUE(w.Player()->IsDead());
    EXPECT_FALSE(w.saveMeRoot->ActiveSelf());
    w.Frames(30);
    // A lost mission also counts as ended, although the stage index stays 0: IsLevelEnd does not
    // depend on index 5 alone.
    EXPECT_TRUE(w.levels->IsLevelEnd());
    EXPECT_EQ(w.levels->LevelSubIndex, 0);
    EXPECT_TRUE(w.analytics->SentEvents().empty());
    w.KillPlayer();  // a second death report does nothing
    EXPECT_FALSE(w.game->GameLive());
}

TEST_F(MissionFlow, ADeathWithFiftyCoinsOffersAContinueThatRevivesInPlace) {
    w.scene.Engine().Prefs().SetInt("CoinString", 50);
    w.AddGeneral();
    StartMission(0);
    w.HandOverControl();
    // Turned off by hand so that the check after ResetGame can tell that the revival turns it on
    // again.
    w.enemies->firing = false;
    w.KillPlayer();
    w.Seconds(0.85);  // the panel shows 0.8 s after the death
    EXPECT_TRUE(w.saveMeRoot->ActiveSelf());
    EXPECT_FALSE(w.game->GameLive());
    // Long enough for the level-end fade to have run, had the death started one.
    w.Frames(30);
    EXPECT_EQ(w.levels->LevelSubIndex, 0);  // no level-end fade while the offer stands
    w.game->ResetGame();
    EXPECT_TRUE(w.game->GameLive());
    EXPECT_FALSE(w.Player()->IsDead());
    EXPECT_TRUE(w.enemies->firing);
    w.game->ResetGame();  // already live: nothing
    EXPECT_TRUE(w.analytics->SentEvents().empty());
}

TEST_F(MissionFlow, QuittingDestroysThePlayerAndTheNextMissionMakesANewOne) {
    w.AddGeneral();
    // Stands in for a soldier left from the fight; quitting must empty the soldiers' parent
    // object.
    w.scene.CreateObject("Soldier", &w.soldiers->transform);
    StartMission(0);
    w.game->EndGame(false);
    // The player is gone only after a frame has run, so the checks wait for it.
    w.Frames(1);
    EXPECT_EQ(VarnPlayer::Instance(), nullptr);
    EXPECT_EQ(w.soldiers->transform.ChildCount(), 0u);
    EXPECT_FALSE(w.enemies->armyGenInstance);
    w.ui->StartMission(0);
    w.Frames(1);
    ASSERT_NE(w.Player(), nullptr);
    EXPECT_EQ(w.scene.FindObjectsOfType<VarnPlayer>(true).size(), 1u);
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST_F(MissionFlow, APendingGateCloseStillRunsAfterTheGateIsEntered) {
    StartMission(0);
    w.levels->OnArmyGenEscape();
    w.gate->OnGateEntered();  // slipped through in the half second
    EXPECT_EQ(w.levels->LevelSubIndex, 1);
    w.gate->SetExitGate(true);
    // By 0.6 s the half-second close is due, and so is the next stage's start, 25 frames or about
    // 0.42 s after the entry, which shuts the gate as well.
    w.Seconds(0.6);
    EXPECT_TRUE(w.GateClosed());
}

TEST(MissionFlowScene, AMissingManagerEndsTheStageStartWithAnErrorAndTheGameGoesOn) {
    std::vector<std::string> errors;
    Log::SetListener([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // A bare scene with two managers instead of a FlowWorld, so there is neither a player template
    // nor a ground manager. The listener is therefore the test's own.
    Scene scene;
    GameObject* managers = scene.CreateObject("Managers");
    auto* game = managers->AddComponent<GameManager>();
    auto* levels = managers->AddComponent<VarnLevelManager>();
    game->StartGame();
    scene.RunFrames(3);
    Log::SetListener({});
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "VarnLevelManager on Managers: playerPrefab is not set; the mission has no player"),
              errors.end());
    // The log text is part of what is tested: it names the routine, its component, the object and
    // the cause, so changing the wording breaks this check.
    EXPECT_NE(
        std::find(errors.begin(), errors.end(),
                  "routine StartLevelCoroutine of VarnLevelManager on Managers failed: no VarnGroundManager "
                  "in the scene"),
        errors.end());
    // The failure stays inside the routine. The mission remains live at stage 0, and the later
    // frames run as usual.
    EXPECT_EQ(levels->LevelSubIndex, 0);
    EXPECT_TRUE(game->GameLive());
}

}  // namespace

namespace {

TEST(MissionMusic, EveryStageEndPlaysTheMenuTrackFromItsBeginning) {
    FlowWorld w;
    // The clips are compared by pointer below, so the two need only be different objects; their
    // content does not matter.
    auto menu =
        std::make_shared<AudioClip>(AudioClip::FromFloats("menu", 1, std::vector<float>(44100, 0.1f)));
    auto battle =
        std::make_shared<AudioClip>(AudioClip::FromFloats("battle", 1, std::vector<float>(88200, 0.1f)));
    w.music->bgUIMusic = menu;
    w.music->bgPlayMusic = battle;
    w.Frames(1);
    AudioSource* source = w.music->MusicSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, menu);  // the menu track from scene start
    // False picks the battle track. Switching to it first means the menu track at the end has to
    // come from EndLevel.
    w.music->PlayBGMusic(false);
    EXPECT_EQ(source->clip, battle);
    EXPECT_TRUE(source->IsPlaying());
    w.ui->StartMission(0);
    w.Frames(1);
    w.levels->EndLevel(true);
    EXPECT_EQ(source->clip, menu);
    EXPECT_TRUE(source->IsPlaying());
    // No frame has run since EndLevel, so a track started from its beginning still reads exactly
    // 0.
    EXPECT_EQ(source->Time(), 0);
}

}  // namespace

namespace {

// The player walks up to the gate at 4 units a second, a fixed step at a time.
void WalkNorth(FlowWorld& w, float units) {
    // Moving through the controller makes the body meet colliders on its way, where setting the
    // position would jump past them. Each step is 0.08 units in 0.02 s; 3 units take 38 steps and
    // 5 units take 63.
    auto* controller = w.Player()->GetComponent<CharacterController>();
    for (float done = 0; done < units; done += 0.08f) {
        controller->Move({0, 0, 0.08f});
        w.scene.RunFrames(1, 0.02);
    }
}

TEST(MissionGate, ThePlayerWalkingThroughTheOpenGateEndsTheStage) {
    FlowWorld w(true);
    w.AddGeneral();
    w.ui->StartMission(0);
    w.Frames(1);
    w.HandOverControl();
    w.levels->OnLevelEnemiesDead();
    w.Seconds(15);  // the general's run from his first stand to the exit
    ASSERT_TRUE(w.GateOpen());
    // Puts him three rows before the gate, and the two steps after it let physics take up the new
    // position before he walks.
    w.Player()->GetTransform()->SetPosition(w.ground->GetGroundPos(10, 73, true));
    w.scene.RunFrames(2, 0.02);
    WalkNorth(w, 3);
    EXPECT_TRUE(w.gate->GateEntered());
    EXPECT_EQ(w.levels->LevelSubIndex, 1);
    // Here the trigger reports the entry, not the test; the stage event and the new index follow
    // from the walk alone.
    EXPECT_EQ(w.analytics->SentEvents(), (std::vector<std::string>{"Lvl0_0"}));
}

TEST(MissionGate, TheClosedGateStopsThePlayer) {
    FlowWorld w(true);
    w.ui->StartMission(0);
    w.Frames(1);
    w.HandOverControl();
    ASSERT_TRUE(w.GateClosed());
    w.Player()->GetTransform()->SetPosition(w.ground->GetGroundPos(10, 73, true));
    w.scene.RunFrames(2, 0.02);
    // Five units would carry him well beyond the gate three rows ahead, so ending short of its z
    // means the barrier held him.
    WalkNorth(w, 5);
    EXPECT_LT(w.Player()->GetTransform()->Position().z, w.gate->GetTransform()->Position().z);
    // The trigger is disabled while the gate is closed, so touching the barrier does not count as
    // entering.
    EXPECT_FALSE(w.gate->GateEntered());
    EXPECT_EQ(w.levels->LevelSubIndex, 0);
}

}  // namespace
