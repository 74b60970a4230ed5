// A rectangle of the UI laid out in its parent's rectangle: anchors, pivot, anchored position and
// size, turned by its object's rotation about z and scaled by its local scale. Screen points are
// game-view pixels with the origin at the bottom left.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace varn {

class Canvas;

class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;     // the pivot's offset from the anchors' point, in parent units
    Vector2 sizeDelta{100, 100};  // size beyond what the anchors span

    // The size in this rectangle's own units.
    Vector2 Size() const;
    // Where the pivot is on the screen, and the move that puts it at a screen point.
    Vector2 Position() const;
    void SetPosition(Vector2 screen);

    // Own units are measured from the pivot; the rectangle spans -pivot*size .. (1-pivot)*size.
    Vector2 LocalToScreen(Vector2 local) const;
    Vector2 ScreenToLocal(Vector2 screen) const;
    // Bottom-left, top-left, top-right, bottom-right on the screen.
    std::array<Vector2, 4> ScreenCorners() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The anchored position in the parent that puts the pivot at this screen point.
    Vector2 ScreenPointToAnchoredPosition(Vector2 screen) const;

    // Screen pixels per own unit (for sizing text and sprites).
    float ScreenScale() const;
    // The nearest canvas at or above this rectangle, or null.
    Canvas* GetCanvas() const;

    void Describe(Fields& f) override;

private:
    struct Affine;  // own units to screen pixels
    struct Chain;   // this rectangle and those above it, laid out once per query
};

}  // namespace varn
