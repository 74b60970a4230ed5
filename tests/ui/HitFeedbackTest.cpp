/*
 * Hits a soldier through Destructable and checks what HitFlash makes of it: a tint and flinch on
 * the body, and with hurtFeedback on, also a shaken picture and a vibration. Vibrations are caught
 * by a backend that records their lengths in buzzes. The shake is read from the camera's
 * drawShake, which is separate from its position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ScreensWorld.h"
#include "combat/Destructable.h"
#include "combat/HitFlash.h"
#include "platform/core/EngineContext.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Haptics.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

class HitFeedback : public ::testing::Test {
protected:
    HitFeedback() {
        // The backend is shared by the whole program and captures this fixture, so the destructor
        // has to clear it before the fixture is gone.
        Haptics::SetBackend([this](int ms) { buzzes.push_back(ms); });
        GameObject* soldier = w.scene.CreateObject("Soldier");
        soldier->transform.SetPosition({0, 0, 20});
        health = soldier->AddComponent<Destructable>();
        health->hitPoints = 100;
        GameObject* bodyObject = w.scene.CreateObject("Body", &soldier->transform);
        // A scale other than 1 shows that the flinch multiplies the body's own scale and that the
        // same scale comes back afterwards.
        bodyObject->transform.SetLocalScale({1.4f, 1.4f, 1.4f});
        body = bodyObject->AddComponent<SpriteRenderer>();
        flash = soldier->AddComponent<HitFlash>();
        flash->body = Ref<SpriteRenderer>(body);
        w.Frames(2);
    }
    ~HitFeedback() override { Haptics::SetBackend({}); }

    // The largest shift of the picture over the next half second.
    float LargestShake() {
        float most = 0;
        for (int i = 0; i < 30; ++i) {
            w.Frames(1);
            most = std::max(most, std::abs(w.camera->drawShake.x));
        }
        return most;
    }

    ScreensWorld w;
    Destructable* health = nullptr;
    SpriteRenderer* body = nullptr;
    HitFlash* flash = nullptr;
    std::vector<int> buzzes;
};

TEST_F(HitFeedback, TheCharacterHitFlashesAndFlinchesForAMomentOnly) {
    health->TakeDamage(10);
    w.Frames(1);
    EXPECT_LT(body->color.g, 0.6f);
    EXPECT_EQ(body->color.a, 1);
    // The flinch is measured after one frame, while the flash is on. After 0.2 seconds more, both
    // colour and scale must be back.
    EXPECT_NEAR(body->GetTransform()->LocalScale().x, 1.4f * HitFlash::Flinch, 1e-4);
    w.Seconds(0.2);
    EXPECT_EQ(body->color, Color::White());
    EXPECT_NEAR(body->GetTransform()->LocalScale().x, 1.4f, 1e-4);
    EXPECT_EQ(LargestShake(), 0) << "an enemy's hit shakes nothing";
    EXPECT_TRUE(buzzes.empty());
}

TEST_F(HitFeedback, ThePlayerHurtShakesThePictureAndBuzzesButNeverMovesTheView) {
    flash->hurtFeedback = true;
    const Vector3 before = w.camera->GetTransform()->Position();
    health->TakeDamage(10);
    EXPECT_GT(LargestShake(), 2);
    EXPECT_EQ(w.camera->drawShake.x, 0) << "the shake is over";
    EXPECT_EQ(w.camera->GetTransform()->Position(), before) << "what the game sees stays still";
    // A list of exactly one entry: one hit gives one buzz of the set length.
    EXPECT_EQ(buzzes, std::vector<int>{flash->vibrateMilliseconds});
}

TEST_F(HitFeedback, TurnedOffInThePreferencesNothingShakesOrBuzzes) {
    flash->hurtFeedback = true;
    VarnCamera::SetShakeOn(w.scene.Engine().Prefs(), false);
    // The fallback passed is 1, so reading 0 proves the choice was stored.
    EXPECT_EQ(w.scene.Engine().Prefs().GetInt(VarnCamera::ShakeKey, 1), 0);
    health->TakeDamage(10);
    // Read right after the hit with no frame between, before the flash can run out.
    EXPECT_TRUE(flash->Flashing()) << "the flash still shows";
    EXPECT_EQ(LargestShake(), 0);
    EXPECT_TRUE(buzzes.empty());
}

}  // namespace
