#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestSupport.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace varn::test {
namespace {

TEST(AnimatorPoseTest, CurvesMoveTheLocalTransformLinearlyBetweenKeys) {
    Rig rig(R"({"layers": [{"name": "Base", "states": [{"name": "Recoil", "length": 0.4, "curves": [
        {"property": "position.z", "keys": [[0, 0], [0.1, -0.2], [0.4, 0]]},
        {"property": "scale", "keys": [[0, 1], [0.4, 2]]},
        {"property": "rotation.y", "keys": [[0, 0], [0.4, 90]]}]}]}]})");
    rig.object->transform.SetLocalPosition({1, 2, 3});
    rig.Frames(1);  // 0.1 s
    EXPECT_NEAR(rig.object->transform.LocalPosition().z, -0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.object->transform.LocalPosition().x, 1);  // not animated: left alone
    rig.Frames(1);                                                // 0.2 s
    EXPECT_NEAR(rig.object->transform.LocalPosition().z, -0.2f * 2 / 3, 1e-5f);
    EXPECT_NEAR(rig.object->transform.LocalScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(rig.object->transform.LocalEulerAngles().y, 45, 1e-3f);
    rig.Frames(5);  // past the end: held at the last keys
    EXPECT_NEAR(rig.object->transform.LocalPosition().z, 0, 1e-6f);
    EXPECT_NEAR(rig.object->transform.LocalScale().x, 2, 1e-6f);
}

TEST(AnimatorPoseTest, CurvesDriveDescribedFieldsAndAlpha) {
    Rig rig(R"({"layers": [{"name": "Base", "states": [{"name": "Fade", "length": 1, "curves": [
        {"property": "AnimProbe.value", "keys": [[0, 10], [1, 20]]},
        {"property": "AnimProbe.offset.y", "keys": [[0, 0], [1, 4]]},
        {"property": "AnimProbe.tint.a", "keys": [[0, 1], [1, 0]]},
        {"property": "alpha", "keys": [[0, 0], [1, 1]]}]}]}]})");
    EXPECT_FLOAT_EQ(rig.probe->value, 10);  // applied as soon as it starts
    EXPECT_FLOAT_EQ(rig.animator->Alpha(), 0);
    rig.Frames(5);
    EXPECT_NEAR(rig.probe->value, 15, 1e-4f);
    EXPECT_NEAR(rig.probe->offset.y, 2, 1e-4f);
    EXPECT_NEAR(rig.probe->tint.a, 0.5f, 1e-4f);
    EXPECT_NEAR(rig.probe->tint.r, 1, 1e-6f);
    EXPECT_NEAR(rig.animator->Alpha(), 0.5f, 1e-4f);
}

TEST(AnimatorPoseTest, ACurveOnAFieldNobodyHasWarnsOnce) {
    LogCapture log;
    Rig rig(R"({"layers": [{"name": "Base", "states": [{"name": "S", "length": 1, "loop": true, "curves": [
        {"property": "AnimProbe.missing", "keys": [[0, 1]]}]}]}]})");
    rig.Frames(20);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "curve AnimProbe.missing"));
}

// A pose that can no longer change (one moment only, or played once and past its end) is still
// applied every step: what code wrote in between is put back, and the clip's time runs on.
TEST(AnimatorPoseTest, APoseThatNoLongerChangesStillWinsOverCode) {
    Rig rig(R"({"parameters": [{"name": "go", "type": "trigger"}], "layers": [
      {"name": "Base", "defaultState": "Hold", "states": [
        {"name": "Hold", "length": 1, "loop": true, "curves": [
           {"property": "position.x", "keys": [[0, 2]]}, {"property": "rotation.z", "keys": [[0, 30]]},
           {"property": "alpha", "keys": [[0, 0.25]]}, {"property": "AnimProbe.value", "keys": [[0, 7]]}]},
        {"name": "Once", "length": 0.2, "curves": [
           {"property": "scale", "keys": [[0, 1], [0.2, 3]]}, {"property": "AnimProbe.tint.a", "keys": [[0, 1], [0.2, 0.5]]}]}],
        "transitions": [{"from": "Hold", "to": "Once", "conditions": [{"parameter": "go"}]}]}]})");
    Transform& t = rig.object->transform;
    rig.Frames(3);
    for (int round = 0; round < 3; ++round) {
        t.SetLocalPosition({9, 1, 1});
        t.SetLocalEulerAngles({0, 0, 80});
        rig.probe->value = -1;
        rig.Frames(1);
        EXPECT_FLOAT_EQ(t.LocalPosition().x, 2);
        EXPECT_FLOAT_EQ(t.LocalPosition().y, 1);  // not animated: left alone
        EXPECT_NEAR(t.LocalEulerAngles().z, 30, 1e-3f);
        EXPECT_FLOAT_EQ(rig.probe->value, 7);
        EXPECT_FLOAT_EQ(rig.animator->Alpha(), 0.25f);
    }
    EXPECT_NEAR(rig.Normalized(), 0.6f, 1e-5f);

    rig.animator->SetTrigger("go");  // a parameter written: it moves on at once
    rig.Frames(4);
    EXPECT_EQ(rig.State(), "Once");
    EXPECT_FLOAT_EQ(rig.animator->Alpha(), 1);  // no alpha curve now
    for (int round = 0; round < 2; ++round) {
        t.SetLocalScale({5, 5, 5});
        rig.probe->tint.a = 0.9f;
        rig.Frames(1);
        EXPECT_FLOAT_EQ(t.LocalScale().x, 3);
        EXPECT_FLOAT_EQ(rig.probe->tint.a, 0.5f);
    }
    EXPECT_NEAR(rig.Normalized(), 3.0f, 1e-5f);  // past its end, still counting
}

// A looping state with frames and an event, in small steps, with a parameter written now and then:
// each step shows the frame for its clip time and the event comes once a cycle.
TEST(AnimatorPoseTest, FramesOfALoopFollowEverySmallStep) {
    Rig rig(R"({"parameters": [{"name": "unused", "type": "float"}], "layers": [{"name": "Base", "states": [
        {"name": "Run", "length": 0.4, "loop": true, "frameRate": 10,
         "frames": ["Chars/Run0", "Chars/Run1", "Chars/Run2", "Chars/Run3"],
         "events": [{"time": 0.3, "function": "Step"}]}]}]})");
    const double dt = 1.0 / 30;
    double clip = 0;
    for (int i = 0; i < 60; ++i) {
        if (i % 17 == 5) rig.animator->SetFloat("unused", static_cast<float>(i));
        rig.scene.RunFrames(1, dt);
        clip += dt;
        const int shown = static_cast<int>(std::fmod(clip + 1e-9, 0.4) / 0.1);
        EXPECT_EQ(rig.animator->CurrentSprite(), "Chars/Run" + std::to_string(shown)) << "step " << i;
    }
    EXPECT_EQ(rig.probe->Count("Step"), 5);  // at 0.3, 0.7, 1.1, 1.5, 1.9
}

TEST(AnimatorPoseTest, SpriteFramesFollowClipTimeAndTheHighestLayerShows) {
    Rig rig(R"({"layers": [
      {"name": "Body", "states": [{"name": "Run", "length": 0.4, "loop": true, "frameRate": 10,
                                   "frames": ["Chars/Run0", "Chars/Run1", "Chars/Run2", "Chars/Run3"]}]},
      {"name": "Flash", "defaultState": "Off", "states": [
         {"name": "Off"},
         {"name": "On", "length": 0.2, "frames": [{"time": 0, "sprite": "Fx/Flash0"}, {"time": 0.1, "sprite": "Fx/Flash1"}]}]}]})");
    EXPECT_EQ(rig.animator->CurrentSprite(), "Chars/Run0");
    rig.scene.RunFrames(1, 0.15);
    EXPECT_EQ(rig.animator->CurrentSprite(), "Chars/Run1");
    rig.scene.RunFrames(2, 0.15);  // 0.45: the loop wrapped
    EXPECT_EQ(rig.animator->CurrentSprite(), "Chars/Run0");
    rig.animator->Play("On");
    EXPECT_EQ(rig.animator->CurrentSprite(), "Fx/Flash0");
    rig.scene.RunFrames(1, 0.15);
    EXPECT_EQ(rig.animator->CurrentSprite(), "Fx/Flash1");
    for (int i = 0; i < 4; ++i) {  // On has ended and holds its last frame over the running body
        rig.scene.RunFrames(1, 0.15);
        EXPECT_EQ(rig.animator->CurrentSprite(), "Fx/Flash1");
    }
}

}  // namespace
}  // namespace varn::test

namespace varn::test {
namespace {

TEST(AnimatorPoseTest, FramesAndAlphaReachTheSpriteRendererOfTheObject) {
    Rig rig(R"({"layers": [{"name": "Base", "states": [{"name": "Run", "length": 0.4, "loop": true,
        "frameRate": 10, "frames": ["Player/Run1", "Player/Run2", "Player/Run3", "Player/Run4"],
        "curves": [{"property": "alpha", "keys": [[0, 1], [0.4, 0.2]]}]}]}]})");
    SpriteRenderer* sprite = rig.object->AddComponent<SpriteRenderer>();
    rig.animator->SetEnabled(false);  // bound again when enabled: the renderer came after it
    rig.animator->SetEnabled(true);
    ASSERT_TRUE(sprite->sprite);
    EXPECT_EQ(sprite->sprite, test::TestEngine().Resources().Load<Sprite>("Player/Run1"));
    EXPECT_FALSE(sprite->sprite->IsPlaceholder());
    rig.scene.RunFrames(1, 0.25);
    EXPECT_EQ(sprite->sprite,
              test::TestEngine().Resources().Load<Sprite>("Player/Run3"));  // loaded once, shared
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-5f);
}

// Frames shown while the object has no renderer land nowhere; a renderer added later gets the
// next change, and a frame shown again is the same loaded sprite.
TEST(AnimatorPoseTest, ARendererAddedWhilePlayingGetsTheNextFrame) {
    Rig rig(R"({"layers": [{"name": "Base", "states": [{"name": "Run", "length": 0.4, "loop": true,
        "frameRate": 10, "frames": ["Player/Run1", "Player/Run2", "Player/Run3", "Player/Run4"]}]}]})");
    rig.scene.RunFrames(1, 0.05);
    SpriteRenderer* sprite = rig.object->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(sprite->sprite);
    rig.scene.RunFrames(1, 0.1);
    EXPECT_EQ(sprite->sprite, test::TestEngine().Resources().Load<Sprite>("Player/Run2"));
    rig.scene.RunFrames(1, 0.3);
    EXPECT_EQ(sprite->sprite, test::TestEngine().Resources().Load<Sprite>("Player/Run1"));
}

}  // namespace
}  // namespace varn::test
