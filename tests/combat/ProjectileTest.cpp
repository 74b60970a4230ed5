/*
 * Follows bullets, explosions and mines from their spawn to the damage they leave. Shots and
 * blasts come out of the world's pool, frames are run, and the tests look at whether a copy is
 * still active, where its blast appeared and what the Destructables nearby have taken. Since the
 * pool hands the same copy out again, some tests check what a second spawn resets, what it keeps,
 * and that delayed steps of the first do not reach into it. The last one listens to the trace to
 * learn whom a hit is blamed on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CombatWorld.h"
#include "combat/Mine.h"
#include "platform/core/Trace.h"

using namespace varn;
using namespace varn::test;

namespace {

// The layer decides which colliders the shot meets, so it is set right after the spawn, before a
// frame can run. The bullet returned is the pool's copy and may be handed out again once it is
// inactive.
Bullet* Fire(CombatWorld& w, const std::string& tag, Vector3 from, Vector3 dir, int layer) {
    GameObject* b = w.pool->SpawnFromPool(tag, from, Quaternion::LookRotation(dir));
    b->SetLayer(layer);
    return b->GetComponent<Bullet>();
}

TEST(Bullet, WithoutExplosionOnEndItVanishesAtItsDistanceLeavingNothing) {
    CombatWorld w;
    Bullet* b = Fire(w, "playerShot", {0, 0.5f, 2}, {0, 0, 1}, 13);
    b->DisToTravel = 6;
    // Still flying at 0.25 s and gone by 0.45 s: with 6 units to travel, that holds for speeds
    // between about 13.3 and 24 units a second.
    w.Seconds(0.25);
    EXPECT_TRUE(b->GetGameObject()->ActiveSelf());
    w.Seconds(0.2);
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    EXPECT_EQ(w.Copies("playerBlast"), 0);
}

TEST(Bullet, WithExplosionOnEndItBurstsAtTheFirstStepPastItsBurstDistance) {
    CombatWorld w;
    Bullet* b = Fire(w, "enemyShot", {0, 0.5f, 2}, {0, 0, 1}, 14);
    ASSERT_FLOAT_EQ(b->ExplosionDis, 5);
    double burstAt = -1;
    // The bound of 120 frames, two seconds, ends the loop if the shot does not burst; burstAt then
    // stays at -1 and the checks below fail instead of the test hanging.
    for (int i = 0; i < 120 && burstAt < 0; ++i) {
        w.Frames(1);
        if (!b->GetGameObject()->ActiveSelf()) burstAt = w.scene.time.time;
    }
    ASSERT_EQ(w.ActiveCopies("enemyBlast"), 1);
    // 5 units at 20 a second, seen by the first physics step after the move that reaches them.
    EXPECT_GE(burstAt, 0.25 - 1e-6);
    // Two frames of grace end at about 0.283 s. In distance that is 2 * 20 / 60 = 0.67 units,
    // hence the upper limit of 5.67 below.
    EXPECT_LE(burstAt, 0.25 + 2.0 / 60 + 1e-6);
    const GameObject* blast = w.CopiesOf("enemyBlast")[0];
    EXPECT_GE(Vector3::Distance(blast->transform.Position(), {0, 0.5f, 2}), 5.0f);
    EXPECT_LT(Vector3::Distance(blast->transform.Position(), {0, 0.5f, 2}), 5.0f + 2 * 20.0f / 60);
    EXPECT_GE(blast->transform.LocalScale().x, 0.61f);
    EXPECT_LE(blast->transform.LocalScale().x, 0.99f);
}

TEST(Bullet, AnEnemyShotAtAPointEightUnitsAwayBurstsThere) {
    // A new world for each seed, so the limits are tried against more than one run of random
    // numbers.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        CombatWorld w(seed);
        GameObject* gunObject = w.scene.Instantiate(*w.GunTemplate("Gun11", "enemyShot"), {0, 0, 0}, {});
        Gun* gun = gunObject->GetComponent<Gun>();
        const Vector3 muzzle = gun->firingLoc->Position();
        gun->ShootTowardsLoc(muzzle + Vector3(0, 0, 8), true);
        w.Seconds(3.5);
        ASSERT_EQ(w.Copies("enemyBlast"), 1) << "seed " << seed;
        const float d = Vector3::Distance(w.CopiesOf("enemyBlast")[0]->transform.Position(), muzzle);
        EXPECT_GE(d, 7.3f);
        // The burst may fall 0.7 units to either side of the 8 aimed at. The upper limit adds one
        // frame of flight at 20 * 0.45 = 9 units a second, 0.15 units.
        EXPECT_LE(d, 8.7f + 20 * 0.45f / 60);
    }
}

TEST(Bullet, TouchingAnyColliderItsLayerMeetsBurstsAtOnce) {
    CombatWorld w;
    GameObject* wall = w.scene.CreateObject("Wall");
    wall->SetLayer(10);  // cover
    wall->transform.SetPosition({0, 0, 6});
    wall->AddComponent<BoxCollider>()->SetSize({4, 1, 0.5f});
    Bullet* b = Fire(w, "playerShot", {0, 0.5f, 2}, {0, 0, 1}, 13);
    w.Seconds(0.4);
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    ASSERT_EQ(w.Copies("playerBlast"), 1);
    // The wall is centred at 6 and half a unit thick, so its near face is at 5.75.
    EXPECT_NEAR(w.CopiesOf("playerBlast")[0]->transform.Position().z, 5.75f, 0.4f);
}

TEST(Bullet, ASecondSpawnStartsAfreshButKeepsTheLastBurstDistance) {
    CombatWorld w;
    Bullet* b = Fire(w, "enemyShot", {0, 0.5f, 2}, {0, 0, 1}, 14);
    // The first life leaves a changed size, speed and burst distance behind, so the checks after
    // the second spawn can tell what was reset.
    b->GetTransform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    b->SetSpeedFactor(0.45f);
    // The trail lasts longer as the shot slows, 0.2 / 0.45 = 0.444 s, which keeps its length the
    // same: speed times time does not change.
    EXPECT_NEAR(b->trail->time, 0.2f / 0.45f, 1e-5f);
    b->ExplosionDis = 7;
    // Switching the copy off frees it, and the next spawn of the tag gets this same object.
    b->GetGameObject()->SetActive(false);
    Bullet* again = Fire(w, "enemyShot", {3, 0.5f, 2}, {0, 0, 1}, 14);
    ASSERT_EQ(again, b);
    EXPECT_EQ(again->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_FLOAT_EQ(again->SpeedFactor(), 1);
    EXPECT_FLOAT_EQ(again->trail->time, 0.2f);
    // The burst distance outlives the spawn, so a shooter that needs another one has to set it
    // again.
    EXPECT_FLOAT_EQ(again->ExplosionDis, 7);
    EXPECT_EQ(again->StartPos(), Vector3(3, 0.5f, 2));
}

// A character standing on the field: a player (with its controller) or an enemy.
Destructable* Stand(CombatWorld& w, bool player, Vector3 at) {
    GameObject* o = w.scene.CreateObject(player ? "Player" : "Enemy");
    o->transform.SetPosition(at);
    if (player) {
        o->SetLayer(8);
        o->AddComponent<CharacterController>()->SetRadius(0.4f);
        auto* d = o->AddComponent<Destructable>();
        VarnPlayer* p = o->AddComponent<VarnPlayer>();
        w.Frames(1);  // the player places himself at the stage start, protected
        // That frame moved him, so he is put back where the caller asked. Passivity is lifted too,
        // because a passive player takes no damage.
        o->transform.SetPosition(at);
        p->SetPlayerPassive(false);
        return d;
    }
    o->SetLayer(9);
    o->AddComponent<SphereCollider>()->SetRadius(0.4f);
    return o->AddComponent<Destructable>();
}

TEST(Explosion, ItHurtsThePlayerOnceAndFromThenOnNobody) {
    CombatWorld w;
    Destructable* player = Stand(w, true, {0, 0, 10});
    w.Frames(1);
    GameObject* blast = w.pool->SpawnFromPool("bigExplosion", {0, 0, 10}, {});
    w.Frames(2);
    EXPECT_FLOAT_EQ(player->DamageTaken(), 30);
    EXPECT_FALSE(blast->GetComponent<Explosion>()->colder->Enabled());
    EXPECT_FALSE(blast->transform.GetChild(0)->gameObject->ActiveSelf())
        << "the marker goes with the trigger";
    // He stands half a unit from the blast's centre, so he goes unhurt because the trigger is off,
    // not because he is too far away.
    Destructable* late = Stand(w, false, {0.5f, 0, 10});
    w.Frames(3);
    EXPECT_FLOAT_EQ(late->DamageTaken(), 0);
}

TEST(Explosion, ItHurtsEveryEnemyThatEntersWhileLive) {
    CombatWorld w;
    std::vector<Destructable*> caught;
    // Three enemies stand within half a unit of the centre; the fourth, 4 units off, shows that
    // the blast has an edge.
    for (float x : {-0.5f, 0.0f, 0.5f}) caught.push_back(Stand(w, false, {x, 0, 12}));
    Destructable* outside = Stand(w, false, {4, 0, 12});
    w.Frames(1);
    GameObject* blast = w.pool->SpawnFromPool("playerBlast", {0, 0, 12}, {});
    w.Frames(2);
    for (Destructable* d : caught) EXPECT_FLOAT_EQ(d->DamageTaken(), 5);
    EXPECT_FLOAT_EQ(outside->DamageTaken(), 0);
    // Unlike the blast that caught the player, this one stays live after hurting enemies, and its
    // marker stays with it.
    EXPECT_TRUE(blast->GetComponent<Explosion>()->Live());
    EXPECT_TRUE(blast->transform.GetChild(0)->gameObject->ActiveSelf());
}

TEST(Explosion, ItGoesHarmlessThenFreesItselfAtItsOwnTimes) {
    CombatWorld w;
    GameObject* blast = w.pool->SpawnFromPool("playerBlast", {0, 0, 12}, {});
    auto* e = blast->GetComponent<Explosion>();
    // The spawn has already scheduled the steps with the template's times. They are cancelled, the
    // times replaced and onSpawned called by hand, so that just the new times count: the trigger
    // goes at 0.5 s, the copy at 1 s.
    e->CancelCalls();
    e->colliderDeativationTime = 0.5f;
    e->deactivationTime = 1;
    e->onSpawned();
    w.Seconds(0.45);
    EXPECT_TRUE(e->Live());
    w.Seconds(0.1);
    EXPECT_FALSE(e->colder->Enabled());
    EXPECT_TRUE(blast->ActiveSelf());
    w.Seconds(0.5);
    EXPECT_FALSE(blast->ActiveSelf());
}

// A copy freed early and spawned again must not be switched off by its earlier spawn's steps.
TEST(Explosion, ALaterSpawnIsNotCutShortByAnEarlierSpawnsDelayedSteps) {
    CombatWorld w;
    GameObject* blast = w.pool->SpawnFromPool("playerBlast", {0, 0, 12}, {});
    auto* e = blast->GetComponent<Explosion>();
    // The first spawn would end its trigger at 1 s and itself at 2 s; the second, made at 0.5 s,
    // at 1.5 s and 2.5 s. The checks fall at 1.25, 1.55, 2.05 and 2.55 s, between those moments,
    // so a leftover step shows up.
    e->colliderDeativationTime = 1;
    e->deactivationTime = 2;
    e->CancelCalls();
    e->onSpawned();
    w.Seconds(0.5);
    blast->SetActive(false);  // freed early (a stage end frees every copy)
    ASSERT_EQ(w.pool->SpawnFromPool("playerBlast", {0, 0, 14}, {}), blast);
    w.Seconds(0.75);  // past the first spawn's trigger time
    EXPECT_TRUE(e->Live());
    w.Seconds(0.3);  // past the second spawn's
    EXPECT_FALSE(e->colder->Enabled());
    w.Seconds(0.5);  // past the first spawn's end
    EXPECT_TRUE(blast->ActiveSelf());
    w.Seconds(0.5);
    EXPECT_FALSE(blast->ActiveSelf());
}

TEST(Mine, ACharacterSetsItOffOnceAndItIsGoneAShotDoesNot) {
    CombatWorld w;
    GameObject* mine = w.scene.CreateObject("Mine");
    mine->SetLayer(12);
    mine->transform.SetPosition({0, 0, 15});
    auto* zone = mine->AddComponent<SphereCollider>();
    zone->SetTrigger(true);
    zone->SetRadius(0.5f);
    mine->AddComponent<Mine>();
    Bullet* b = Fire(w, "playerShot", {0, 0.5f, 12}, {0, 0, 1}, 13);
    // From z 12 the shot's 6 units carry it across the mine at 15 and on to 18.
    b->DisToTravel = 6;
    w.Seconds(0.5);
    EXPECT_EQ(w.Copies("bigExplosion"), 0);
    Destructable* walker = Stand(w, true, {0, 0, 13});
    // He already stands on the mine when the walker arrives. Two characters touch it, yet one
    // explosion is expected.
    Stand(w, false, {0.2f, 0, 15});
    w.Frames(1);
    walker->GetTransform()->SetPosition({0, 0, 15});  // he walks onto it
    w.Frames(3);
    EXPECT_EQ(w.Copies("bigExplosion"), 1);
    EXPECT_EQ(w.scene.Find("Mine"), nullptr);
}

// The trace's hits, as who and what hurt them.
struct HitSink : TraceSink {
    std::vector<std::pair<std::string, std::string>> hits;
    // Text is copied into strings because the views need not outlive the call. Fields that hold no
    // text are skipped, and a hit that lacks a name is still recorded, with an empty string in its
    // place.
    void Write(std::string_view event, std::initializer_list<TraceField> fields) override {
        if (event != "hit") return;
        std::string who, by;
        for (const TraceField& f : fields) {
            const auto* text = std::get_if<std::string_view>(&f.value.value);
            if (!text) continue;
            if (std::string_view(f.key) == "who") who = *text;
            if (std::string_view(f.key) == "by") by = *text;
        }
        hits.emplace_back(who, by);
    }
};

TEST(Trace, EveryHitNamesWhatDealtIt) {
    HitSink sink;
    {
        // The world lives in an inner block and the sink outside it, so the sink outlasts
        // everything that may write to it.
        CombatWorld w;
        w.scene.Engine().Trace().SetSink(&sink);
        Destructable* player = Stand(w, true, {0, 0, 10});
        VarnEnemy* soldier = w.AddEnemy({0, 0, 15});
        w.Frames(1);
        soldier->gunHandler->ShootTowardsLoc({0, 0.5f, 10}, true);  // a shell at the player
        w.Seconds(2);
        ASSERT_GT(player->DamageTaken(), 0);
        GameObject* mine = w.scene.CreateObject("Mine");
        mine->SetLayer(12);
        mine->transform.SetPosition({3, 0, 4});
        auto* zone = mine->AddComponent<SphereCollider>();
        zone->SetTrigger(true);
        zone->SetRadius(0.5f);
        mine->AddComponent<Mine>();
        Destructable* walker = Stand(w, false, {3, 0, 2});
        w.Frames(1);
        walker->GetTransform()->SetPosition({3, 0, 4});  // he walks onto it
        w.Frames(3);
        ASSERT_GT(walker->DamageTaken(), 0);
        // Placed well away from the soldier and the walker, so it can add just the one hit, on the
        // enemy stood in it next. With nobody behind it, the hit carries the blast's own name.
        w.pool->SpawnFromPool("bigExplosion", {-3, 0, 20}, {});  // nobody set it off
        Stand(w, false, {-3, 0, 20});
        w.Frames(3);
    }
    // Hits are recorded in the order they happen: shell, mine, lone blast. An extra hit on a
    // bystander would break the count.
    ASSERT_EQ(sink.hits.size(), 3u);
    EXPECT_EQ(sink.hits[0], (std::pair<std::string, std::string>{"Player", "Gun11 of Soldier"}));
    EXPECT_EQ(sink.hits[1], (std::pair<std::string, std::string>{"Enemy", "Mine"}));
    EXPECT_EQ(sink.hits[2], (std::pair<std::string, std::string>{"Enemy", "BigBlast"}));
}

}  // namespace
