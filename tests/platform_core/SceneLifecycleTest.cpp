/*
 * Checks the order in which a scene calls its components' entry points, and how activation,
 * destruction, copying and failures affect it. Recorder writes its calls to a shared journal as
 * "object.step", and the tests compare that journal with the exact sequence expected. Create and
 * enable run as soon as a component is on an active object, while start waits for a frame and
 * comes before the first update. Many tests clear the journal midway, so that only the calls after
 * the change under test remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

// Shared by all recorders, so the order across different objects can be read from it. The fixture
// clears it before each test.
std::vector<std::string> journal;

// Writes every entry point it receives into the journal, tagged with its object's name.
class Recorder : public Component {
public:
    std::string Tag(const char* what) const { return GetGameObject()->name + "." + what; }
    void OnCreate() override { journal.push_back(Tag("create")); }
    void OnEnable() override { journal.push_back(Tag("enable")); }
    void OnStart() override { journal.push_back(Tag("start")); }
    void OnUpdate() override { journal.push_back(Tag("update")); }
    void OnLateUpdate() override { journal.push_back(Tag("late")); }
    void OnDisable() override { journal.push_back(Tag("disable")); }
    void OnDestroy() override { journal.push_back(Tag("destroy")); }
};

class Holder : public Component {
public:
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    // Hands both references to Fields under their names. The copying test checks what becomes of
    // each in a copied tree.
    void Describe(Fields& f) override {
        f.Field("target", target);
        f.Field("recorder", recorder);
    }
};

class Throwing : public Component {
public:
    int updates = 0;
    void OnUpdate() override {
        // Counted before the throw, so a failing call still shows in the total.
        ++updates;
        throw std::runtime_error("boom");
    }
};

// On its start, activates the objects it was given.
class Waker : public Recorder {
public:
    // Plain pointers: the objects must still be alive when OnStart runs.
    std::vector<GameObject*> wake;
    void OnStart() override {
        // Records this start before waking anything, so "waker.start" comes ahead of whatever the
        // loop causes.
        Recorder::OnStart();
        for (GameObject* o : wake) o->SetActive(true);
    }
};

// Keeps only the start lines, in journal order, so a test of start order is not disturbed by the
// other steps.
std::vector<std::string> Starts() {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        if (line.ends_with(".start")) out.push_back(line);
    }
    return out;
}

class SceneLifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Scene scene;
};

TEST_F(SceneLifecycle, CreatedObjectRunsCreateEnableThenStartBeforeFirstUpdate) {
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<Recorder>();
    // Both calls happened inside AddComponent, with no frame run yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable"}));
    scene.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late",
                                                 "a.update", "a.late"}));
}

TEST_F(SceneLifecycle, ComponentsRunInCreationOrderWithinEachStep) {
    scene.CreateObject("a")->AddComponent<Recorder>();
    scene.CreateObject("b")->AddComponent<Recorder>();
    journal.clear();
    scene.RunFrames(1);
    // Each step is a pass over all components: every start is done before the first update, and
    // every update before the first late one.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(SceneLifecycle, DeactivatingParentDisablesChildrenAndStopsUpdates) {
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", &parent->transform);
    child->AddComponent<Recorder>();
    scene.RunFrames(1);
    journal.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own switch is untouched; only its parent's state turns it off.
    EXPECT_TRUE(child->ActiveSelf());
    scene.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));

    journal.clear();
    parent->SetActive(true);
    scene.RunFrames(1);
    // No second "c.start": start ran in the first frame and is not repeated when the component is
    // enabled again.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.enable", "c.update", "c.late"}));
}

TEST_F(SceneLifecycle, InactiveAtCreationIsCreatedOnlyWhenFirstActivated) {
    GameObject* a = scene.CreateObject("a");
    a->SetActive(false);
    a->AddComponent<Recorder>();
    scene.RunFrames(1);
    // Even create is held back, although the component is already attached.
    EXPECT_TRUE(journal.empty());
    a->SetActive(true);
    scene.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(SceneLifecycle, ComponentsMadeReadyLaterStartInCreationOrder) {
    GameObject* a = scene.CreateObject("a");
    a->SetActive(false);
    a->AddComponent<Recorder>();
    scene.RunFrames(2);
    scene.CreateObject("b")->AddComponent<Recorder>();
    Recorder* c = scene.CreateObject("c")->AddComponent<Recorder>();
    c->SetEnabled(false);
    scene.RunFrames(1);
    // Enabled in the reverse of creation order, c before a. The starts must still come out as a,
    // then c.
    c->SetEnabled(true);
    a->SetActive(true);
    // Drops b's lines from the earlier frame, since b was ready then and has already started.
    journal.clear();
    scene.RunFrames(1);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"a.start", "c.start"}));
}

TEST_F(SceneLifecycle, AStartWakesLaterComponentsThisFrameAndEarlierOnesTheNext) {
    GameObject* early = scene.CreateObject("early");
    early->SetActive(false);
    early->AddComponent<Recorder>();
    auto* waker = scene.CreateObject("waker")->AddComponent<Waker>();
    GameObject* late = scene.CreateObject("late");
    late->SetActive(false);
    late->AddComponent<Recorder>();
    waker->wake = {early, late};
    scene.RunFrames(1);
    // The start pass goes in creation order. "late" lies ahead of the waker and is reached in this
    // frame; "early" has already been passed and has to wait for the next.
    EXPECT_EQ(Starts(), (std::vector<std::string>{"waker.start", "late.start"}));
    journal.clear();
    scene.RunFrames(1);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"early.start"}));
}

TEST_F(SceneLifecycle, DestroyTakesEffectAtEndOfFrameAndRefsReadNull) {
    GameObject* a = scene.CreateObject("a");
    Recorder* r = a->AddComponent<Recorder>();
    Ref<GameObject> objRef(a);
    Ref<Recorder> compRef(r);
    scene.RunFrames(1);
    journal.clear();

    // Only marks the object: its references and its update last until the end of the coming frame.
    scene.Destroy(a);
    EXPECT_TRUE(objRef);  // still there until the frame ends
    scene.RunFrames(1);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    // Marked objects still ran this frame, then were torn down.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "a.late", "a.disable", "a.destroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneLifecycle, DelayedDestroyWaitsGameTime) {
    GameObject* a = scene.CreateObject("a");
    Ref<GameObject> ref(a);
    scene.Destroy(a, 0.5);
    scene.RunSeconds(0.45);
    // 0.45 s is still short of the 0.5 s delay; the further 0.1 s passes it.
    EXPECT_TRUE(ref);
    scene.RunSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(SceneLifecycle, DestroyTakesChildrenWithIt) {
    GameObject* p = scene.CreateObject("p");
    GameObject* c = scene.CreateObject("c", &p->transform);
    c->AddComponent<Recorder>();
    Ref<GameObject> childRef(c);
    // Only the parent is handed over. The count of 0 below shows that the child is not left behind
    // without one.
    scene.Destroy(p);
    scene.RunFrames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneLifecycle, InstantiateCopiesTreeKeepsNamesAndRemapsInnerRefs) {
    // Objects in this kind of scene serve as originals to copy from, so the components added below
    // stay silent.
    Scene store(Scene::Kind::TemplateStore);
    GameObject* root = store.CreateObject("Gun05");
    GameObject* muzzle = store.CreateObject("Muzzle", &root->transform);
    GameObject* outside = store.CreateObject("Outside");
    muzzle->transform.SetLocalPosition({0, 0, 1});
    Holder* h = root->AddComponent<Holder>();
    Recorder* rec = muzzle->AddComponent<Recorder>();
    h->target = muzzle;
    h->recorder = rec;
    EXPECT_TRUE(journal.empty()) << "a template store runs no entry points";

    GameObject* copy = scene.Instantiate(*root, {5, 0, 0}, Quaternion::Euler({0, 90, 0}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Gun05");
    Holder* ch = copy->GetComponent<Holder>();
    ASSERT_TRUE(ch->target);
    // The reference must lead to the copy's own muzzle. Pointing at the original would tie the
    // copy to the store.
    EXPECT_NE(ch->target.Get(), muzzle);
    EXPECT_EQ(ch->target->transform.Parent(), &copy->transform);
    EXPECT_EQ(ch->recorder.Get(), ch->target->GetComponent<Recorder>());
    // The muzzle sits at z = 1 under the root. A yaw of 90 turns that offset onto +x, so 5 + 1 =
    // 6.
    EXPECT_NEAR(ch->target->transform.Position().x, 6, 1e-5);
    // Holder writes nothing to the journal, so only the muzzle's recorder shows. No start yet, as
    // no frame has run.
    EXPECT_EQ(journal, (std::vector<std::string>{"Muzzle.create", "Muzzle.enable"}));

    // A reference to something outside the copied tree keeps pointing there.
    h->target = outside;
    GameObject* copy2 = scene.Instantiate(*root);
    EXPECT_EQ(copy2->GetComponent<Holder>()->target.Get(), outside);
}

TEST_F(SceneLifecycle, ExceptionInUpdateIsLoggedAndTheGameGoesOn) {
    GameObject* a = scene.CreateObject("a");
    Throwing* t = a->AddComponent<Throwing>();
    // Added after the throwing component on the same object, so its updates show that the pass
    // continues beyond the failure.
    a->AddComponent<Recorder>();
    std::vector<std::string> errors;
    Log::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    scene.RunFrames(3);
    Log::SetListener({});
    EXPECT_EQ(t->updates, 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.update"), 3);
    // One error per frame: a component that throws is not switched off and is called again in the
    // next frame.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(errors[0].find("Throwing"), std::string::npos);
}

TEST_F(SceneLifecycle, FindingObjectsAndComponents) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b", &a->transform);
    Recorder* rb = b->AddComponent<Recorder>();
    EXPECT_EQ(scene.Find("b"), b);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rb);
    // The search upwards includes the object it starts from, since the recorder is on b itself.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), rb);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), rb);
    b->SetActive(false);
    EXPECT_EQ(scene.Find("b"), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(true), rb);
    // Looking up a child through its parent's transform still finds it while inactive, unlike the
    // search through the scene.
    EXPECT_EQ(a->transform.Find("b"), &b->transform);
}

TEST_F(SceneLifecycle, TimeScaleZeroFreezesGameTimeAndFixedSteps) {
    struct Fixed : Component {
        int steps = 0;
        void OnFixedUpdate() override { ++steps; }
    };
    Fixed* f = scene.CreateObject("f")->AddComponent<Fixed>();
    scene.RunSeconds(1.0);
    // 50 steps in one second of game time means a fixed step of 0.02 s.
    EXPECT_EQ(f->steps, 50);
    scene.time.timeScale = 0;
    double t = scene.time.time;
    scene.RunFrames(30);
    EXPECT_EQ(f->steps, 50);
    // Exact equality is right here, because frozen frames must add nothing at all.
    EXPECT_EQ(scene.time.time, t);
    EXPECT_GT(scene.time.unscaledTime, 1.4);
    // 60 frames for the first second plus the 30 frozen ones. Frames and unscaled time, about 1.5
    // s, go on counting.
    EXPECT_EQ(scene.time.frameCount, 90);
}

}  // namespace
