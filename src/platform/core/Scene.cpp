/*
 * Owns the game objects and runs the frame. Copies are cloned whole, have their inner references
 * redirected and, in a live scene, join the lists that Frame walks; flags on each component record
 * which lifecycle calls it has had. Destroy only marks a tree and queues it, at once or after a
 * delay; DestroyMarked later runs the callbacks, purges the lists and frees the objects. Frame
 * fixes the order: input, starts, fixed steps, updates, routines, delayed calls, due destroys,
 * animation, late updates, drawing, removal, end of frame.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
// Longest real time one frame may cover: after a stall of 2 seconds the clocks move on by a third
// of a second at time scale 1.
constexpr double kMaxFrameTime = 1.0 / 3.0;
constexpr int kMaxFixedSteps = 8;
constexpr double kWaitSlack = 1e-6;

// Points references inside a copied tree at the copy's own objects.
class RefRemapper final : public FieldsVisitor {
public:
    explicit RefRemapper(const std::unordered_map<const Object*, Object*>& m) : map(m) {}
    void Reference(std::string_view, RefSlot& slot) override {
        const Object* current = slot.Current();
        if (!current) return;
        // A target outside the copied tree is not in the map, so that reference keeps pointing
        // where the original's did.
        auto it = map.find(current);
        if (it != map.end()) slot.Assign(it->second);
    }
    using Fields::Field;

private:
    const std::unordered_map<const Object*, Object*>& map;
};
}  // namespace

Scene::Scene(EngineContext& e, Kind k) : kind(k), engine(&e) {}

// A template store's context stays apart from the game's: the game's resources own the store.
Scene::Scene(Kind k)
    : kind(k),
      ownEngine(k == Kind::TemplateStore ? std::make_unique<EngineContext>(EngineContext::Detached{})
                                         : std::make_unique<EngineContext>()),
      engine(ownEngine.get()) {}

Scene::~Scene() {
    // Done in the destructor's body, so that OnDisable and OnDestroy run while the scene's members
    // still exist.
    Clear();
}

void Scene::LogFailure(const Component* c, std::string_view what, const char* message) {
    Log::Error(std::string(what) + " of " + (c ? c->DebugName() : std::string("scene")) +
               " failed: " + message);
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* obj = objects.back().get();
    if (parent) obj->transform.SetParent(parent, false);
    return obj;
}

// Copies the object, its components and then its children, noting each original and its copy in
// map and each new component in cloned, parents first. References in the copies are still the
// originals' until a RefRemapper has gone over cloned.
GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, CloneMap& map,
                             std::vector<Component*>& cloned) {
    objects.push_back(std::make_unique<GameObject>(*this, src.name));
    GameObject* obj = objects.back().get();
    obj->SetLayer(src.Layer());
    obj->transform.SetLocalPosition(src.transform.LocalPosition());
    obj->transform.SetLocalRotation(src.transform.LocalRotation());
    obj->transform.SetLocalScale(src.transform.LocalScale());
    map[&src] = obj;
    map[&src.transform] = &obj->transform;
    if (parent) obj->transform.SetParent(parent, false);
    obj->activeSelf = src.ActiveSelf();
    // Without a parent only the object's own flag counts. A child reads its parent's copy, whose
    // state was settled before the recursion reached the child.
    obj->SetActiveInHierarchy(obj->activeSelf && (!parent || parent->gameObject->activeInHierarchy));
    for (const auto& c : src.Components()) {
        Component& copy = obj->MakeComponent(*c->type, c.get());
        map[c.get()] = &copy;
        cloned.push_back(&copy);
    }
    for (const Transform* child : src.transform.Children())
        CloneTree(*child->gameObject, &obj->transform, map, cloned);
    return obj;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    return Build(original, parent, nullptr);
}

GameObject* Scene::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    const Placement placement{position, rotation};
    return Build(original, parent, &placement);
}

GameObject* Scene::Build(const GameObject& original, Transform* parent, const Placement* placement) {
    CloneMap map;
    std::vector<Component*> cloned;
    // Built detached, then placed, so that no entry point runs before the copy is whole and where
    // it belongs.
    GameObject* root = CloneTree(original, nullptr, map, cloned);
    RefRemapper remap(map);
    // Needs the finished map: a component may refer to an object that was copied after it.
    for (Component* c : cloned) c->Describe(remap);
    if (parent) {
        root->transform.parent = parent;
        parent->children.push_back(&root->transform);
        root->transform.Reparented();
        // Under an inactive parent the whole copy turns inactive here, and CreateAndEnable below
        // then passes it over.
        SettleActive(*root, parent->gameObject->ActiveInHierarchy());
    }
    if (placement) {
        root->transform.SetPosition(placement->position);
        root->transform.SetRotation(placement->rotation);
    }
    if (IsLive()) {
        // All copies are queued before any OnCreate runs, so their start order follows the tree
        // and comes ahead of components that those OnCreate calls add.
        for (Component* c : cloned) {
            AddLive(c);
            QueueStart(c);
        }
        GameObject* const roots[] = {root};
        CreateAndEnable(roots);
    }
    return root;
}

std::vector<GameObject*> Scene::InstantiateAll(std::span<const GameObject* const> originals) {
    // One map serves all the originals, so a reference from one copied tree into another lands on
    // the copy, not on the original.
    CloneMap map;
    std::vector<Component*> cloned;
    std::vector<GameObject*> roots;
    for (const GameObject* original : originals) roots.push_back(CloneTree(*original, nullptr, map, cloned));
    RefRemapper remap(map);
    for (Component* c : cloned) c->Describe(remap);
    if (IsLive()) {
        for (Component* c : cloned) {
            AddLive(c);
            QueueStart(c);
        }
        CreateAndEnable(roots);
    }
    return roots;
}

void Scene::SettleActive(GameObject& obj, bool parentActive) {
    // The object is settled before its children, because each child combines its own flag with
    // this result.
    obj.SetActiveInHierarchy(obj.ActiveSelf() && parentActive);
    for (Transform* ch : obj.transform.Children()) SettleActive(*ch->gameObject, obj.activeInHierarchy);
}

// OnCreate of every component of the active part of the trees, then OnEnable of the enabled ones.
void Scene::CreateAndEnable(std::span<GameObject* const> roots) {
    // Gathered before anything is called, so components added by an OnCreate are not in this list;
    // OnComponentAttached looks after those.
    std::vector<Component*> woken;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (const auto& c : o.components) woken.push_back(c.get());
        for (Transform* ch : o.transform.Children()) collect(*ch->gameObject);
    };
    for (GameObject* root : roots) collect(*root);
    for (Component* c : woken) {
        // Tested at the moment of the call, since an earlier OnCreate in this loop may have
        // deactivated the object or already caused this component to be created.
        if (c->created || !c->gameObject->ActiveInHierarchy()) continue;
        // Set before the call, so that an activation change from inside OnCreate cannot run it a
        // second time.
        c->created = true;
        Guarded(c, "OnCreate", [&] {
            c->BeforeCreate();
            c->OnCreate();
        });
    }
    for (Component* c : woken) {
        // OnCreate may have switched the component on or off meanwhile, in which case OnEnable may
        // already have been called or is no longer wanted.
        if (c->enableCalled || !c->created || !c->IsActiveAndEnabled()) continue;
        c->enableCalled = true;
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void Scene::AddLive(Component* c) {
    live.push_back(c);
    // Only the type lists that already exist are extended here.
    for (auto& [type, list] : typed) {
        if (list.matches(c)) list.items.push_back(c);
    }
    // Sorted by the hooks its type reports, so the per-frame loops visit only components that have
    // the hook in question.
    const uint8_t hooks = c->type->Hooks();
    if (hooks & Component::kUpdateHook) hooked[kUpdateList].push_back(c);
    if (hooks & Component::kFixedUpdateHook) hooked[kFixedUpdateList].push_back(c);
    if (hooks & Component::kLateUpdateHook) hooked[kLateUpdateList].push_back(c);
}

void Scene::PrepareSystems() {
    // The size is read again on each turn, so a system appended during a Prepare is reached in the
    // same loop.
    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->Prepare(*this);
}

void Scene::OnComponentAttached(Component* c) {
    if (!IsLive()) return;
    AddLive(c);
    QueueStart(c);
    // On an inactive object the component is only listed and queued; its OnCreate comes from
    // OnHierarchyActiveChanged when the object turns active.
    if (!c->gameObject->ActiveInHierarchy()) return;
    c->created = true;
    Guarded(c, "OnCreate", [&] {
        c->BeforeCreate();
        c->OnCreate();
    });
    if (c->IsActiveAndEnabled() && !c->enableCalled) {
        c->enableCalled = true;
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void Scene::OnHierarchyActiveChanged(GameObject& obj, bool nowActive) {
    if (!IsLive()) return;
    if (nowActive) {
        // By index, because a callback may add components to this object and so move the vector.
        // The three loops keep the order across the object: all OnCreate, then OnEnable, then the
        // offers to start.
        for (size_t i = 0; i < obj.components.size(); ++i) {
            Component* c = obj.components[i].get();
            if (!c->created) {
                c->created = true;
                Guarded(c, "OnCreate", [&] {
                    c->BeforeCreate();
                    c->OnCreate();
                });
            }
        }
        for (size_t i = 0; i < obj.components.size(); ++i) {
            Component* c = obj.components[i].get();
            if (c->IsActiveAndEnabled() && !c->enableCalled) {
                c->enableCalled = true;
                Guarded(c, "OnEnable", [&] { c->OnEnable(); });
            }
        }
        // A component whose turn to start passed while it was inactive gets back into the queue
        // here.
        for (size_t i = 0; i < obj.components.size(); ++i) OfferStart(obj.components[i].get());
    } else {
        for (size_t i = 0; i < obj.components.size(); ++i) {
            Component* c = obj.components[i].get();
            // Routines are ended, not paused: turning active again does not bring them back.
            routines.StopAll(c);
            if (c->enableCalled) {
                c->enableCalled = false;
                Guarded(c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
}

void Scene::OnComponentEnabledChanged(Component* c) {
    // Before OnCreate nothing is sent, because the creating pass reads the enabled flag itself
    // afterwards.
    if (!IsLive() || !c->created || !c->gameObject->ActiveInHierarchy()) return;
    // Comparing the flag with enableCalled makes a repeated change harmless and keeps OnEnable and
    // OnDisable alternating.
    if (c->Enabled() && !c->enableCalled) {
        c->enableCalled = true;
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    } else if (!c->Enabled() && c->enableCalled) {
        c->enableCalled = false;
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
    OfferStart(c);
}

void Scene::Destroy(GameObject* object, double delay) {
    // The mark covers the whole tree, so a child of an object already queued is not queued again.
    if (!object || object->markedForDestroy) return;
    if (delay > 0) {
        // Held by Ref, so an object that goes earlier by another way reads null when the delay is
        // over. A delay of 2 asked for at time 10 falls due at 12 in scaled time.
        delayedDestroys.push_back({Ref<GameObject>(object), time.time + delay});
        return;
    }
    MarkForDestroy(*object);
    toDestroy.push_back(object);
}

void Scene::MarkForDestroy(GameObject& obj) {
    obj.markedForDestroy = true;
    for (Transform* ch : obj.transform.Children()) MarkForDestroy(*ch->gameObject);
}

void Scene::DestroyNow(GameObject& obj) {
    // Children first, so a parent's OnDestroy still finds the world it knows gone beneath it.
    const std::vector<Transform*> kids = obj.transform.Children();
    for (Transform* ch : kids) DestroyNow(*ch->gameObject);
    if (IsLive()) {
        // Every component is stopped and disabled before the first OnDestroy, and only those that
        // had OnCreate get OnDestroy.
        for (const auto& c : obj.components) {
            routines.StopAll(c.get());
            if (c->enableCalled) {
                c->enableCalled = false;
                Guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
            }
        }
        for (const auto& c : obj.components) {
            if (c->created) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // Marked dead only after the callbacks, so a Ref to this object still resolves inside its own
    // OnDestroy. The memory stays until DestroyMarked erases the object.
    for (const auto& c : obj.components) c->MarkDead();
    obj.transform.MarkDead();
    obj.MarkDead();
    Transform& t = obj.transform;
    if (t.parent) std::erase(t.parent->children, &t);
    t.parent = nullptr;
    t.children.clear();
    t.Reparented();
    componentsRemoved = true;
}

void Scene::DestroyMarked() {
    if (toDestroy.empty()) return;
    // Destroying can mark more (an OnDestroy that destroys); keep going until none are left.
    while (!toDestroy.empty()) {
        // Swapped out, so that objects queued by a callback go into a fresh list instead of
        // growing the one being walked.
        std::vector<GameObject*> batch;
        batch.swap(toDestroy);
        for (GameObject* obj : batch) {
            // An object queued on its own may already have gone with a parent earlier in the
            // batch. Its memory is still held by objects, so Alive can be asked.
            if (obj->Alive()) DestroyNow(*obj);
        }
    }
    // The predicate reads the component itself, so these lists must be purged before objects frees
    // the memory.
    const auto gone = [](Component* c) { return !c->Alive(); };
    std::erase_if(live, gone);
    for (auto& [type, list] : typed) std::erase_if(list.items, gone);
    for (std::vector<Component*>& list : hooked) std::erase_if(list, gone);
    std::erase_if(pendingStart, [](const PendingStart& p) { return !p.component->Alive(); });
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return !o->Alive(); });
    componentsRemoved = false;
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || !object->Alive()) return;
    MarkForDestroy(*object);
    toDestroy.push_back(object);
    // Works off the whole queue, so objects that Destroy queued earlier in the frame go now too.
    DestroyMarked();
}

void Scene::Clear() {
    for (const auto& o : objects) {
        // Only roots are queued, since DestroyNow takes their children along. Marking runs no
        // callbacks, so objects does not change during this loop.
        if (!o->transform.Parent() && o->Alive()) {
            MarkForDestroy(*o);
            toDestroy.push_back(o.get());
        }
    }
    DestroyMarked();
    // Cleared after the destruction, which also drops calls that an OnDestroy has just added.
    calls.clear();
    delayedDestroys.clear();
}

GameObject* Scene::Find(std::string_view name) const {
    // Goes in order of creation, so the oldest of several namesakes is returned. An object marked
    // for destruction is still found until it is removed.
    for (const auto& o : objects) {
        if (o->Alive() && o->ActiveInHierarchy() && o->name == name) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects) {
        if (o->Alive() && !o->transform.Parent()) roots.push_back(o.get());
    }
    return roots;
}

void Scene::CallLater(Component* owner, double seconds, std::string name, std::function<void()> fn) {
    if (owner) ++owner->pendingCalls;
    // The token outlives the owner, so a dead owner can be recognised later without touching its
    // memory.
    calls.push_back(
        {owner, owner ? owner->Token() : nullptr, time.time + seconds, std::move(name), std::move(fn)});
}

void Scene::CancelCalls(Component* owner, std::string_view name) {
    // A pooled copy cancels the calls of each of its components on every reuse: most have none.
    if (owner && owner->pendingCalls == 0) return;
    for (DelayedCall& call : calls) {
        if (call.cancelled) continue;
        // Comes before the pointer comparison, since a new component may sit at a dead owner's
        // address. The dead owner's counter is left alone.
        if (call.ownerToken && !call.ownerToken->alive) {
            call.cancelled = true;
        } else if (owner && call.owner == owner && (name.empty() || call.name == name)) {
            // Only flagged, because RunCalls may be walking the list when one of its calls cancels
            // another; it erases the flagged ones at its end.
            call.cancelled = true;
            --owner->pendingCalls;
        }
    }
}

bool Scene::IsCallPending(const Component* owner, std::string_view name) const {
    if (owner && owner->pendingCalls == 0) return false;
    return std::any_of(calls.begin(), calls.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner == owner && c.name == name && (!c.ownerToken || c.ownerToken->alive);
    });
}

void Scene::RunCalls() {
    // The size is read on each turn, so a call added by another one and already due runs in the
    // same pass.
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].cancelled) continue;
        if (calls[i].ownerToken && !calls[i].ownerToken->alive) {
            calls[i].cancelled = true;
            continue;
        }
        if (time.time < calls[i].due - kWaitSlack) continue;
        // Flagged and uncounted before it runs, so the function can queue itself again under the
        // same name without this entry passing for a pending one.
        calls[i].cancelled = true;
        Component* owner = calls[i].owner;
        if (owner) --owner->pendingCalls;
        // Moved out: the call may add calls, which can move the list.
        std::function<void()> fn = std::move(calls[i].fn);
        std::string name = std::move(calls[i].name);
        try {
            fn();
        } catch (const std::exception& e) {
            LogFailure(owner, "delayed call " + name, e.what());
        } catch (...) {
            LogFailure(owner, "delayed call " + name, "unknown exception");
        }
    }
    std::erase_if(calls, [](const DelayedCall& c) { return c.cancelled; });
}

void Scene::QueueStart(Component* c) {
    c->startOrder = nextStartOrder++;
    c->startQueued = true;
    // Order numbers only rise, so appending keeps the list sorted, as the binary searches below
    // require.
    pendingStart.push_back({c->startOrder, c, false});
}

namespace {
constexpr auto kTurnBefore = [](uint64_t order, const auto& pending) { return order < pending.order; };
}  // namespace

void Scene::OfferStart(Component* c) {
    if (!IsLive() || c->startQueued || c->started || c->startOrder == 0 || !c->Alive()) return;
    if (!c->created || !c->IsActiveAndEnabled()) return;
    c->startQueued = true;
    // Puts the component back at the place its first order number gives it: order 3 goes between 2
    // and 5.
    const auto at = std::upper_bound(pendingStart.begin(), pendingStart.end(), c->startOrder, kTurnBefore);
    pendingStart.insert(at, {c->startOrder, c, false});
}

void Scene::StartPending() {
    // An OnStart may bring components in, new or made ready: those whose turn is still to come
    // start in this same pass, the others in the next frame's.
    uint64_t reached = 0;
    for (;;) {
        // Searched afresh each time, because an OnStart may insert into the list. With reached at
        // 2 and orders 2, 4 and 7 waiting, this finds 4; an entry inserted with order 1 is left
        // for the next frame.
        const auto next = std::upper_bound(pendingStart.begin(), pendingStart.end(), reached, kTurnBefore);
        if (next == pendingStart.end()) break;
        next->visited = true;
        reached = next->order;
        Component* c = next->component;
        // Cleared before the test below, so a component that is not ready yet can be offered again
        // by OfferStart.
        c->startQueued = false;
        if (!c->Alive() || c->started || !c->created || !c->IsActiveAndEnabled()) continue;
        c->started = true;
        Guarded(c, "OnStart", [&] { c->OnStart(); });
    }
    std::erase_if(pendingStart, [](const PendingStart& p) { return p.visited; });
}

void Scene::FixedSteps() {
    // What does not fill a step carries over: with a step of 0.02, a frame of 0.05 runs two steps
    // and leaves 0.01.
    fixedAccumulator += time.deltaTime;
    int steps = 0;
    const float frameDelta = time.deltaTime;
    while (fixedAccumulator >= time.fixedDeltaTime - kWaitSlack && steps < kMaxFixedSteps) {
        fixedAccumulator -= time.fixedDeltaTime;
        ++steps;
        // Code called during a step reads the fixed step as deltaTime; the frame's own value is
        // put back after each one.
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        const std::vector<Component*>& fixed = hooked[kFixedUpdateList];
        // The count is taken first, so components added during this step are not visited until the
        // next.
        for (size_t i = 0, n = fixed.size(); i < n; ++i) {
            Component* c = fixed[i];
            if (c->started && c->IsActiveAndEnabled())
                Guarded(c, "OnFixedUpdate", [&] { c->OnFixedUpdate(); });
        }
        for (size_t i = 0; i < systems.size(); ++i) systems[i].second->FixedStep(*this, time.fixedDeltaTime);
        time.deltaTime = frameDelta;
    }
    // A long stall drops the steps it could not run rather than spiralling.
    if (steps == kMaxFixedSteps && fixedAccumulator > time.fixedDeltaTime) fixedAccumulator = 0;
}

void Scene::Frame(double realDt) {
    // A negative time counts as zero.
    const double clamped = std::clamp(realDt, 0.0, kMaxFrameTime);
    time.unscaledDeltaTime = static_cast<float>(clamped);
    time.unscaledTime += clamped;
    // At a time scale of 0.5 a frame of 0.02 moves time on by 0.01 and unscaledTime by 0.02.
    time.deltaTime = static_cast<float>(clamped * time.timeScale);
    time.time += time.deltaTime;
    ++time.frameCount;

    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->PollInput(*this);
    // Ahead of the steps and updates, which pass over components that have not started, so one
    // started here takes part in this same frame.
    StartPending();
    FixedSteps();
    const std::vector<Component*>& updated = hooked[kUpdateList];
    for (size_t i = 0, n = updated.size(); i < n; ++i) {
        Component* c = updated[i];
        if (c->started && c->IsActiveAndEnabled()) Guarded(c, "OnUpdate", [&] { c->OnUpdate(); });
    }
    routines.Tick();
    RunCalls();
    for (size_t i = 0; i < delayedDestroys.size(); ++i) {
        if (time.time >= delayedDestroys[i].due - kWaitSlack) {
            // Without a delay this only queues the object; animation, late updates and drawing
            // still meet it before DestroyMarked removes it below.
            if (GameObject* o = delayedDestroys[i].object.Get()) Destroy(o);
            delayedDestroys[i].object.Reset();
        }
    }
    std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return !d.object; });
    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->Animate(*this, time.deltaTime);
    const std::vector<Component*>& late = hooked[kLateUpdateList];
    for (size_t i = 0, n = late.size(); i < n; ++i) {
        Component* c = late[i];
        if (c->started && c->IsActiveAndEnabled()) Guarded(c, "OnLateUpdate", [&] { c->OnLateUpdate(); });
    }
    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->Draw(*this);
    // Placed after the component loops and Draw, which hold pointers into the lists this purges,
    // and before EndFrame, which no longer finds the removed objects.
    DestroyMarked();
    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->EndFrame(*this);
}

void Scene::RunFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void Scene::RunSeconds(double seconds, double dt) {
    // Measured in unscaled time, so the time scale does not change the number of frames. The slack
    // keeps rounding from adding one: 1 second at 0.25 runs four frames. dt must be above zero for
    // the loop to move on.
    const double end = time.unscaledTime + seconds - kWaitSlack;
    while (time.unscaledTime < end) Frame(dt);
}

}  // namespace varn
