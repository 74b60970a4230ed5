/*
 * Finds what a press lands on, remembers the handler under the pointer's id in presses, and sends
 * that pointer's moves and release to the same handler. The target comes from walking canvases and
 * their objects backwards through draw order; the handler comes from climbing from the target to
 * the first object with an enabled PointerHandler. A press that finds no handler is stored too, so
 * the pointer counts as down though its events go nowhere.
 */
#include "platform/ui/UIEventSystem.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace varn {

namespace {
// The last target in draw order (an object's own graphics, then its children's) that contains the
// point: the walk backwards, stopping at the first hit.
Graphic* LastHitIn(GameObject& obj, Vector2 screen) {
    // An inactive object hides its whole subtree from touches. A parent's rectangle is not tested
    // before its children, so a child reaching outside it can still be hit.
    if (!obj.ActiveInHierarchy()) return nullptr;
    const std::vector<Transform*>& children = obj.transform.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* g = LastHitIn(*(*it)->gameObject, screen)) return g;
    }
    const auto& components = obj.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* g = ComponentCast<Graphic>(it->get());
        if (g && g->Enabled() && g->raycastTarget && g->HitTest(screen)) return g;
    }
    return nullptr;
}
}  // namespace

std::vector<Canvas*> UIEventSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        // A canvas inside another is drawn as part of it.
        const Transform* parent = c->GetTransform()->Parent();
        if (!parent || !parent->gameObject->GetComponentInParent<Canvas>()) canvases.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which the scene listed them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

// Asked every frame while a finger is down: it walks from the top and stops at the first hit.
Graphic* UIEventSystem::TopmostTarget(Vector2 screen) const {
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->Enabled()) continue;
        if (Graphic* g = LastHitIn(*(*it)->GetGameObject(), screen)) return g;
    }
    return nullptr;
}

GameObject* UIEventSystem::HandlerFor(GameObject* target) {
    for (Transform* t = target ? &target->transform : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->gameObject->Components()) {
            if (dynamic_cast<PointerHandler*>(c.get()) && c->Enabled()) return t->gameObject;
        }
    }
    return nullptr;
}

template <class F>
void UIEventSystem::Send(GameObject& handler, F&& call) {
    // Each component is cast once: a cast across to the handler side costs as much as a drag's sums.
    std::vector<std::pair<Component*, PointerHandler*>> receivers;
    // Receivers are gathered before the first call, so handlers do not run while the component
    // list is being walked.
    for (const auto& c : handler.Components()) {
        if (!c->Enabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) receivers.emplace_back(c.get(), h);
    }
    for (const auto& receiver : receivers) {
        PointerHandler* h = receiver.second;
        Scene::Guarded(receiver.first, "pointer event", [&] { call(*h); });
    }
}

void UIEventSystem::PointerDown(int pointerId, Vector2 screen) {
    if (presses.count(pointerId)) PointerUp(pointerId, screen);  // a lost release
    Graphic* target = TopmostTarget(screen);
    GameObject* handler = HandlerFor(target ? target->GetGameObject() : nullptr);
    PointerEvent e{pointerId, screen, screen, {}};
    // Stored before sending, so IsPointerDown is already true inside OnPointerDown.
    presses[pointerId] = {Ref<GameObject>(handler), e};
    if (handler) Send(*handler, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void UIEventSystem::PointerMove(int pointerId, Vector2 screen) {
    auto it = presses.find(pointerId);
    if (it == presses.end()) return;
    PointerEvent& e = it->second.event;
    // Taken before position is overwritten: a move from x 100 to 130 gives 30.
    e.delta = screen - e.position;
    e.position = screen;
    // Handlers get a copy, because one that ends this press erases the map entry e refers to.
    const PointerEvent copy = e;
    if (GameObject* handler = it->second.handler.Get(); handler && handler->ActiveInHierarchy()) {
        Send(*handler, [&](PointerHandler& h) { h.OnDrag(copy); });
    }
}

void UIEventSystem::PointerUp(int pointerId, Vector2 screen) {
    auto it = presses.find(pointerId);
    if (it == presses.end()) return;
    Press press = it->second;
    // Erased before any handler runs, so IsPointerDown is false inside OnPointerUp and a nested
    // release of this id does nothing.
    presses.erase(it);
    press.event.delta = screen - press.event.position;
    press.event.position = screen;
    GameObject* handler = press.handler.Get();
    // A handler that is gone or inactive gets neither release nor click.
    if (!handler || !handler->ActiveInHierarchy()) return;
    const PointerEvent e = press.event;
    Send(*handler, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // Looked up after OnPointerUp, so whatever that handler moved or hid counts; it may also have
    // destroyed its own object, hence the Alive check.
    Graphic* over = TopmostTarget(screen);
    // Handlers are compared, not targets: pressing a button's icon and releasing on its label
    // still clicks when both lead up to the same object.
    if (handler->Alive() && HandlerFor(over ? over->GetGameObject() : nullptr) == handler) {
        Send(*handler, [&](PointerHandler& h) { h.OnPointerClick(e); });
    }
}

void UIEventSystem::CancelAll() {
    // PointerUp erases from presses, so the ids and last positions are copied out first.
    std::vector<std::pair<int, Vector2>> open;
    for (const auto& [id, press] : presses) open.emplace_back(id, press.event.position);
    for (const auto& [id, pos] : open) PointerUp(id, pos);
}

}  // namespace varn
