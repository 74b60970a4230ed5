#include "platform/ui/UIRect.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<UIRect>("UIRect");

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 LerpV(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

// p' = M p + t, with M = [a b; c d].
struct UIRect::Affine {
    float a = 1, b = 0, c = 0, d = 1;
    Vector2 t;

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    Vector2 Invert(Vector2 q) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {};
        const Vector2 r{q.x - t.x, q.y - t.y};
        return {(d * r.x - b * r.y) / det, (-c * r.x + a * r.y) / det};
    }
    // This after other: p -> this(other(p)).
    Affine Then(const Affine& inner) const {
        Affine o;
        o.a = a * inner.a + b * inner.c;
        o.b = a * inner.b + b * inner.d;
        o.c = c * inner.a + d * inner.c;
        o.d = c * inner.b + d * inner.d;
        o.t = Apply(inner.t);
        return o;
    }
};

const UIRect* UIRect::ParentRect() const {
    if (gameObject->GetComponent<Canvas>()) return nullptr;
    const Transform* p = transform->Parent();
    return p ? p->gameObject->GetComponent<UIRect>() : nullptr;
}

Canvas* UIRect::GetCanvas() const {
    return gameObject->GetComponentInParent<Canvas>();
}

// A canvas spans the screen in reference units; a rectangle outside any canvas spans it in pixels.
Vector2 UIRect::ParentSize() const {
    if (const UIRect* p = ParentRect()) return p->Size();
    const float s = ScreenScale();
    return {Screen::Width() / s, Screen::Height() / s};
}

Vector2 UIRect::ParentMin() const {
    if (const UIRect* p = ParentRect()) return Mul(p->pivot, p->Size()) * -1.0f;
    return {};
}

Vector2 UIRect::Size() const {
    if (gameObject->GetComponent<Canvas>()) return ParentSize();
    return Mul(anchorMax - anchorMin, ParentSize()) + sizeDelta;
}

Vector2 UIRect::PivotInParent() const {
    const Vector2 parentMin = ParentMin();
    const Vector2 parentSize = ParentSize();
    const Vector2 lo = parentMin + Mul(anchorMin, parentSize);
    const Vector2 hi = parentMin + Mul(anchorMax, parentSize);
    return LerpV(lo, hi, pivot) + anchoredPosition;
}

UIRect::Affine UIRect::ToScreen() const {
    if (gameObject->GetComponent<Canvas>()) {
        // The canvas fills the game view from its lower-left corner.
        const float s = ScreenScale();
        Affine root;
        root.a = root.d = s;
        root.t = Mul(pivot, Size()) * s;
        return root;
    }
    const float angle = transform->localRotation.EulerAngles().z * 3.14159265358979f / 180.0f;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const Vector3 scale = transform->localScale;
    Affine local;
    local.a = cs * scale.x;
    local.b = -sn * scale.y;
    local.c = sn * scale.x;
    local.d = cs * scale.y;
    local.t = PivotInParent();
    const UIRect* parent = ParentRect();
    if (!parent) {
        Affine pixels;
        pixels.a = pixels.d = ScreenScale();
        return pixels.Then(local);
    }
    return parent->ToScreen().Then(local);
}

float UIRect::ScreenScale() const {
    if (const UIRect* p = ParentRect()) {
        const Vector3 s = transform->localScale;
        return p->ScreenScale() * std::sqrt(std::fabs(s.x * s.y));
    }
    const Canvas* canvas = gameObject->GetComponent<Canvas>();
    if (!canvas) canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

Vector2 UIRect::Position() const {
    return LocalToScreen({0, 0});
}

void UIRect::SetPosition(Vector2 screen) {
    anchoredPosition = ScreenPointToAnchoredPosition(screen);
}

Vector2 UIRect::ScreenPointToAnchoredPosition(Vector2 screen) const {
    Vector2 inParent;
    if (const UIRect* p = ParentRect()) {
        inParent = p->ScreenToLocal(screen);
    } else {
        inParent = screen * (1.0f / ScreenScale());
    }
    return inParent - (PivotInParent() - anchoredPosition);
}

Vector2 UIRect::LocalToScreen(Vector2 local) const {
    return ToScreen().Apply(local);
}
Vector2 UIRect::ScreenToLocal(Vector2 screen) const {
    return ToScreen().Invert(screen);
}

std::array<Vector2, 4> UIRect::ScreenCorners() const {
    const Affine m = ToScreen();
    const Vector2 size = Size();
    const Vector2 lo = Mul(pivot, size) * -1.0f;
    const Vector2 hi = lo + size;
    return {m.Apply(lo), m.Apply({lo.x, hi.y}), m.Apply(hi), m.Apply({hi.x, lo.y})};
}

bool UIRect::ContainsScreenPoint(Vector2 screen) const {
    const Vector2 p = ScreenToLocal(screen);
    const Vector2 size = Size();
    const Vector2 lo = Mul(pivot, size) * -1.0f;
    return p.x >= lo.x && p.y >= lo.y && p.x <= lo.x + size.x && p.y <= lo.y + size.y;
}

void UIRect::Describe(Fields& f) {
    f.Field("anchorMin", anchorMin);
    f.Field("anchorMax", anchorMax);
    f.Field("pivot", pivot);
    f.Field("anchoredPosition", anchoredPosition);
    f.Field("sizeDelta", sizeDelta);
}

}  // namespace varn
