/*
 * Turns a scene into SDL geometry once a frame. Draw clears the output, gathers what can be seen
 * into one sorted list and draws it one sorting order at a time, sprite shadows first. Positions
 * are worked out with y up and flipped to SDL's y down as the vertices are made. Prepare fills the
 * picture cache ahead of play and holds its sizes until the view changes size; EndFrame takes a
 * due screenshot, then presents. Particles and trails share one vertex buffer, so each fills it
 * and submits it before the next begins.
 */
#include "platform/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Screen.h"
#include "platform/render/SpritePreparer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace varn {

namespace {

// Two triangles over corners 0 to 3, sharing the diagonal from 0 to 2.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// Texture corners matching SpriteRenderer::WorldCorners: bottom left, bottom right, top right, top left.
constexpr SDL_FPoint kQuadUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
// Particles and trails are small on screen: their pictures are rasterised no larger than this.

SDL_Color ToSdl(Color c) {
    // Adding a half rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes
    // first because a value outside 0 to 1 would not fit the byte.
    auto byte = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// False when the vertices lie wholly outside the view.
bool OnScreen(const SDL_Vertex* v, size_t count, float width, float height) {
    if (count == 0) return false;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    // Compares the bounding box, so a turned quad close to a corner of the view may pass without
    // showing. Touching an edge counts as on screen.
    return maxX >= 0 && minX <= width && maxY >= 0 && minY <= height;
}

// The point of a drawn picture at a fraction of its width from the left and of its height from
// the top, from its corners (bottom left, bottom right, top right, top left) on screen.
SDL_FPoint PictureAt(const SDL_Vertex (&v)[4], float fx, float fy) {
    // Steps along the top edge and down the left edge; the bottom right corner is not read, so the
    // result is exact only when the quad is a parallelogram.
    const SDL_FPoint tl = v[3].position, tr = v[2].position, bl = v[0].position;
    return {tl.x + (tr.x - tl.x) * fx + (bl.x - tl.x) * fy, tl.y + (tr.y - tl.y) * fx + (bl.y - tl.y) * fy};
}

}  // namespace

// The target is kept by reference and its SDL renderer is given to sprites and texts, so it must
// outlive this object.
Renderer::Renderer(RenderTarget& t) : target(t), sprites(t.SdlRenderer()), texts(t.SdlRenderer()) {}

Renderer::~Renderer() = default;

void Renderer::PollInput(Scene& scene) {
    target.PumpEvents();
    const GameView view = target.View();
    // Read after the events, since handling them may change the size of the view.
    scene.Engine().View().SetSize(view.width, view.height);
}

void Renderer::ScreenshotAt(double seconds, std::string file) {
    // A new request replaces one still pending, and the result of an earlier one is forgotten.
    screenshot = Screenshot{seconds, std::move(file)};
    screenshotWritten = false;
}

Renderer::Projection Renderer::ProjectionOf(const Camera& camera) {
    Projection p;
    p.origin = camera.WorldToScreen({0, 0, 0}) + Vector3{camera.drawShake.x, camera.drawShake.y, 0};
    p.x = camera.WorldToScreen({1, 0, 0}) - p.origin;
    p.y = camera.WorldToScreen({0, 1, 0}) - p.origin;
    p.z = camera.WorldToScreen({0, 0, 1}) - p.origin;
    p.ppu = camera.PixelsPerUnit();
    p.viewWidth = camera.ScreenWidth();
    p.viewHeight = camera.ScreenHeight();
    return p;
}

void Renderer::CollectItems(Scene& scene, const Projection& view) {
    items.clear();
    auto add = [&](Component* c, Kind kind, int order) {
        const Vector3 p = c->GetTransform()->Position();
        // Depth is taken at the ground point under the object, so raising it does not change its
        // place in the order. The index is the list's size before the push, which numbers the
        // items as they are collected.
        items.push_back({c, kind, order, view.Flat({p.x, 0, p.z}).z, uint32_t(items.size())});
    };
    scene.FindObjectsOfType(foundSprites);
    for (SpriteRenderer* s : foundSprites) {
        // A fully transparent sprite is left out here, so it casts no shadow either.
        if (s->Enabled() && s->sprite && s->color.a > 0) add(s, Kind::Sprite, s->sortingOrder);
    }
    scene.FindObjectsOfType(foundParticles);
    for (ParticleSystem* ps : foundParticles) {
        if (ps->Enabled() && ps->ParticleCount() > 0) add(ps, Kind::Particles, ps->sortingOrder);
    }
    scene.FindObjectsOfType(foundTrails);
    for (TrailRenderer* t : foundTrails) {
        if (t->Enabled() && t->PointCount() > 0) add(t, Kind::Trail, t->sortingOrder);
    }
    // Lower orders come first, then the farther things: order 0 at depth 9, order 0 at depth 5,
    // order 1 at depth 20. std::sort does not keep equal items in place, so the index settles full
    // ties.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.index < b.index;
    });
}

void Renderer::Draw(Scene& scene) {
    SDL_Renderer* r = target.SdlRenderer();
    sprites.SetFrame(scene.time.frameCount);
    texts.SetFrame(scene.time.frameCount);
    const GameView gameView = target.View();
    // Only a change of size ends the hold; a view that merely moved within the output keeps its
    // prepared pictures.
    if (sprites.HoldsNewSizes() &&
        (gameView.width != preparedView.width || gameView.height != preparedView.height)) {
        sprites.HoldNewSizes(false);  // the pictures were made for another scale
    }
    scene.Engine().View().SetSize(gameView.width, gameView.height);

    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);  // the bars beside a letterboxed view
    const SDL_Rect viewport{gameView.x, gameView.y, gameView.width, gameView.height};
    // SDL counts the clip rectangle from the viewport's corner, hence 0, 0 and not the view's own
    // position.
    const SDL_Rect clip{0, 0, gameView.width, gameView.height};
    SDL_RenderSetViewport(r, &viewport);
    SDL_RenderSetClipRect(r, &clip);

    const Camera* camera = scene.Engine().Cameras().Main();
    const SDL_Color background = ToSdl(camera ? camera->backgroundColor : Color::Black());
    // The background is painted opaque, whatever alpha the camera's colour has. The null rectangle
    // below fills the viewport alone, so the bars stay black.
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(r, nullptr);
    // Reset before the early return, so a frame with no camera or a covered field reports zeros.
    spritesDrawn = particlesDrawn = trailsDrawn = 0;
    if (!camera || FieldCovered(scene)) return;

    const Projection view = ProjectionOf(*camera);
    CollectItems(scene, view);
    // Takes the sorted list in runs of equal order: orders 0, 0, 1 give the runs [0, 2) and [2,
    // 3). Each run is walked twice, so the sort must already have put equal orders side by side.
    for (size_t first = 0; first < items.size();) {
        // Shadows of one sorting order fall on what lies below it, under that order's sprites.
        size_t end = first;
        while (end < items.size() && items[end].order == items[first].order) ++end;
        for (size_t i = first; i < end; ++i) {
            if (items[i].kind != Kind::Sprite) continue;
            // The cast holds because CollectItems stores each kind together with a component of
            // the matching type.
            auto& s = static_cast<SpriteRenderer&>(*items[i].component);
            if (s.shadow) DrawShadow(view, s);
        }
        for (size_t i = first; i < end; ++i) {
            switch (items[i].kind) {
                case Kind::Sprite:
                    DrawSprite(view, static_cast<SpriteRenderer&>(*items[i].component));
                    break;
                case Kind::Particles:
                    DrawParticles(view, static_cast<ParticleSystem&>(*items[i].component));
                    break;
                case Kind::Trail:
                    DrawTrail(view, static_cast<TrailRenderer&>(*items[i].component));
                    break;
            }
        }
        first = end;
    }
}

bool Renderer::FieldCovered(const Scene& scene) {
    scene.FindObjectsOfType(foundImages);
    // The image must be fully opaque: one fading in at alpha 0.9 still shows the field behind it,
    // so the field is drawn.
    return std::any_of(foundImages.begin(), foundImages.end(), [](const Image* image) {
        return image->coversScreen && image->Enabled() && image->color.a >= 1;
    });
}

void Renderer::DrawSprite(const Projection& view, SpriteRenderer& s) {
    const bool flat = s.LiesOnGround();
    const auto corners = s.WorldCorners();
    SDL_Vertex v[4];
    const SDL_Color color = ToSdl(s.color);
    for (int i = 0; i < 4; ++i) {
        // A lying sprite takes the true projection; on a standing one each unit of height adds ppu
        // pixels, so the camera's tilt does not squash it.
        const Vector3 p = flat ? view.Flat(corners[i]) : view.Upright(corners[i]);
        // The projection counts y from the bottom and SDL from the top: in a view 720 high, 100
        // becomes 620.
        v[i] = {{p.x, view.viewHeight - p.y}, color, kQuadUv[i]};
    }
    // Tested before the cache is asked, so a sprite out of view requests no raster.
    if (!OnScreen(v, 4, view.viewWidth, view.viewHeight)) return;

    const Vector3 scale = s.GetTransform()->LossyScale();
    const Vector2 size = s.sprite->Size();
    const SpriteCache::Raster& raster =
        sprites.GetTiled(*s.sprite, SpritePreparer::DrawnPixels(size.x * scale.x, view.ppu),
                         SpritePreparer::DrawnPixels(size.y * scale.y, view.ppu));
    if (raster.tiles.empty()) return;
    SDL_Renderer* r = target.SdlRenderer();
    if (raster.texture) {
        SDL_RenderGeometry(r, raster.texture, v, 4, kQuadIndices, 6);
    } else {
        // An over-large picture in strips: each drawn over its own part of the quad.
        for (const SpriteCache::Tile& t : raster.tiles) {
            // The tile's x and y are fractions of the whole picture, with y0 its upper edge: x0 =
            // 0.5 and x1 = 1 cover the right half of the quad. Its u and v address the tile's own
            // texture. Corners keep the order of v, as the shared indices and PictureAt expect.
            const SDL_Vertex tv[4] = {{PictureAt(v, t.x0, t.y1), color, {t.u0, t.v1}},
                                      {PictureAt(v, t.x1, t.y1), color, {t.u1, t.v1}},
                                      {PictureAt(v, t.x1, t.y0), color, {t.u1, t.v0}},
                                      {PictureAt(v, t.x0, t.y0), color, {t.u0, t.v0}}};
            // Each strip is tested by itself, so only those reaching the view are sent.
            if (OnScreen(tv, 4, view.viewWidth, view.viewHeight))
                SDL_RenderGeometry(r, t.texture, tv, 4, kQuadIndices, 6);
        }
    }
    ++spritesDrawn;
}

void Renderer::DrawShadow(const Projection& view, SpriteRenderer& s) {
    const Vector3 scale = s.GetTransform()->LossyScale();
    const Vector2 size = s.sprite->Size();
    const SpriteCache::Raster& raster =
        sprites.GetWithShadow(*s.sprite, SpritePreparer::DrawnPixels(size.x * scale.x, view.ppu),
                              SpritePreparer::DrawnPixels(size.y * scale.y, view.ppu));
    // The size check also protects the divisions below.
    if (!raster.shadow || raster.width <= 0 || raster.height <= 0) return;

    const bool flat = s.LiesOnGround();
    // The margin around the shadow picture as a fraction of the raster: 8 pixels on a width of 200
    // give 0.04. WorldCorners takes it so that the quad matches the padded picture.
    const Vector2 pad{float(raster.shadowPad) / float(raster.width),
                      float(raster.shadowPad) / float(raster.height)};
    const auto corners = s.WorldCorners(pad);
    const Vector3 direction = kShadowDirection.Normalized();
    // The shadow fades with its sprite: at alpha 0.5 it is drawn at 0.38 * 0.5 = 0.19.
    const SDL_Color color = ToSdl({0, 0, 0, kShadowAlpha * s.color.a});
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // A standing corner 2 units up lands 2 * 0.55 = 1.1 units along the light, while one at
        // height 0 stays put. A lying corner moves 0.12 at height 0 and 0.67 at height 1; below
        // the ground it counts as height 0.
        const Vector3 c = corners[i];
        // Lying down, the shadow is the sprite moved a little along the light; standing, it is the
        // sprite laid on the ground from its foot, longer the higher the point.
        const float along = flat ? kFlatShadowOffset + std::max(c.y, 0.0f) * kShadowLengthPerHeight
                                 : c.y * kShadowLengthPerHeight;
        const Vector3 p = view.Flat(Vector3(c.x, 0, c.z) + direction * along);
        v[i] = {{p.x, view.viewHeight - p.y}, color, kQuadUv[i]};
    }
    if (!OnScreen(v, 4, view.viewWidth, view.viewHeight)) return;
    SDL_RenderGeometry(target.SdlRenderer(), raster.shadow, v, 4, kQuadIndices, 6);
}

void Renderer::DrawParticles(const Projection& view, ParticleSystem& ps) {
    SDL_Texture* texture = nullptr;
    float aspect = 1;  // height over width of the picture
    if (ps.sprite) {
        const Vector2 size = ps.sprite->Size();
        // A picture without width is treated as square, which avoids dividing by zero.
        aspect = size.x > 0 ? size.y / size.x : 1;
        // The larger start size times the larger life factor, so one raster serves the whole
        // system: start sizes 0.2 and 0.5 with factors 1 and 2 ask for 1 unit.
        const float largest = std::max(std::fabs(ps.startSize.x), std::fabs(ps.startSize.y)) *
                              std::max(std::fabs(ps.sizeOverLifeStart), std::fabs(ps.sizeOverLifeEnd));
        texture = sprites
                      .Get(*ps.sprite, SpritePreparer::EffectPixels(largest, view.ppu),
                           SpritePreparer::EffectPixels(largest * aspect, view.ppu))
                      .texture;
    } else {
        texture = sprites.SoftDot();
    }
    if (!texture) return;

    // The picture's right and up edges, per world unit of size, on screen.
    bool upright = true;
    // Unless the facing says otherwise, the picture faces the screen: one unit of size is ppu
    // pixels both across and up.
    Vector3 right{view.ppu, 0, 0}, up{0, view.ppu, 0};
    if (ps.facing == ParticleSystem::Facing::Ground) {
        upright = false;
        right = view.x;
        up = view.z;
    } else if (ps.facing == ParticleSystem::Facing::Local) {
        // With a unit forward vector, 0.5 is a tilt of 30 degrees from level. Up to there the
        // picture counts as standing, beyond it as lying, and its axes and centres are projected
        // to match.
        upright = std::fabs(ps.GetTransform()->Forward().y) <= 0.5f;
        const Vector3 r = ps.GetTransform()->Right(), u = ps.GetTransform()->Up();
        right = upright ? view.UprightStep(r) : view.FlatStep(r);
        up = upright ? view.UprightStep(u) : view.FlatStep(u);
    }

    // Local particles are placed by the object's transform, taken apart once: it is affine.
    const auto& particles = ps.Particles();
    const bool local = ps.simulationSpace == ParticleSystem::Space::Local;
    // Where the origin and the three unit points land gives the whole transform, so each particle
    // costs a sum rather than a call. World-space particles get plain axes and no offset, and pass
    // through the same sum unchanged.
    const Vector3 o = local ? ps.GetTransform()->TransformPoint({0, 0, 0}) : Vector3();
    const Vector3 tx = local ? ps.GetTransform()->TransformPoint({1, 0, 0}) - o : Vector3::Right();
    const Vector3 ty = local ? ps.GetTransform()->TransformPoint({0, 1, 0}) - o : Vector3::Up();
    const Vector3 tz = local ? ps.GetTransform()->TransformPoint({0, 0, 1}) - o : Vector3::Forward();
    spots.clear();
    for (uint32_t i = 0; i < particles.size(); ++i) {
        const ParticleSystem::Particle& p = particles[i];
        if (p.color.a <= 0 || p.size <= 0) continue;
        const Vector3 w = o + tx * p.position.x + ty * p.position.y + tz * p.position.z;
        // Depth comes from the ground point below, as for whole items. The index leads back to the
        // particle after sorting.
        spots.push_back({view.Flat({w.x, 0, w.z}).z, i, upright ? view.Upright(w) : view.Flat(w)});
    }
    // Farther first, then in the order they were born.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });

    vertices.clear();
    for (const Spot& spot : spots) {
        const ParticleSystem::Particle& p = particles[spot.index];
        const SDL_Color color = ToSdl(p.color);
        // Size is the width, and aspect gives the height: size 2 with aspect 0.5 makes a quad 2
        // wide and 1 high. The halves reach from the centre to the edges.
        const Vector3 hx = right * (p.size * 0.5f), hy = up * (p.size * 0.5f * aspect);
        const Vector3 c = spot.centre;
        const Vector3 corner[4] = {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
        SDL_Vertex quad[4];
        for (int k = 0; k < 4; ++k)
            quad[k] = {{corner[k].x, view.viewHeight - corner[k].y}, color, kQuadUv[k]};
        // Dropped before joining the batch, so the count below covers only quads that were sent.
        if (!OnScreen(quad, 4, view.viewWidth, view.viewHeight)) continue;
        vertices.insert(vertices.end(), quad, quad + 4);
    }
    const int quads = int(vertices.size() / 4);
    Submit(texture, quads);
    particlesDrawn += quads;
}

// Builds a ribbon with one quad between each pair of neighbouring points, so n points give n - 1
// quads. The picture's width lies across the ribbon and its height runs along it.
void Renderer::DrawTrail(const Projection& view, TrailRenderer& trail) {
    trail.Vertices(trailPoints);
    const size_t n = trailPoints.size();
    if (n < 2) return;

    SDL_Texture* texture = nullptr;
    if (trail.sprite) {
        const Vector2 size = trail.sprite->Size();
        const float aspect = size.x > 0 ? size.y / size.x : 1;
        const float widest = std::max(std::fabs(trail.startWidth), std::fabs(trail.endWidth));
        texture = sprites
                      .Get(*trail.sprite, SpritePreparer::EffectPixels(widest, view.ppu),
                           SpritePreparer::EffectPixels(widest * aspect, view.ppu))
                      .texture;
    } else {
        texture = sprites.SoftStrip();
    }
    if (!texture) return;

    // The path in the plane the ribbon is built in: the ground's x-z plane for a lying ribbon, the
    // screen for a standing one; and its length so far at each point, which the picture follows.
    const bool ground = trail.facing == TrailRenderer::Facing::Ground;
    trailPath.clear();
    trailLengths.clear();
    float length = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 w = trailPoints[i].position;
        const Vector3 s = ground ? Vector3() : view.Upright(w);
        // Lengths are world units on the ground and pixels on screen. The mix is harmless, as only
        // their ratio to the total is used.
        trailPath.push_back(ground ? Vector2(w.x, w.z) : Vector2(s.x, s.y));
        if (i > 0) length += (trailPath[i] - trailPath[i - 1]).Length();
        trailLengths.push_back(length);
    }
    // A trail that has not moved has no direction, and its length would be a zero divisor in
    // edges.
    if (length <= 1e-6f) return;

    // Across the path at a point, to the left of the way it went; nothing where it stood still.
    auto acrossAt = [&](size_t i) -> std::optional<Vector2> {
        // The direction runs from the next point to the previous one, towards the head at index 0;
        // the ends use themselves in place of the missing neighbour. Heading along (1, 0) gives
        // (0, 1), which is to the left.
        const Vector2 d = trailPath[i > 0 ? i - 1 : 0] - trailPath[std::min(i + 1, n - 1)];
        const float len = d.Length();
        if (len <= 1e-6f) return std::nullopt;
        return Vector2(-d.y / len, d.x / len);
    };
    Vector2 across{1, 0};
    for (size_t i = 0; i < n; ++i) {
        if (const auto a = acrossAt(i)) {
            across = *a;  // a path that starts with points on top of each other takes its first real way
            break;
        }
    }
    auto edges = [&](size_t i, SDL_Vertex& left, SDL_Vertex& right) {
        // Where the path stands still, the direction left by the previous call is kept, so edges
        // must be called from the first point onwards.
        if (const auto a = acrossAt(i)) across = *a;
        const TrailRenderer::Vertex& p = trailPoints[i];
        const float half = p.width * 0.5f;
        Vector3 l, r;
        if (ground) {
            const Vector3 off(across.x * half, 0, across.y * half);
            l = view.Flat(p.position + off);
            r = view.Flat(p.position - off);
        } else {
            // The path is already in pixels here, so the half width is scaled by ppu to match.
            const Vector3 c(trailPath[i].x, trailPath[i].y, 0),
                off(across.x * half * view.ppu, across.y * half * view.ppu, 0);
            l = c + off;
            r = c - off;
        }
        const SDL_Color color = ToSdl(p.color);
        // Runs from 0 at the head to 1 at the tail: lengths 0, 3 and 10 give 0, 0.3 and 1.
        // Following length rather than index keeps the picture even when points are unevenly
        // spaced.
        const float v = trailLengths[i] / length;
        left = {{l.x, view.viewHeight - l.y}, color, {0, v}};
        right = {{r.x, view.viewHeight - r.y}, color, {1, v}};
    };

    vertices.clear();
    SDL_Vertex l0, r0, l1, r1;
    edges(0, l0, r0);
    for (size_t i = 1; i < n; ++i) {
        edges(i, l1, r1);
        // Corners as a sprite's: bottom left, bottom right, top right, top left, the head at the top.
        vertices.push_back(l1);
        // Neighbouring quads share an edge: the pair made for this point is kept as the next
        // quad's upper side, so the ribbon has no gaps.
        vertices.push_back(r1);
        vertices.push_back(r0);
        vertices.push_back(l0);
        l0 = l1;
        r0 = r1;
    }
    if (!OnScreen(vertices.data(), vertices.size(), view.viewWidth, view.viewHeight)) return;
    Submit(texture, int(n - 1));
    ++trailsDrawn;
}

void Renderer::Submit(SDL_Texture* texture, int quads) {
    // Draws the first quads * 4 entries of vertices in one call; the caller must have filled them
    // with four corners per quad.
    if (quads <= 0) return;
    const size_t needed = size_t(quads) * 6;
    while (quadIndices.size() < needed) {
        // The table only grows, so later batches of that size or less reuse it. With one quad's 6
        // indices held, base is 4 and 4 5 6 4 6 7 is added.
        const int base = int(quadIndices.size() / 6) * 4;
        for (const int k : kQuadIndices) quadIndices.push_back(base + k);
    }
    SDL_RenderGeometry(target.SdlRenderer(), texture, vertices.data(), quads * 4, quadIndices.data(),
                       int(needed));
}

void Renderer::Prepare(Scene& scene) {
    const Camera* camera = scene.Engine().Cameras().Main();
    // Without a camera there is no scale to rasterise at, so any earlier preparation is left as it
    // was.
    if (!camera) return;
    const auto started = std::chrono::steady_clock::now();
    const int rasterised = sprites.RasterizeCount();
    // The hold is lifted first: under it, a picture wanted at a new size would be drawn from a
    // near one rather than rasterised.
    sprites.HoldNewSizes(false);
    sprites.ReleasePrepared();
    ResourceStore& resources = scene.Engine().Resources();
    SpritePreparer preparer(sprites, resources, camera->PixelsPerUnit());
    for (const GameObject* root : scene.RootObjects()) preparer.PrepareTree(*root);
    // Templates are included so that objects made from them during play find their pictures ready.
    for (const GameObject* root : resources.Templates().RootObjects()) preparer.PrepareTree(*root);
    sprites.FinishPreparing();
    sprites.HoldNewSizes(true);
    // Draw compares this with the current view and ends the hold once the size differs.
    preparedView = target.View();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    Log::Info("Renderer: " + std::to_string(preparer.Pictures()) + " pictures ready, " +
              std::to_string(sprites.RasterizeCount() - rasterised) + " rasterised in " +
              std::to_string(ms.count()) + " ms");
}

void Renderer::EndFrame(Scene& scene) {
    // The small tolerance lets a clock that has summed to 1.9999999 count as 2, rather than
    // waiting one more frame.
    if (screenshot && scene.time.unscaledTime >= screenshot->seconds - 1e-6) {
        // Read before Present, after which SDL no longer promises what the back buffer holds.
        const std::optional<Bitmap> frame = target.ReadPixels();
        screenshotWritten = frame && frame->SavePng(screenshot->file);
        if (screenshotWritten) Log::Info("Renderer: screenshot written to " + screenshot->file);
        // Cleared even when reading or saving failed: the request is tried once, and
        // ScreenshotWritten tells how it went.
        screenshot.reset();
    }
    SDL_Renderer* r = target.SdlRenderer();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
    target.Present();
    // Trimming runs on every 60th frame only, so an idle raster can outlast the limit a little.
    if (scene.time.frameCount % 60 == 0) {
        sprites.Trim(scene.time.frameCount, kMaxIdleFrames);
        texts.Trim(scene.time.frameCount, kMaxIdleFrames);
    }
}

}  // namespace varn
