#include "platform/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace varn {

namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// Texture corners matching SpriteRenderer::WorldCorners: bottom left, bottom right, top right, top left.
constexpr SDL_FPoint kQuadUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// False when the quad lies wholly outside the view.
bool OnScreen(const SDL_Vertex (&v)[4], float width, float height) {
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (const SDL_Vertex& p : v) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    return maxX >= 0 && minX <= width && maxY >= 0 && minY <= height;
}

int DrawnPixels(float worldLength, float ppu) {
    return std::max(1, int(std::ceil(std::fabs(worldLength) * ppu)));
}

}  // namespace

Renderer::Renderer(RenderTarget& t) : target(t), sprites(t.SdlRenderer()), texts(t.SdlRenderer()) {}

Renderer::~Renderer() = default;

void Renderer::PollInput(Scene&) {
    target.PumpEvents();
    const GameView view = target.View();
    Screen::SetSize(view.width, view.height);
}

void Renderer::ScreenshotAt(double seconds, std::string file) {
    screenshot = Screenshot{seconds, std::move(file)};
    screenshotWritten = false;
}

std::vector<Renderer::Item> Renderer::CollectSprites(Scene& scene, const Camera& camera) const {
    std::vector<Item> items;
    for (SpriteRenderer* s : scene.FindObjectsOfType<SpriteRenderer>()) {
        if (!s->Enabled() || !s->sprite || s->color.a <= 0) continue;
        const Vector3 p = s->transform->Position();
        items.push_back({s, camera.WorldToScreen({p.x, 0, p.z}).z});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sprite->sortingOrder != b.sprite->sortingOrder)
            return a.sprite->sortingOrder < b.sprite->sortingOrder;
        return a.depth > b.depth;
    });
    return items;
}

void Renderer::Draw(Scene& scene) {
    SDL_Renderer* r = target.SdlRenderer();
    sprites.SetFrame(scene.time.frameCount);
    texts.SetFrame(scene.time.frameCount);
    const GameView view = target.View();
    Screen::SetSize(view.width, view.height);

    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);  // the bars beside a letterboxed view
    const SDL_Rect viewport{view.x, view.y, view.width, view.height};
    const SDL_Rect clip{0, 0, view.width, view.height};
    SDL_RenderSetViewport(r, &viewport);
    SDL_RenderSetClipRect(r, &clip);

    const Camera* camera = Camera::Main();
    const SDL_Color background = ToSdl(camera ? camera->backgroundColor : Color::Black());
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(r, nullptr);
    spritesDrawn = 0;
    if (!camera) return;

    const std::vector<Item> items = CollectSprites(scene, *camera);
    for (size_t first = 0; first < items.size();) {
        // Shadows of one sorting order fall on what lies below it, under that order's sprites.
        size_t end = first;
        while (end < items.size() && items[end].sprite->sortingOrder == items[first].sprite->sortingOrder)
            ++end;
        for (size_t i = first; i < end; ++i) {
            if (items[i].sprite->shadow) DrawShadow(*camera, *items[i].sprite);
        }
        for (size_t i = first; i < end; ++i) DrawSprite(*camera, *items[i].sprite);
        first = end;
    }
}

void Renderer::DrawSprite(const Camera& camera, SpriteRenderer& s) {
    const bool flat = s.LiesOnGround();
    const auto corners = s.WorldCorners();
    const float viewHeight = camera.ScreenHeight();
    SDL_Vertex v[4];
    const SDL_Color color = ToSdl(s.color);
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = flat ? camera.WorldToScreen(corners[i]) : camera.UprightToScreen(corners[i]);
        v[i] = {{p.x, viewHeight - p.y}, color, kQuadUv[i]};
    }
    if (!OnScreen(v, camera.ScreenWidth(), viewHeight)) return;

    const Vector3 scale = s.transform->LossyScale();
    const Vector2 size = s.sprite->Size();
    const float ppu = camera.PixelsPerUnit();
    const SpriteCache::Raster& raster =
        sprites.Get(*s.sprite, DrawnPixels(size.x * scale.x, ppu), DrawnPixels(size.y * scale.y, ppu));
    if (!raster.texture) return;
    SDL_RenderGeometry(target.SdlRenderer(), raster.texture, v, 4, kQuadIndices, 6);
    ++spritesDrawn;
}

void Renderer::DrawShadow(const Camera& camera, SpriteRenderer& s) {
    const Vector3 scale = s.transform->LossyScale();
    const Vector2 size = s.sprite->Size();
    const float ppu = camera.PixelsPerUnit();
    const SpriteCache::Raster& raster = sprites.GetWithShadow(*s.sprite, DrawnPixels(size.x * scale.x, ppu),
                                                              DrawnPixels(size.y * scale.y, ppu));
    if (!raster.shadow || raster.width <= 0 || raster.height <= 0) return;

    const bool flat = s.LiesOnGround();
    const Vector2 pad{float(raster.shadowPad) / float(raster.width),
                      float(raster.shadowPad) / float(raster.height)};
    const auto corners = s.WorldCorners(pad);
    const Vector3 direction = kShadowDirection.Normalized();
    const float viewHeight = camera.ScreenHeight();
    const SDL_Color color = ToSdl({0, 0, 0, kShadowAlpha * s.color.a});
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3 c = corners[i];
        // Lying down, the shadow is the sprite moved a little along the light; standing, it is the
        // sprite laid on the ground from its foot, longer the higher the point.
        const float along = flat ? kFlatShadowOffset + std::max(c.y, 0.0f) * kShadowLengthPerHeight
                                 : c.y * kShadowLengthPerHeight;
        const Vector3 p = camera.WorldToScreen(Vector3(c.x, 0, c.z) + direction * along);
        v[i] = {{p.x, viewHeight - p.y}, color, kQuadUv[i]};
    }
    if (!OnScreen(v, camera.ScreenWidth(), viewHeight)) return;
    SDL_RenderGeometry(target.SdlRenderer(), raster.shadow, v, 4, kQuadIndices, 6);
}

void Renderer::EndFrame(Scene& scene) {
    if (screenshot && scene.time.unscaledTime >= screenshot->seconds - 1e-6) {
        const std::optional<Bitmap> frame = target.ReadPixels();
        screenshotWritten = frame && frame->SavePng(screenshot->file);
        if (screenshotWritten) Log::Info("Renderer: screenshot written to " + screenshot->file);
        screenshot.reset();
    }
    SDL_Renderer* r = target.SdlRenderer();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
    target.Present();
    if (scene.time.frameCount % 60 == 0) {
        sprites.Trim(scene.time.frameCount, kMaxIdleFrames);
        texts.Trim(scene.time.frameCount, kMaxIdleFrames);
    }
}

}  // namespace varn
