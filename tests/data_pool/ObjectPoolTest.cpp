/*
 * Drives tag-keyed object pooling through a real scene: spawning, reuse, release, and the log
 * messages for bad requests and bad authoring. The fixture keeps two scenes, one that holds the
 * templates and a live one into which the manager is instantiated and its copies are spawned. A
 * test builds a manager, spawns through it, frees copies by making them inactive, and reads the
 * queue back to see what was reused or made. Warnings and errors are caught in vectors, so their
 * number and text are checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/IPoolObject.h"
#include "data/ObjectPoolManager.h"
#include "data/PoolParticle.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

// A pooled effect that notes where it was when told it was spawned, and can schedule a late step
// the way an explosion schedules its own end.
class Spark : public Component, public IPoolObject {
public:
    // Gains one entry per onSpawned call, so a test can see both how often a copy was spawned and
    // where it stood each time.
    std::vector<Vector3> spawnedAt;
    int lateSteps = 0;
    double lateStepDelay = 0;  // 0: no late step
    void onSpawned() override {
        spawnedAt.push_back(GetTransform()->Position());
        if (lateStepDelay > 0) CallLater(lateStepDelay, "LateStep", [this] { ++lateSteps; });
    }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetListener([this](LogLevel level, std::string_view line) {
            // The text is copied into an owned string, because the view need not stay valid once
            // the listener returns.
            if (level == LogLevel::Warning) warnings.emplace_back(line);
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        spark = templates.CreateObject("Spark");
        sparkComponent = spark->AddComponent<Spark>();
    }
    // The listener holds a pointer to this fixture, so it has to be cleared before the fixture is
    // destroyed.
    void TearDown() override { Log::SetListener({}); }

    // The manager is authored with its pools before it is created, as a scene file would have it.
    ObjectPoolManager& MakeManager(std::vector<Pool> pools) {
        GameObject* proto = templates.CreateObject("Pools");
        proto->AddComponent<ObjectPoolManager>()->pools = std::move(pools);
        // The prototype stays behind in the template scene. The reference returned is to the copy
        // in the live scene, so it is good only until that object is destroyed.
        GameObject* live = scene.Instantiate(*proto);
        return *live->GetComponent<ObjectPoolManager>();
    }
    // The tag is "spark" while the template's name is "Spark"; the tests of tags and of copy names
    // rely on that difference.
    ObjectPoolManager& MakeSparkManager() { return MakeManager({{"spark", Ref<GameObject>(spark)}}); }

    GameObject* Spawn(ObjectPoolManager& pool, Vector3 at = {}) {
        return pool.SpawnFromPool("spark", at, Quaternion::Identity());
    }

    // Declared before the live scene and so destroyed after it: the templates outlast the copies
    // made from them.
    Scene templates{Scene::Kind::TemplateStore};
    Scene scene;
    GameObject* spark = nullptr;
    Spark* sparkComponent = nullptr;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

TEST_F(ObjectPoolTest, CreatingTheManagerMakesItTheInstanceWithEmptyQueues) {
    ObjectPoolManager& pool = MakeSparkManager();
    EXPECT_EQ(ObjectPoolManager::Instance.Get(), &pool);
    // A list that is present but empty means the tag is known and nothing has been spawned yet. An
    // unknown tag gives no list at all.
    ASSERT_TRUE(pool.getWholeList("spark").has_value());
    EXPECT_TRUE(pool.getWholeList("spark")->empty());
}

TEST_F(ObjectPoolTest, InstanceReadsNullOnceTheManagerIsDestroyed) {
    ObjectPoolManager& pool = MakeSparkManager();
    scene.Destroy(pool.GetGameObject());
    // Null is required only after a frame has run, not straight after Destroy.
    scene.RunFrames(1);
    EXPECT_FALSE(ObjectPoolManager::Instance);
}

TEST_F(ObjectPoolTest, ActiveCopiesAreNotReusedAndFreedOnesComeBackInFirstSpawnOrder) {
    ObjectPoolManager& pool = MakeSparkManager();
    GameObject* a = Spawn(pool);
    GameObject* b = Spawn(pool);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Freed in the reverse of spawn order, so getting a first and b second can only come from the
    // order of the queue, not the order of release.
    b->SetActive(false);
    a->SetActive(false);
    EXPECT_EQ(Spawn(pool), a);
    EXPECT_EQ(Spawn(pool), b);
    EXPECT_EQ(pool.getWholeList("spark")->size(), 2u);
    EXPECT_EQ(a->name, "Spark");
}

TEST_F(ObjectPoolTest, AnActiveOldestCopyBlocksReuseOfAYoungerFreeOne) {
    ObjectPoolManager& pool = MakeSparkManager();
    GameObject* a = Spawn(pool);
    GameObject* b = Spawn(pool);
    b->SetActive(false);
    // The oldest entry, a, is still active, so a third copy is expected at the back of the queue
    // although b is free.
    GameObject* c = Spawn(pool);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(*pool.getWholeList("spark"), (std::vector<GameObject*>{a, b, c}));
}

TEST_F(ObjectPoolTest, ATagWithoutAPoolWarnsAndMakesNothing) {
    ObjectPoolManager& pool = MakeSparkManager();
    const size_t before = scene.ObjectCount();
    EXPECT_EQ(pool.SpawnFromPool("smoke", {}, Quaternion::Identity()), nullptr);
    EXPECT_FALSE(pool.getWholeList("smoke").has_value());
    EXPECT_EQ(scene.ObjectCount(), before);
    // One warning comes from SpawnFromPool and one from getWholeList, and both are compared whole,
    // trailing space included.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Pool with tagsmoke does not exist ");
    EXPECT_EQ(warnings[1], "Pool with tagsmoke does not exist ");
}

TEST_F(ObjectPoolTest, TagsAreComparedExactly) {
    ObjectPoolManager& pool = MakeSparkManager();
    EXPECT_EQ(pool.SpawnFromPool("Spark", {}, Quaternion::Identity()), nullptr);
    EXPECT_EQ(pool.FindPrefabInPool("Spark"), nullptr);
    // The lookup gives back the template itself, not a copy of it.
    EXPECT_EQ(pool.FindPrefabInPool("spark"), spark);
}

TEST_F(ObjectPoolTest, AReusedCopyIsPlacedBeforeItIsTold) {
    ObjectPoolManager& pool = MakeSparkManager();
    GameObject* a = Spawn(pool, {1, 0, 2});
    a->SetActive(false);
    ASSERT_EQ(Spawn(pool, {5, 0, 7}), a);
    const Spark* s = a->GetComponent<Spark>();
    // Each position is read inside onSpawned. Were a reused copy told before it was moved, the
    // second entry would be {1, 0, 2} again.
    EXPECT_EQ(s->spawnedAt, (std::vector<Vector3>{{1, 0, 2}, {5, 0, 7}}));
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(ObjectPoolTest, DisableAllFreesEveryCopyForReuseInQueueOrder) {
    ObjectPoolManager& pool = MakeSparkManager();
    GameObject* a = Spawn(pool);
    GameObject* b = Spawn(pool);
    GameObject* c = Spawn(pool);
    pool.DisableAll("spark");
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_EQ(Spawn(pool), a);
    EXPECT_EQ(Spawn(pool), b);
    EXPECT_EQ(Spawn(pool), c);
    // An unknown tag only adds a warning. It is the sole one of the test, so the calls before it
    // must have been silent.
    pool.DisableAll("smoke");
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(ObjectPoolTest, DelayedStepsOfAnEarlierSpawnNeverReachALaterOne) {
    // Set on the template before anything is spawned, so that the copies made from it carry the
    // delay.
    sparkComponent->lateStepDelay = 1.0;
    ObjectPoolManager& pool = MakeSparkManager();
    GameObject* a = Spawn(pool);
    scene.RunSeconds(0.5);
    a->SetActive(false);  // freed early; its first late step is still pending
    ASSERT_EQ(Spawn(pool), a);
    const Spark* s = a->GetComponent<Spark>();
    // The first spawn's step was due at 1.0 s and the second's, made at 0.5 s, is due at 1.5 s.
    // The clock now reaches 1.25 s, where a surviving first step would show, and then 1.75 s,
    // where exactly one step must have run.
    scene.RunSeconds(0.75);  // past the first spawn's due time
    EXPECT_EQ(s->lateSteps, 0);
    scene.RunSeconds(0.5);  // past the second spawn's due time
    EXPECT_EQ(s->lateSteps, 1);
}

TEST_F(ObjectPoolTest, ACopyDestroyedByOthersIsNeverHandedOut) {
    ObjectPoolManager& pool = MakeSparkManager();
    GameObject* a = Spawn(pool);
    a->SetActive(false);
    scene.Destroy(a);
    scene.RunFrames(1);
    GameObject* b = Spawn(pool);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Alive());
    // A size of 1 shows that the destroyed copy has left the queue, rather than staying in front
    // of the new one.
    EXPECT_EQ(pool.getWholeList("spark")->size(), 1u);
}

TEST_F(ObjectPoolTest, ADuplicateTagIsAnAuthoringErrorAndTheFirstEntryServes) {
    GameObject* other = templates.CreateObject("Other");
    other->AddComponent<PoolParticle>();
    ObjectPoolManager& pool =
        MakeManager({{"spark", Ref<GameObject>(spark)}, {"spark", Ref<GameObject>(other)}});
    // The error is there before any spawn, and it names the later entry by its index counted from
    // zero.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("pools[1]: tag \"spark\""), std::string::npos);
    EXPECT_EQ(Spawn(pool)->name, "Spark");
}

TEST_F(ObjectPoolTest, AnEntryWithoutAPrefabGivesNothingAndSaysSo) {
    ObjectPoolManager& pool = MakeManager({{"spark", Ref<GameObject>()}});
    EXPECT_EQ(Spawn(pool), nullptr);
    // One error is allowed for creating the manager and trying to spawn, taken together.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("pool \"spark\" has no prefab"), std::string::npos);
}

TEST_F(ObjectPoolTest, PoolsAuthoredInASceneFileNameTheirTemplatesByResourcePath) {
    ResourceStore store(std::string(VARN_SOURCE_DIR) + "/tests/fixtures/pool/resources");
    const auto roots =
        store.LoadScene(std::string(VARN_SOURCE_DIR) + "/tests/fixtures/pool/pool.scene.json", scene);
    ASSERT_EQ(roots.size(), 1u);
    ObjectPoolManager* pool = roots[0]->GetComponent<ObjectPoolManager>();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->pools.size(), 2u);
    EXPECT_EQ(pool->pools[1].tag, "dustPuff");
    GameObject* blood = pool->SpawnFromPool("blood", {1, 2, 3}, Quaternion::Identity());
    ASSERT_NE(blood, nullptr);
    // The copy takes its template's name, not the tag it was asked for by.
    EXPECT_EQ(blood->name, "Blood");
    EXPECT_NE(blood->GetComponent<PoolParticle>(), nullptr);
    EXPECT_EQ(blood->transform.Position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
