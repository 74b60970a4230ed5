/*
 * Builds the advert's picture once, in the constructor, as a tree of UI objects under one canvas
 * root. After that the owner drives it through the setters, which touch only the seconds, the hint
 * and the close button. Each setter first tests its Ref and skips a value that is already shown,
 * so calling them every frame changes nothing needlessly. The destructor takes the whole tree down
 * through the root.
 */
#include "platform/services/AdOverlay.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {

struct Layout {
    Vector2 anchor;
    Vector2 position;
    Vector2 size;
};

GameObject* AddRect(Scene& scene, const char* name, Transform* parent, const Layout& l) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* r = o->AddComponent<UIRect>();
    r->anchorMin = r->anchorMax = l.anchor;
    r->anchoredPosition = l.position;
    r->sizeDelta = l.size;
    return o;
}

Image* AddImage(GameObject* o, const char* sprite) {
    auto* image = o->AddComponent<Image>();
    image->sprite = Sprite::Load(o->scene.Engine().Resources(), sprite);
    return image;
}

Text* AddText(GameObject* o, const std::string& text, int fontSize) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    return t;
}

}  // namespace

AdOverlay::AdOverlay(Scene& scene, const std::string& caption, std::function<void()> onClose) : scene(scene) {
    GameObject* r = scene.CreateObject("AdvertOverlay");
    r->AddComponent<Canvas>()->sortingOrder = SortingOrder;
    r->AddComponent<UIRect>();
    root = Ref<GameObject>(r);
    Transform* parent = &r->transform;

    GameObject* backdrop = AddRect(scene, "Backdrop", parent, {{0.5f, 0.5f}, {}, {0, 0}});
    // AddRect leaves both anchors at the centre with zero size; moving them to opposite corners
    // stretches the backdrop over its parent.
    auto* backRect = backdrop->GetComponent<UIRect>();
    backRect->anchorMin = {0, 0};
    backRect->anchorMax = {1, 1};
    AddImage(backdrop, "UI/Advert/Backdrop");  // a touch target: nothing beneath gets a press

    // The poster is no touch target, so a press on it lands on the backdrop behind.
    AddImage(AddRect(scene, "Poster", parent, {{0.5f, 0.5f}, {0, 20}, {900, 1200}}), "UI/Advert/Poster")
        ->raycastTarget = false;
    AddText(AddRect(scene, "Caption", parent, {{0.5f, 1}, {0, -130}, {700, 90}}), caption, 52);

    GameObject* ring = AddRect(scene, "Countdown", parent, {{1, 1}, {-130, -130}, {160, 160}});
    AddImage(ring, "UI/Advert/Countdown")->raycastTarget = false;
    // A child of the ring, so it is placed relative to the ring. The text stays empty until the
    // first SetSecondsLeft.
    seconds = Ref<Text>(
        AddText(AddRect(scene, "Seconds", &ring->transform, {{0.5f, 0.5f}, {}, {140, 140}}), "", 64));

    hint = Ref<Text>(AddText(AddRect(scene, "Hint", parent, {{0.5f, 0}, {0, 200}, {960, 90}}), "", 44));

    GameObject* c = AddRect(scene, "Close", parent, {{0, 1}, {130, -130}, {120, 120}});
    AddImage(c, "UI/Advert/Close");
    c->AddComponent<Button>()->AddListener(std::move(onClose));
    close = Ref<GameObject>(c);
}

AdOverlay::~AdOverlay() {
    if (root) scene.Destroy(root.Get());
}

void AdOverlay::SetSecondsLeft(int value) {
    // shownSeconds starts at -1, so a first value of 0 or more is written.
    if (value == shownSeconds || !seconds) return;
    shownSeconds = value;
    seconds->text = std::to_string(value);
}

void AdOverlay::SetHint(const std::string& text) {
    if (hint && hint->text != text) hint->text = text;
}

void AdOverlay::ShowClose(bool show) {
    if (close && close->ActiveSelf() != show) close->SetActive(show);
}

bool AdOverlay::CloseShown() const {
    return close && close->ActiveSelf();
}

}  // namespace varn
