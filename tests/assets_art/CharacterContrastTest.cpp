// Every character reads at a glance on every ground: the main colours of his standing frame
// differ clearly from each ground's main colours, and his silhouette has a dark outline and a
// light rim, one of which stands off any ground. Colours are compared as people see them
// (CIELAB distance), on the pictures as SDL2_image draws them.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ArtFiles.h"

namespace {

struct Lab {
    double l = 0, a = 0, b = 0;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Lab ToLab(Rgb c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(Rgb p, Rgb q) {
    const Lab a = ToLab(p), b = ToLab(q);
    return std::hypot(a.l - b.l, a.a - b.a, a.b - b.b);
}

Rgb Hex(const char* text) {
    const unsigned v = std::stoul(std::string(text).substr(1), nullptr, 16);
    return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
}

// The picture's fully opaque pixels, rasterised at width × height (0: at its own size).
std::vector<Rgb> OpaquePixels(const std::string& picture, int width, int height) {
    const std::string file = (art::ResourceRoot() / (picture + ".svg")).string();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return {};
    SDL_Surface* loaded = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<Rgb> out;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] == 255) out.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
        }
    }
    SDL_FreeSurface(rgba);
    return out;
}

// The colours that cover most of the pixels: the largest flat areas of the picture, each one at
// least minShare of them, together up to cover of them. Edges blended by the rasteriser are too
// small to count.
std::vector<Rgb> MainColours(const std::vector<Rgb>& pixels, double cover, double minShare) {
    std::map<std::array<int, 3>, int> counts;
    for (const Rgb& p : pixels) ++counts[{p.r, p.g, p.b}];
    std::vector<std::pair<int, Rgb>> byCount;
    for (const auto& [c, n] : counts) byCount.push_back({n, {c[0], c[1], c[2]}});
    std::sort(byCount.begin(), byCount.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<Rgb> out;
    double covered = 0;
    for (const auto& [n, c] : byCount) {
        const double share = double(n) / double(pixels.size());
        if (covered >= cover || share < minShare) break;
        out.push_back(c);
        covered += share;
    }
    return out;
}

const Rgb kOutline = Hex("#1d2124");
const Rgb kRim = Hex("#f4f1e6");

std::vector<std::string> Characters() {
    std::vector<std::string> out = {"Player/Idle"};
    for (const char* m : {"0", "1", "2"}) {
        for (const char* kind :
             {"Soldier/Rifleman", "Soldier/Gunner", "Soldier/Grenadier", "Soldier/Sentry", "Gen", "Boss"}) {
            out.push_back(std::string("Enemies/Lvl") + m + "/" + kind + "/Idle");
        }
    }
    return out;
}

class CharacterContrast : public ::testing::Test {
protected:
    void SetUp() override {
        for (int m = 0; m < 3; ++m) {
            // The ground is one flat colour with patches and a road: small is enough to see them.
            const auto pixels = OpaquePixels("Ground/Ground" + std::to_string(m), 64, 320);
            ASSERT_FALSE(pixels.empty()) << "ground " << m;
            grounds.push_back(MainColours(pixels, 0.9, 0.02));
        }
    }
    std::vector<std::vector<Rgb>> grounds;
};

TEST_F(CharacterContrast, EveryCharactersMainColoursStandOffEveryGround) {
    constexpr double kLeast = 25;  // a difference anyone sees at once
    for (const std::string& character : Characters()) {
        std::vector<Rgb> body;
        for (const Rgb& p : OpaquePixels(character, 0, 0)) {
            if (Distance(p, kOutline) > 8 && Distance(p, kRim) > 8) body.push_back(p);
        }
        const auto colours = MainColours(body, 0.6, 0.05);
        ASSERT_FALSE(colours.empty()) << character;
        for (size_t g = 0; g < grounds.size(); ++g) {
            for (const Rgb& c : colours) {
                for (const Rgb& ground : grounds[g]) {
                    EXPECT_GE(Distance(c, ground), kLeast)
                        << character << " colour (" << c.r << "," << c.g << "," << c.b << ") on ground " << g
                        << " (" << ground.r << "," << ground.g << "," << ground.b << ")";
                }
            }
        }
    }
}

TEST_F(CharacterContrast, EverySilhouetteHasAnOutlineAndARimThatShowOnEveryGround) {
    for (const std::string& character : Characters()) {
        const auto pixels = OpaquePixels(character, 0, 0);
        const auto count = [&](Rgb c) {
            return std::count_if(pixels.begin(), pixels.end(), [&](Rgb p) { return Distance(p, c) < 3; });
        };
        EXPECT_GT(count(kOutline), 100) << character << " has no dark outline";
        EXPECT_GT(count(kRim), 300) << character << " has no light rim";
    }
    for (size_t g = 0; g < grounds.size(); ++g) {
        for (const Rgb& ground : grounds[g]) {
            EXPECT_GE(std::max(Distance(kOutline, ground), Distance(kRim, ground)), 40) << "ground " << g;
        }
    }
}

}  // namespace
