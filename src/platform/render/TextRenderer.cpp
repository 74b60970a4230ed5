/*
 * Turns strings into white textures through SDL_ttf and tints them when they are drawn. Measure
 * and Draw both go through Find, which returns a cached entry or renders a new one with a font
 * from Font. SetFrame supplies the frame number that Find stamps on each entry it returns, and
 * Trim later frees entries by that stamp, so the two must use the same frame count. The SDL
 * renderer is borrowed and must outlive this object, whose destructor frees textures made with it.
 */
#include "platform/render/TextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace varn {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

int WrappedAlign(TextRenderer::HAlign a) {
    switch (a) {
        case TextRenderer::HAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextRenderer::HAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* s) {
    // Lets callers pass on a failed render unchecked; the surface stays theirs to free.
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

void Modulate(SDL_Texture* t, Color c) {
    // Clamping comes first, as a value above 1 would not fit a byte. Adding 0.5 rounds to nearest,
    // so 0.5 becomes 128.
    auto byte = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* r) : renderer(r) {
    ttfStarted = TTF_Init() == 0;
    if (!ttfStarted) Log::Error(std::string("TextRenderer: cannot start SDL_ttf: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    for (auto& [key, e] : texts) {
        if (e.fill) SDL_DestroyTexture(e.fill);
        if (e.outline) SDL_DestroyTexture(e.outline);
    }
    for (auto& [key, f] : fonts) {
        // Sizes that failed to open are kept as null. Fonts must be closed before TTF_Quit.
        if (f) TTF_CloseFont(f);
    }
    if (ttfStarted) TTF_Quit();
}

std::filesystem::path TextRenderer::FontFile(bool bold) {
    return std::filesystem::path(kFontFolder) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

TTF_Font* TextRenderer::Font(int size, bool bold) {
    const auto key = std::make_pair(size, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = ttfStarted ? TTF_OpenFont(FontFile(bold).string().c_str(), size) : nullptr;
    // One message covers all sizes and weights, so a missing font does not flood the log.
    if (!f && ttfStarted && !fontMissingLogged) {
        fontMissingLogged = true;
        Log::Error("TextRenderer: cannot open the font " + FontFile(bold).string() +
                   " (fonts-dejavu-core): " + TTF_GetError());
    }
    // A failure is stored as null too, so the file is not tried again on every draw.
    fonts.emplace(key, f);
    return f;
}

const TextRenderer::Entry* TextRenderer::Find(std::string_view text, const Style& style) {
    if (text.empty()) return nullptr;
    // Clamped before the key is built, so sizes 600 and 512 share one entry.
    const int size = std::clamp(style.size, 1, 512);
    const int outline = std::clamp(style.outline, 0, 64);
    // Colours and vertical alignment are left out because they only matter in Draw; one entry
    // serves text that changes colour. Horizontal alignment is in, as it shifts wrapped lines
    // within the texture.
    Key key{std::string(text), size, style.bold, outline, int(style.horizontal)};
    if (auto it = texts.find(key); it != texts.end()) {
        it->second.lastUsed = currentFrame;
        return &it->second;
    }
    TTF_Font* font = Font(size, style.bold);
    if (!font) return nullptr;
    const std::string s(text);
    const SDL_Color white{255, 255, 255, 255};
    // The font is shared by styles of the same size and weight, so alignment and outline are set
    // anew for each render.
    TTF_SetFontWrappedAlign(font, WrappedAlign(style.horizontal));
    Entry e;
    TTF_SetFontOutline(font, 0);
    // A wrap width of 0 breaks lines only at newlines.
    SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, 0);
    if (!fill) return nullptr;
    // The outline adds its thickness on both sides: a fill of 100 by 40 with an outline of 3 makes
    // a box of 106 by 46.
    e.width = fill->w + 2 * outline;
    e.height = fill->h + 2 * outline;
    e.fill = MakeTexture(renderer, fill);
    SDL_FreeSurface(fill);
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
        SDL_Surface* o = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, 0);
        TTF_SetFontOutline(font, 0);
        e.outline = MakeTexture(renderer, o);
        if (o) SDL_FreeSurface(o);
    }
    e.lastUsed = currentFrame;
    // Map nodes do not move, so the pointer holds until Trim erases the entry.
    return &texts.emplace(std::move(key), e).first->second;
}

Vector2 TextRenderer::Measure(std::string_view text, const Style& style) {
    const Entry* e = Find(text, style);
    return e ? Vector2(float(e->width), float(e->height)) : Vector2();
}

void TextRenderer::Draw(std::string_view text, Vector2 anchor, const Style& style) {
    const Entry* e = Find(text, style);
    if (!e || !e->fill) return;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    float left = anchor.x;
    if (style.horizontal == HAlign::Center) left -= e->width * 0.5f;
    if (style.horizontal == HAlign::Right) left -= float(e->width);
    float bottom = anchor.y;
    if (style.vertical == VAlign::Middle) bottom -= e->height * 0.5f;
    if (style.vertical == VAlign::Top) bottom -= float(e->height);
    // In a view 960 high, a box 40 high with its bottom at 100 starts at row 820.
    const float top = float(view.h) - bottom - float(e->height);  // SDL counts rows from the top
    // Must be the same clamp as in Find, or the fill would sit off centre in its outline.
    const int outline = std::clamp(style.outline, 0, 64);
    // Drawn before the fill, which then covers the middle of it.
    if (e->outline) {
        int w = 0, h = 0;
        SDL_QueryTexture(e->outline, nullptr, nullptr, &w, &h);
        Modulate(e->outline, style.outlineColor);
        const SDL_FRect r{left, top, float(w), float(h)};
        SDL_RenderCopyF(renderer, e->outline, nullptr, &r);
    }
    int w = 0, h = 0;
    SDL_QueryTexture(e->fill, nullptr, nullptr, &w, &h);
    Modulate(e->fill, style.color);
    const SDL_FRect r{left + float(outline), top + float(outline), float(w), float(h)};
    SDL_RenderCopyF(renderer, e->fill, nullptr, &r);
}

void TextRenderer::Trim(int64_t frame, int64_t maxIdleFrames) {
    std::erase_if(texts, [&](auto& item) {
        const Entry& e = item.second;
        // With a limit of 60 at frame 100, a text last used at frame 40 stays and one from frame
        // 39 goes.
        if (frame - e.lastUsed <= maxIdleFrames) return false;
        if (e.fill) SDL_DestroyTexture(e.fill);
        if (e.outline) SDL_DestroyTexture(e.outline);
        return true;
    });
}

}  // namespace varn
