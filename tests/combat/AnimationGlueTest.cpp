/*
 * Runs the components that tie a character's life to what is seen and heard: death animations,
 * shots raised by firing clips, the landing of a body, the ease back to the rest pose, the ground
 * shadow and the random start of decorations. A test builds a CombatWorld, sets up its objects
 * there, triggers something, runs frames and reads the result from the animator, the pool or a
 * transform. The world is declared first because the helper structs hold bare pointers into its
 * scenes. Many tolerances below are one frame's step at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <set>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CombatWorld.h"
#include "audio/BattleSound.h"
#include "combat/HumanShadow.h"
#include "combat/RandomAnimatorStart.h"
#include "combat/VarnBaseAnimator.h"

using namespace varn;
using namespace varn::test;

namespace {

// A character root with health and a model that carries the glue.
struct Character {
    GameObject* root = nullptr;
    Destructable* health = nullptr;
    VarnBaseAnimator* glue = nullptr;
    Animator* animator = nullptr;

    // Builds a template and keeps pointers into its copy, so the tests act on the object living in
    // the scene. With 10 hit points a TakeDamage(10) kills exactly, and the two event times both
    // lie inside the 0.3 s firing clip.
    Character(CombatWorld& w, int numDeathAni) {
        GameObject* tpl = w.templates.CreateObject("Character");
        tpl->AddComponent<Destructable>()->hitPoints = 10;
        GameObject* model = w.templates.CreateObject("Model", &tpl->transform);
        model->AddComponent<Animator>()->controller = EnemyController({0.05f, 0.2f});
        model->AddComponent<VarnBaseAnimator>()->numDeathAni = numDeathAni;
        root = w.scene.Instantiate(*tpl, {0, 0, 10}, {});
        health = root->GetComponent<Destructable>();
        glue = root->GetComponentInChildren<VarnBaseAnimator>();
        animator = root->GetComponentInChildren<Animator>();
    }
};

TEST(VarnBaseAnimator, ADeathPicksEachOfItsDeathAnimationsAndNoOther) {
    CombatWorld w;
    std::set<int> seen;
    // If the draw is even, the odds that 60 deaths miss one of three numbers are about 8 in 100
    // billion. The set also catches a 0 or a 4, since the numbers must run from 1 to numDeathAni.
    for (int i = 0; i < 60; ++i) {
        Character c(w, 3);
        c.health->TakeDamage(10);
        EXPECT_TRUE(c.animator->GetBool("die"));
        seen.insert(c.animator->GetInteger("dieNum"));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST(VarnBaseAnimator, EachFiringFrameRaisesOneShot) {
    CombatWorld w;
    Character c(w, 1);
    int shots = 0;
    c.glue->SpawnBulletNow.Add(nullptr, [&shots] { ++shots; });
    // The clip raises its events at 0.05 s and 0.2 s and hands back to Idle after 0.3 s, so the
    // first half second holds both shots. The second half second shows that the trigger does not
    // fire the clip again.
    c.animator->SetTrigger("fire");
    w.Seconds(0.5);
    EXPECT_EQ(shots, 2) << "the firing clip has two SpawnBullet events";
    w.Seconds(0.5);
    EXPECT_EQ(shots, 2) << "and the idle clip none";
}

TEST(VarnBaseAnimator, TheBodyLandingSoundsItsDeathAndRaisesDust) {
    CombatWorld w;
    GameObject* tpl = w.templates.CreateObject("Soldier");
    tpl->AddComponent<Destructable>();
    tpl->AddComponent<AudioSource>();
    // The voice sits on the root while the glue sits on the model below it, so OnGroundHit has to
    // reach the sound through the parent.
    auto* voice = tpl->AddComponent<BattleSound>();
    voice->DieSounds = {
        std::make_shared<const AudioClip>(AudioClip::FromFloats("die", 1, std::vector<float>(441)))};
    GameObject* model = w.templates.CreateObject("Model", &tpl->transform);
    auto* glue = model->AddComponent<VarnBaseAnimator>();
    GameObject* feet = w.templates.CreateObject("Feet", &model->transform);
    // Half a unit behind the model: a soldier placed at z 10 must raise dust at z 9.5. Dust at
    // -0.5 would mean that the copy still pointed at the template's feet.
    feet->transform.SetLocalPosition({0, 0, -0.5f});
    glue->dustPuffLoc = Ref<Transform>(&feet->transform);
    GameObject* soldier = w.scene.Instantiate(*tpl, {2, 0, 10}, {});
    soldier->GetComponentInChildren<VarnBaseAnimator>()->OnGroundHit();
    const AudioSource* source = soldier->GetComponent<AudioSource>();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip->name, "die");
    // Fatal on purpose, because the next line indexes the list of copies.
    ASSERT_EQ(w.ActiveCopies("dustPuff"), 1);
    EXPECT_EQ(w.CopiesOf("dustPuff")[0]->transform.Position(), Vector3(2, 0, 9.5f));
}

TEST(VarnBaseAnimator, TheModelEasesBackToItsRestPoseInAboutFourTenthsOfASecond) {
    CombatWorld w;
    Character c(w, 1);
    Transform& model = *c.glue->GetTransform();
    model.SetLocalPosition({0, 0, 1});
    model.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    c.glue->ResetRoot();
    // Covering the whole way in 0.4 s means 2.5 times the starting offset per second. From z 1,
    // 0.2 s leaves 0.5. By 0.45 s the move is over, give or take one frame: 1/60 * 2.5, about
    // 0.042 units, and for the 30 degree turn 1.25 degrees.
    w.Seconds(0.2);
    EXPECT_NEAR(model.LocalPosition().z, 0.5f, 0.05f);
    w.Seconds(0.25);
    EXPECT_NEAR(model.LocalPosition().z, 0, 1.0f / 60 * 2.5f + 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(model.LocalRotation(), Quaternion::Identity()), 0,
                30.0f / 60 * 2.5f + 1e-3f);
}

TEST(VarnBaseAnimator, AnglesTravelBackAsPlainNumbers) {
    CombatWorld w;
    Character c(w, 1);
    Transform& model = *c.glue->GetTransform();
    // The short way from 350 to 0 passes through 355, but the component counts the plain number
    // down, so halfway the model faces 175. Blending the rotations as quaternions would break
    // this.
    model.SetLocalRotation(Quaternion::Euler(0, 350, 0));
    c.glue->ResetRoot();
    w.Seconds(0.2);  // halfway: 175 degrees, the long way round
    EXPECT_NEAR(model.LocalEulerAngles().y, 175, 6);
}

struct Shadowed {
    GameObject* body = nullptr;
    Destructable* health = nullptr;
    GameObject* shadow = nullptr;
    // The shadow is no child of the body, so it moves just through followPoint. One frame runs at
    // the end so that HumanShadow has taken its first step, with the starting scale in place,
    // before a test changes anything.
    Shadowed(CombatWorld& w) {
        body = w.scene.CreateObject("Body");
        health = body->AddComponent<Destructable>();
        shadow = w.scene.CreateObject("Shadow");
        shadow->transform.SetPosition({0, 0.01f, 0});
        shadow->transform.SetLocalScale({1, 2, 1});
        auto* s = shadow->AddComponent<HumanShadow>();
        s->followPoint = Ref<Transform>(&body->transform);
        s->dest = Ref<Destructable>(health);
        w.Frames(1);
    }
};

TEST(HumanShadow, ItFollowsAlongTheGroundAndKeepsItsOwnHeight) {
    CombatWorld w;
    Shadowed s(w);
    s.body->transform.SetPosition({3, 1.5f, 7});  // up a slope
    w.Frames(1);
    EXPECT_EQ(s.shadow->transform.Position(), Vector3(3, 0.01f, 7));
}

TEST(HumanShadow, ADeathStretchesItToJustBelowHalfAgainItsLength) {
    CombatWorld w;
    Shadowed s(w);
    // hitPoints is left at its default here, so the damage is made large enough to kill whatever
    // that is.
    s.health->TakeDamage(1000);
    w.Seconds(1);
    const Vector3 scale = s.shadow->transform.LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1);
    EXPECT_FLOAT_EQ(scale.z, 1);
    // The length starts at 2 and heads for 3 without reaching it. It may stop short by at most one
    // frame's growth at 2 units a second, about 0.033, so it must end between roughly 2.967 and 3.
    EXPECT_LT(scale.y, 3);
    EXPECT_GT(scale.y, 3 - 2.0f / 60 - 1e-4f);
}

// As in the shipped characters: the shadow hangs under the turned and scaled character, who stands
// in a stage container. A shadow left alone while nothing moves must still land, bit for bit, where
// placing it afresh every frame puts it, whatever moves next.
TEST(HumanShadow, ASettledShadowLandsWhereAFreshPlacingDoes) {
    struct Rig {
        Transform* stage;
        Transform* character;
        Transform* shadow;
    };
    CombatWorld w;
    // Makes two equal rigs, one moved by HumanShadow and one placed by hand, so any difference
    // comes from the component. The turn of 33 degrees and the 1.4 scale give the conversion from
    // world to local space real rounding to do.
    const auto build = [&](const char* name) {
        GameObject* stage = w.scene.CreateObject(std::string(name) + "Stage");
        GameObject* character = w.scene.CreateObject("Character", &stage->transform);
        character->transform.SetLocalPosition({1, 0, 4});
        character->transform.SetLocalRotation(Quaternion::Euler(0, 33, 0));
        GameObject* shadow = w.scene.CreateObject("Shadow", &character->transform);
        shadow->transform.SetLocalPosition({0, 0.01f, 0});
        shadow->transform.SetLocalRotation(Quaternion::Euler(90, 0, 0));
        shadow->transform.SetLocalScale({1.4f, 1.4f, 1.4f});
        return Rig{&stage->transform, &character->transform, &shadow->transform};
    };
    const Rig game = build("Game");
    const Rig fresh = build("Fresh");
    auto* s = game.shadow->gameObject->AddComponent<HumanShadow>();
    s->followPoint = Ref<Transform>(game.character);

    // The steps build on one another and run for four frames each. Walking adds its offset in each
    // frame, while the stage move sets the same position again and so changes something just the
    // first time. The standing steps between them give the shadow time to settle before the next
    // change.
    const std::vector<std::pair<std::string, std::function<void(const Rig&)>>> steps = {
        {"standing", [](const Rig&) {}},
        {"walking",
         [](const Rig& r) {
             r.character->Translate({0.13f, 0, 0.27f});
         }},
        {"standing again", [](const Rig&) {}},
        {"turning",
         [](const Rig& r) {
             r.character->Rotate({0, 7, 0});
         }},
        {"standing once more", [](const Rig&) {}},
        {"the stage moved",
         [](const Rig& r) {
             r.stage->SetLocalPosition({0, 0, -2.5f});
         }},
        {"standing on it", [](const Rig&) {}},
        {"the shadow lifted",
         [](const Rig& r) {
             r.shadow->SetLocalPosition({0.2f, 0.3f, 0});
         }},
        {"standing at last", [](const Rig&) {}},
    };
    for (const auto& [what, step] : steps) {
        for (int frame = 0; frame < 4; ++frame) {
            step(game);
            step(fresh);
            w.Frames(1);
            const Vector3 at = fresh.character->Position();
            // The reference rule: x and z from the character, height from the shadow itself.
            // Reading the height back each frame matters, since writing a position can itself
            // round it.
            fresh.shadow->SetPosition({at.x, fresh.shadow->Position().y, at.z});
            const Vector3 got = game.shadow->LocalPosition();
            const Vector3 want = fresh.shadow->LocalPosition();
            // Bytes are compared, so even 0 against -0 or a last-digit drift counts as a
            // difference. Local positions are used because the conversion under the turned parent
            // is where such drift would appear.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << what << ", frame " << frame;
        }
    }
}

TEST(RandomAnimatorStart, DecorationsStartAtEitherEndOfTheirLoop) {
    CombatWorld w;
    std::set<float> starts;
    const nlohmann::json doc = nlohmann::json::parse(
        R"({"layers": [{"name": "Base", "states": [{"name": "Other"}, {"name": "DefaultState", "loop": true}]}]})");
    // DefaultState is listed after Other, so finding it playing is not merely a matter of it
    // coming first.
    const auto controller = AnimatorController::FromJson(doc, "decoration");
    for (int i = 0; i < 20; ++i) {
        GameObject* o = w.scene.CreateObject("Flag");
        o->AddComponent<Animator>()->controller = controller;
        o->AddComponent<RandomAnimatorStart>();
        // A frame of zero length lets the component start without moving the clip on, so the times
        // can be compared exactly with 0 and 1. With an even choice, 20 flags all landing on one
        // end has odds of about 2 in a million.
        w.scene.RunFrames(1, 0);
        const AnimatorStateInfo info = o->GetComponent<Animator>()->GetCurrentStateInfo();
        EXPECT_EQ(info.name, "DefaultState");
        starts.insert(info.normalizedTime);
    }
    EXPECT_EQ(starts, (std::set<float>{0, 1}));
}

}  // namespace
