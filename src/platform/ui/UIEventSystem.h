// Routes fingers and the mouse to the UI. A press goes to the topmost touch target under it (the
// last drawn: higher canvases, then later siblings) and from there to the nearest object at or
// above it that handles pointers; that object then gets the finger's drags and its release, and a
// click when the release is over it too. Each finger is independent (one holds the stick while
// another presses a card).
#pragma once

#include <map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneSystem.h"
#include "platform/ui/PointerEvent.h"

namespace varn {

class Canvas;
class GameObject;
class Graphic;
class Scene;

class UIEventSystem : public SceneSystem {
public:
    explicit UIEventSystem(Scene& scene) : scene(scene) {}
    Scene& GetScene() const { return scene; }

    void PointerDown(int pointerId, Vector2 screen);
    void PointerMove(int pointerId, Vector2 screen);
    void PointerUp(int pointerId, Vector2 screen);
    // Lifts every finger (the window lost focus).
    void CancelAll();

    // The topmost touch target at a screen point, or null.
    Graphic* TopmostTarget(Vector2 screen) const;
    bool IsPointerDown(int pointerId) const { return presses.count(pointerId) > 0; }

private:
    struct Press {
        Ref<GameObject> handler;
        PointerEvent event;
    };
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    static GameObject* HandlerFor(GameObject* target);
    template <class F>
    static void Send(GameObject& handler, F&& call);

    Scene& scene;
    std::map<int, Press> presses;
};

}  // namespace varn
