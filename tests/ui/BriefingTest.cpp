/*
 * Plays stage starts and restarts frame by frame in a ScreensWorld and checks the route map, the
 * backdrop's fade and the moment the player gets control. RunBriefing serves the first two tests
 * by gathering fill, pin and point colours over a whole briefing. The timing tests step frames
 * themselves and note when an event is first seen, so their tolerances are a few frames of a
 * sixtieth of a second. Each test runs one frame of the world before it starts a stage.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreensWorld.h"
#include "platform/render/Sprite.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

// The picture asked for: its file, or the resource path of a stand-in (the test's resources are
// the flow's fixture, which has no maps).
bool LoadedFrom(const std::string& path, const std::string& resource) {
    // A substring match, so a folder in front of the resource path or an extension after it does
    // not matter.
    return path.find(resource) != std::string::npos;
}

// Runs a stage's briefing frame by frame, recording the route's fill while the map shows.
struct BriefingRun {
    // The -1 values mean nothing was seen. If the map never shows they stay, and the tests' checks
    // on fill and pin fail.
    float firstFill = -1;
    float lastFill = -1;
    int pinShown = -1;
    std::vector<Color> pointColours;
};

BriefingRun RunBriefing(ScreensWorld& w, int stage) {
    w.levels->LevelSubIndex = stage;
    w.ui->ShowLevelStartUI();
    BriefingRun run;
    // 200 frames are about 3.3 seconds. Frames with the map hidden are skipped, so lastFill ends
    // as the value of the last frame that showed it.
    for (int frame = 0; frame < 200; ++frame) {
        w.Frames(1);
        if (!w.briefingRoot->ActiveSelf()) continue;
        if (run.firstFill < 0) run.firstFill = w.mapPath->fillAmount;
        run.lastFill = w.mapPath->fillAmount;
        // With several pins active the highest index is kept, and a later frame with an active pin
        // overwrites an earlier one.
        for (size_t i = 0; i < w.pins.size(); ++i) {
            if (w.pins[i]->ActiveSelf()) run.pinShown = static_cast<int>(i);
        }
    }
    for (const Image* p : w.points) run.pointColours.push_back(p->color);
    return run;
}

TEST(Briefing, TheFirstStageFillsTheRouteToItsPointAndDropsPinZero) {
    ScreensWorld w;
    w.Frames(1);
    const BriefingRun run = RunBriefing(w, 0);
    EXPECT_FLOAT_EQ(run.firstFill, 0);
    EXPECT_LT(run.lastFill, 0.2f);
    // 0.16 / 60 is one frame's fill, about 0.0027. The last value seen must therefore lie between
    // about 0.1972 and 0.2: at most one step short of the first point.
    EXPECT_GT(run.lastFill, 0.2f - 0.16f / 60 - 1e-4f);
    EXPECT_EQ(run.pinShown, 0);
    for (const Color& c : run.pointColours) EXPECT_EQ(c, Color::White());
}

TEST(Briefing, TheLastStageTintsTheFourClearedPointsAndFillsFromPointEight) {
    ScreensWorld w;
    w.Frames(1);
    const BriefingRun run = RunBriefing(w, 4);
    EXPECT_FLOAT_EQ(run.firstFill, 0.8f);
    EXPECT_LT(run.lastFill, 1.0f);
    // The same one-frame margin as for the first stage: from about 0.9972 up to, but not reaching,
    // 1.
    EXPECT_GT(run.lastFill, 1.0f - 0.16f / 60 - 1e-4f);
    EXPECT_EQ(run.pinShown, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(run.pointColours[static_cast<size_t>(i)], w.briefing->mapVisitedColort);
    EXPECT_EQ(run.pointColours[4], Color::White());
}

TEST(Briefing, ThePlayerGetsControlAboutFourAndAHalfSecondsAfterTheBriefingShows) {
    ScreensWorld w;
    w.Frames(1);
    w.StartMission(0);
    // Cleared by hand, so that finding it set later can only mean the stage's start turned it on.
    w.ui->ControlsActive = false;
    double shownAt = -1;
    double controlAt = -1;
    double halfClearAt = -1;
    double fightAt = -1;
    double walkAt = -1;
    float alphaAtWalk = -1;
    const float startZ = w.Player()->GetTransform()->Position().z;
    // Stops at the first frame with control, or after six seconds if it never comes; controlAt
    // then stays -1 and the checks below fail.
    for (int frame = 0; frame < 60 * 6 && controlAt < 0; ++frame) {
        w.Frames(1);
        const double t = w.scene.time.time;
        if (walkAt < 0 && w.Player()->GetTransform()->Position().z > startZ + 1e-4f) {
            walkAt = t;
            alphaAtWalk = w.backdrop->color.a;
        }
        if (shownAt < 0 && w.briefingRoot->ActiveSelf()) shownAt = t;
        // The map must have shown and gone again, so a low backdrop alpha before that does not
        // count as the fade's half.
        if (shownAt >= 0 && halfClearAt < 0 && !w.briefingRoot->ActiveSelf() && w.backdrop->color.a <= 0.5f) {
            halfClearAt = t;
        }
        if (fightAt < 0 && w.enemies->firing && !w.Player()->playerPassive) fightAt = t;
        if (w.ui->ControlsActive) controlAt = t;
        // Until then the player cannot be steered and cannot be hurt.
        if (controlAt < 0) {
            EXPECT_TRUE(w.Player()->playerPassive);
            EXPECT_TRUE(w.Player()->playerHealth->ProtectionOn);
        }
    }
    ASSERT_GE(shownAt, 0);
    // The parts add up to 4.45 seconds, and the half-clear moment below to 3.2. The tolerance of
    // 0.06 is a little over three frames.
    EXPECT_NEAR(controlAt - shownAt, 1.25 + 0.7 + 2.5, 0.06);
    EXPECT_NEAR(halfClearAt - shownAt, 1.25 + 0.7 + 1.25, 0.06);
    // Exact equality works because both times are copies of the same t when both changes are seen
    // in one frame.
    EXPECT_EQ(fightAt, controlAt);
    // He walks in from the moment the backdrop first reaches half alpha.
    EXPECT_NEAR(walkAt, halfClearAt, 1.5 / 60);
    EXPECT_LE(alphaAtWalk, 0.5f);
    EXPECT_FALSE(w.backdrop->raycastTarget);
    EXPECT_GT(w.backdrop->color.a, 0);  // the last small alpha stays
    EXPECT_LT(w.backdrop->color.a, 0.01f);
    EXPECT_TRUE(w.followCamera->Following() || w.camera->orthoSize > w.followCamera->TargetOrthoSize());
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST(Briefing, AMissionsFirstStageLoadsItsPicturesAndLaterStagesLoadNothing) {
    ScreensWorld w;
    w.Frames(1);
    w.levels->LevelIndex = 1;
    w.levels->LevelSubIndex = 0;
    w.ui->ShowLevelStartUI();
    w.Frames(3);
    ASSERT_TRUE(w.mapImage->sprite);
    EXPECT_TRUE(LoadedFrom(w.mapImage->sprite->path, "UI/Maps/Lvl1/Map")) << w.mapImage->sprite->path;
    for (const Image* p : w.points) {
        ASSERT_TRUE(p->sprite);
        EXPECT_TRUE(LoadedFrom(p->sprite->path, "UI/Maps/Lvl1/GateUI")) << p->sprite->path;
    }
    // Outlasts the first briefing, which takes about four and a half seconds.
    w.Seconds(5);
    // Emptied so that a reload would show: if the third stage loaded its map, the sprite would be
    // set again.
    w.mapImage->sprite = nullptr;
    w.levels->LevelSubIndex = 2;
    w.ui->ShowLevelStartUI();
    w.Frames(3);
    EXPECT_FALSE(w.mapImage->sprite);
}

TEST(Briefing, TheRestartFadeStartsAtHalfAndClearsInAboutOneAndAQuarterSeconds) {
    ScreensWorld w;
    w.Frames(1);
    w.StartMission(0);
    w.SitThroughBriefing();
    // Made passive before the restart, so the loop can take the first frame in which he is not as
    // the end of the fade.
    w.Player()->SetPlayerPassive(true);
    w.ui->LevelRestart();
    EXPECT_FLOAT_EQ(w.backdrop->color.a, 0.5f);
    double clearAt = -1;
    for (int frame = 0; frame < 120 && clearAt < 0; ++frame) {
        w.Frames(1);
        EXPECT_FALSE(w.briefingRoot->ActiveSelf());
        if (!w.Player()->playerPassive) clearAt = frame + 1;
    }
    // 1.25 seconds are 75 frames, and the tolerance lets 74 to 76 pass.
    EXPECT_NEAR(clearAt / 60.0, 1.25, 0.03);
    EXPECT_FALSE(w.Player()->playerHealth->ProtectionOn);
}

TEST(Briefing, PausingFreezesTheFadeAndResumingGoesOnFromWhereItStood) {
    ScreensWorld w;
    w.Frames(1);
    w.StartMission(0);
    // The fade runs from about 1.95 to 4.45 seconds after the briefing shows and passes half at
    // about 3.2, so here alpha is between half and full.
    w.Seconds(2.0 + 0.5);  // into the first fade
    const float alpha = w.backdrop->color.a;
    ASSERT_GT(alpha, 0.5f);
    ASSERT_LT(alpha, 1.0f);
    w.pause->SetPausePanel(true);
    // Five seconds, longer than what is left of the fade, so a fade that ran on while paused would
    // be over by now.
    w.Frames(300);
    EXPECT_FLOAT_EQ(w.backdrop->color.a, alpha);
    EXPECT_TRUE(w.Player()->playerPassive);
    w.pause->SetPausePanel(false);
    w.Frames(1);
    EXPECT_LT(w.backdrop->color.a, alpha);
    // The upper limit on the drop shows that the fade takes one ordinary step and does not catch
    // up on the paused time.
    EXPECT_GT(w.backdrop->color.a, alpha - 0.02f);
}

}  // namespace
