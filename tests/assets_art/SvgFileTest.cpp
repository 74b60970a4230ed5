// Every picture under assets/resources loads through SDL2_image as the game loads it, at its own
// size, and keeps to what SDL2_image's rasteriser can draw.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>

#include "ArtFiles.h"

namespace {

struct Size {
    int width = 0;
    int height = 0;
};

// Reads both numbers or leaves zeros behind: stoi throws on text that doesn't start with a number,
// and whatever was not yet assigned stays 0. With width "64" and an unreadable height the result
// is 64 by 0, which the lower bound of 8 in the size test then rejects.
Size DeclaredSize(const art::Tag& root) {
    Size s;
    try {
        s.width = std::stoi(art::Attribute(root, "width"));
        s.height = std::stoi(art::Attribute(root, "height"));
    } catch (const std::exception&) {
    }
    return s;
}

std::string Lower(std::string s) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class SvgFiles : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = art::AllPictures();
        // Stops the test here, since loops over an empty list would pass without looking at a
        // single picture.
        ASSERT_FALSE(pictures.empty()) << "no SVG under " << art::ResourceRoot();
    }
    std::string Text(const std::string& picture) const {
        return art::ReadText(art::ResourceRoot() / (picture + ".svg"));
    }
    std::vector<std::string> pictures;
};

TEST_F(SvgFiles, RootDeclaresItsSizeAndAMatchingViewBox) {
    for (const auto& picture : pictures) {
        const auto tags = art::Tags(Text(picture));
        ASSERT_FALSE(tags.empty()) << picture;
        const art::Tag& root = tags.front();
        EXPECT_EQ(root.name, "svg") << picture << ": the first element must be <svg>";
        EXPECT_EQ(art::Attribute(root, "xmlns"), "http://www.w3.org/2000/svg") << picture;
        const Size s = DeclaredSize(root);
        EXPECT_TRUE(s.width >= 8 && s.width <= 6400 && s.height >= 8 && s.height <= 6400)
            << picture << ": size " << s.width << "x" << s.height << " is not between 8 and 6400 px";
        // The match is exact text: a 64 by 128 picture needs "0 0 64 128", so one drawing unit is
        // one pixel and the origin is the top left corner. Commas or extra spaces would fail.
        const std::string expected = "0 0 " + std::to_string(s.width) + " " + std::to_string(s.height);
        EXPECT_EQ(art::Attribute(root, "viewBox"), expected) << picture;
    }
}

TEST_F(SvgFiles, UseOnlyWhatTheRasteriserDraws) {
    // Works as an allow list: an element that isn't named here, such as text or use, fails, so a
    // new kind of element must be added on purpose.
    const std::set<std::string> elements = {
        "svg",      "g",       "path", "rect",           "circle",         "ellipse", "line",
        "polyline", "polygon", "defs", "linearGradient", "radialGradient", "stop"};
    const std::set<std::string> forbidden = {"style", "filter",     "mask", "clip-path",
                                             "href",  "xlink:href", "class"};
    // Captures the id between "#" and ")". It is static so that the expression is compiled once.
    static const std::regex url(R"(url\(#([^)]+)\))");
    for (const auto& picture : pictures) {
        const auto tags = art::Tags(Text(picture));
        // Gradient ids are gathered in a pass of their own before any reference is checked,
        // because a shape may come earlier in the file than the gradient it names.
        std::set<std::string> gradients;
        for (const auto& tag : tags)
            if (tag.name == "linearGradient" || tag.name == "radialGradient")
                gradients.insert(art::Attribute(tag, "id"));
        for (const auto& tag : tags) {
            EXPECT_TRUE(elements.count(tag.name)) << picture << ": <" << tag.name << "> is not drawn";
            for (const auto& [key, value] : tag.attributes) {
                EXPECT_FALSE(forbidden.count(key)) << picture << ": <" << tag.name << "> uses " << key;
                std::smatch m;
                // rfind with position 0 tests only whether the value begins with "url(". For
                // "url(#sky)" the first group is "sky", which must be among the ids gathered
                // above.
                if (value.rfind("url(", 0) == 0 && std::regex_search(value, m, url)) {
                    EXPECT_TRUE(gradients.count(m[1])) << picture << ": " << key << " names #" << m[1]
                                                       << ", which is not a gradient of the file";
                }
            }
        }
    }
}

TEST_F(SvgFiles, RasteriseThroughSdlImageAtTheirSize) {
    for (const auto& picture : pictures) {
        const std::string file = (art::ResourceRoot() / (picture + ".svg")).string();
        const Size s = DeclaredSize(art::Tags(Text(picture)).front());
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        ASSERT_NE(rw, nullptr) << file << ": " << SDL_GetError();
        // The 1 hands rw over to the loader, which closes it on failure too, so it must not be
        // closed again here. The type is named explicitly instead of being left to detection.
        SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "SVG");
        ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
        EXPECT_EQ(loaded->w, s.width) << picture;
        EXPECT_EQ(loaded->h, s.height) << picture;
        // RGBA32 puts the bytes in the order R, G, B, A on any machine, so the alpha of pixel x is
        // at x * 4 + 3.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr) << picture;
        int drawn = 0;
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are stepped by pitch, not by width times 4, since a surface may pad its rows.
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            // Adds 1 for each pixel that is not fully transparent, so even a faint picture counts
            // as drawn.
            for (int x = 0; x < rgba->w; ++x) drawn += row[x * 4 + 3] > 0;
        }
        SDL_FreeSurface(rgba);
        EXPECT_GT(drawn, 0) << picture << ": nothing is drawn";
    }
}

// The stick's glow is turned by the stick's angle less 45 degrees (VarnUIManager::GlowTurn), so its
// arc must sit at 45 degrees, up and to the right, for the light to fall where the knob is.
TEST_F(SvgFiles, TheStickGlowsArcSitsUpAndToTheRight) {
    const std::string file = (art::ResourceRoot() / "UI/Stick/Glow.svg").string();
    SDL_Surface* loaded = IMG_LoadTyped_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, "SVG");
    ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // Sums of the pixel offsets from the centre, weighted by alpha. They give the direction in
    // which the light lies, and total only shows that something was drawn. Dividing by it is
    // unnecessary, as the angle would stay the same.
    double sx = 0, sy = 0, total = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const double a = row[x * 4 + 3];
            // The half moves the point to the middle of the pixel. In a picture 64 wide, column 0
            // lies at -31.5 and column 63 at +31.5, so a symmetric picture sums to 0.
            sx += a * (x + 0.5 - rgba->w / 2.0);
            sy += a * (rgba->h / 2.0 - (y + 0.5));  // up is positive
            total += a;
        }
    }
    SDL_FreeSurface(rgba);
    // Without any drawn pixel, atan2(0, 0) would give 0 and the failure would look like a wrongly
    // turned arc.
    ASSERT_GT(total, 0);
    // Equal positive sums give exactly 45 degrees; 3 degrees either way are accepted.
    EXPECT_NEAR(std::atan2(sy, sx) * 180 / 3.14159265358979, 45, 3);
}

// Orange is the enemy shells' colour and nothing else's.
TEST_F(SvgFiles, OrangeOnlyMarksEnemyShells) {
    const std::set<std::string> allowed = {"Effects/Bullets/EnemyBullet", "Effects/Trails/EnemyTrail",
                                           "Effects/Marks/ShellMark",     "Effects/Explosions/Shell1",
                                           "Effects/Explosions/Shell2",   "Effects/Explosions/Shell3",
                                           "Effects/Explosions/Shell4"};
    for (const auto& picture : pictures) {
        // The text is lowered first, so the colour is found whether its hex digits are written in
        // capitals or not.
        if (Lower(Text(picture)).find("#ff8c1a") != std::string::npos) {
            EXPECT_TRUE(allowed.count(picture)) << picture << " uses the enemy shells' orange";
        }
    }
    // Checks the list from the other side: an entry whose picture no longer uses the orange fails,
    // so the list can't go stale.
    for (const auto& picture : allowed) EXPECT_NE(Lower(Text(picture)).find("#ff8c1a"), std::string::npos);
}

// The player's blue-grey is worn by no enemy.
TEST_F(SvgFiles, NoEnemyWearsThePlayersBlue) {
    int enemies = 0;
    for (const auto& picture : pictures) {
        if (picture.rfind("Enemies/", 0) != 0) continue;
        ++enemies;
        EXPECT_EQ(Lower(Text(picture)).find("#1f6fc8"), std::string::npos) << picture;
    }
    // Guards against a loop that skipped everything, for example after the enemy folder is
    // renamed.
    EXPECT_GT(enemies, 0);
    // If the player's colour changes, this fails and shows that the search above looks for the
    // wrong blue.
    EXPECT_NE(Lower(Text("Player/Idle")).find("#1f6fc8"), std::string::npos);
}

}  // namespace
