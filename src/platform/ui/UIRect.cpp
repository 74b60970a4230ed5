#include "platform/ui/UIRect.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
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

// This rectangle and the ones above it (each in the next one's rectangle) up to the top of its tree,
// each looked up once, with their scales and sizes worked out from the top down.
// A chain is laid out for every query (health bars ask thousands a frame), so the levels of an
// ordinary tree sit in place and only a deeper one goes on to the heap.
struct UIRect::Chain {
    struct Level {
        const UIRect* rect = nullptr;
        float scale = 1;  // screen pixels per own unit
        Vector2 size;
    };
    std::array<Level, 12> inPlace;  // [0] is this one
    std::vector<Level> deeper;      // the levels beyond those in place
    size_t count = 0;
    const Canvas* topCanvas = nullptr;  // on the top rectangle itself: it spans the screen

    Level& At(size_t i) { return i < inPlace.size() ? inPlace[i] : deeper[i - inPlace.size()]; }
    const Level& At(size_t i) const { return i < inPlace.size() ? inPlace[i] : deeper[i - inPlace.size()]; }
    void Add(const UIRect* r) {
        if (count < inPlace.size()) {
            inPlace[count] = {r};
        } else {
            deeper.push_back({r});
        }
        ++count;
    }

    explicit Chain(const UIRect& self) {
        for (const UIRect* r = &self; r;) {
            Add(r);
            if ((topCanvas = r->GetGameObject()->GetComponent<Canvas>())) break;
            const Transform* p = r->GetTransform()->Parent();
            r = p ? p->gameObject->GetComponent<UIRect>() : nullptr;
        }
        const size_t n = count;
        const Canvas* canvas = topCanvas ? topCanvas : At(n - 1).rect->GetCanvas();
        At(n - 1).scale = canvas ? canvas->ScaleFactor() : 1.0f;
        for (size_t i = n - 1; i-- > 0;) {
            const Vector3 s = At(i).rect->GetTransform()->LocalScale();
            At(i).scale = At(i + 1).scale * std::sqrt(std::fabs(s.x * s.y));
        }
        for (size_t i = n; i-- > 0;) {
            const UIRect& r = *At(i).rect;
            const Vector2 parentSize = ParentSize(i);
            At(i).size = topCanvas && i == n - 1 ? parentSize
                                                 : Mul(r.anchorMax - r.anchorMin, parentSize) + r.sizeDelta;
        }
    }

    bool HasParent(size_t i) const { return i + 1 < count; }
    // A canvas spans the screen in reference units; a rectangle outside any canvas spans it in pixels.
    Vector2 ParentSize(size_t i) const {
        if (HasParent(i)) return At(i + 1).size;
        const Screen& view = At(i).rect->Engine().View();
        return {view.Width() / At(i).scale, view.Height() / At(i).scale};
    }
    // The parent rectangle's lower-left corner in parent units.
    Vector2 ParentMin(size_t i) const {
        if (HasParent(i)) return Mul(At(i + 1).rect->pivot, At(i + 1).size) * -1.0f;
        return {};
    }
    Vector2 PivotInParent(size_t i) const {
        const UIRect& r = *At(i).rect;
        const Vector2 parentMin = ParentMin(i);
        const Vector2 parentSize = ParentSize(i);
        const Vector2 lo = parentMin + Mul(r.anchorMin, parentSize);
        const Vector2 hi = parentMin + Mul(r.anchorMax, parentSize);
        return LerpV(lo, hi, r.pivot) + r.anchoredPosition;
    }
    // Own units of rectangle i to screen pixels.
    Affine ToScreen(size_t i) const {
        const size_t top = count - 1;
        Affine m;
        if (topCanvas) {
            // The canvas fills the game view from its lower-left corner.
            m.a = m.d = At(top).scale;
            m.t = Mul(At(top).rect->pivot, At(top).size) * At(top).scale;
        } else {
            Affine pixels;
            pixels.a = pixels.d = At(top).scale;
            m = pixels.Then(Local(top));
        }
        for (size_t j = top; j-- > i;) m = m.Then(Local(j));
        return m;
    }
    Affine Local(size_t i) const {
        const Transform& t = *At(i).rect->GetTransform();
        const float angle = t.LocalRotation().EulerAngles().z * 3.14159265358979f / 180.0f;
        const float cs = std::cos(angle), sn = std::sin(angle);
        const Vector3 scale = t.LocalScale();
        Affine local;
        local.a = cs * scale.x;
        local.b = -sn * scale.y;
        local.c = sn * scale.x;
        local.d = cs * scale.y;
        local.t = PivotInParent(i);
        return local;
    }
};

Canvas* UIRect::GetCanvas() const {
    return GetGameObject()->GetComponentInParent<Canvas>();
}

Vector2 UIRect::Size() const {
    return Chain(*this).At(0).size;
}

float UIRect::ScreenScale() const {
    return Chain(*this).At(0).scale;
}

Vector2 UIRect::Position() const {
    return LocalToScreen({0, 0});
}

void UIRect::SetPosition(Vector2 screen) {
    anchoredPosition = ScreenPointToAnchoredPosition(screen);
}

Vector2 UIRect::ScreenPointToAnchoredPosition(Vector2 screen) const {
    const Chain chain(*this);
    Vector2 inParent;
    if (chain.HasParent(0)) {
        inParent = chain.ToScreen(1).Invert(screen);
    } else {
        inParent = screen * (1.0f / chain.At(0).scale);
    }
    return inParent - (chain.PivotInParent(0) - anchoredPosition);
}

Vector2 UIRect::LocalToScreen(Vector2 local) const {
    return Chain(*this).ToScreen(0).Apply(local);
}
Vector2 UIRect::ScreenToLocal(Vector2 screen) const {
    return Chain(*this).ToScreen(0).Invert(screen);
}

std::array<Vector2, 4> UIRect::ScreenCorners() const {
    const Chain chain(*this);
    const Affine m = chain.ToScreen(0);
    const Vector2 size = chain.At(0).size;
    const Vector2 lo = Mul(pivot, size) * -1.0f;
    const Vector2 hi = lo + size;
    return {m.Apply(lo), m.Apply({lo.x, hi.y}), m.Apply(hi), m.Apply({hi.x, lo.y})};
}

bool UIRect::ContainsScreenPoint(Vector2 screen) const {
    const Chain chain(*this);
    const Vector2 p = chain.ToScreen(0).Invert(screen);
    const Vector2 size = chain.At(0).size;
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
