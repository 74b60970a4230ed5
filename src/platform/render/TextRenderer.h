// Draws strings in DejaVu Sans through SDL2_ttf, keeping one texture per string and style while it
// is in use. Positions are game-view pixels with the origin at the bottom left, as screen points.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace varn {

class TextRenderer {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    struct Style {
        int size = 32;  // font size in pixels
        Color color = Color::White();
        bool bold = false;
        int outline = 0;  // pixels of outline around the glyphs, for reading over busy ground
        Color outlineColor = Color::Black();
        HAlign horizontal = HAlign::Left;  // which side of the text sits at the anchor
        VAlign vertical = VAlign::Bottom;
    };

    explicit TextRenderer(SDL_Renderer* renderer);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    // Size in pixels of text (lines split at '\n'), outline included.
    Vector2 Measure(std::string_view text, const Style& style);
    void Draw(std::string_view text, Vector2 anchor, const Style& style);

    // Texts unused since more than maxIdleFrames frames before frame are freed.
    void Trim(int64_t frame, int64_t maxIdleFrames);
    void SetFrame(int64_t frame) { currentFrame = frame; }
    size_t CachedCount() const { return texts.size(); }

    static std::filesystem::path FontFile(bool bold);

private:
    struct Entry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0, height = 0;  // the whole box, outline included
        int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, int, int>;

    TTF_Font* Font(int size, bool bold);
    const Entry* Find(std::string_view text, const Style& style);

    SDL_Renderer* renderer;
    bool ttfStarted = false;
    bool fontMissingLogged = false;
    int64_t currentFrame = 0;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::map<Key, Entry> texts;
};

}  // namespace varn
