// Contact sheet of the game's SVG art, rasterised by SDL_image exactly as the game does.
// Usage: art-sheet-bin OUT.png SCALE WIDTH MAXCELL BG ROOT [PATH...]
//   SCALE   pixels per world unit in the sheet (64 = the art's own size)
//   WIDTH   sheet width in pixels
//   MAXCELL largest side of a cell; bigger pictures are shrunk to it
//   BG      cell background: checker, or a hex colour like 6b7d3a
//   PATH    files or folders under ROOT (default: all of ROOT)
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct Item {
    fs::path file;
    std::string group;
    std::string label;
    float w = 0, h = 0;  // viewBox size in px at 64 px per unit
    // Stays null when the picture fails to load; the cell is still laid out and painted red.
    SDL_Surface* image = nullptr;
    int cellW = 0, cellH = 0;
};

// Takes the third and fourth viewBox numbers as the size and ignores the origin: "0 0 128 64"
// gives w = 128, h = 64. A zero or negative size is refused, so the later scaling works on
// positive sides.
static bool ReadViewBox(const fs::path& file, float& w, float& h) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::smatch m;
    std::string text = ss.str();
    static const std::regex vb(
        R"(viewBox\s*=\s*"\s*([-0-9.]+)[ ,]+([-0-9.]+)[ ,]+([-0-9.]+)[ ,]+([-0-9.]+)\s*")");
    if (!std::regex_search(text, m, vb)) return false;
    w = std::stof(m[3]);
    h = std::stof(m[4]);
    return w > 0 && h > 0;
}

// The pattern starts at the rectangle's own corner, so it looks the same wherever the cell lies.
// Squares at the right and bottom edges are cut to fit: in a cell 78 wide the last column starts
// at 72 and is 6 wide.
static void Checker(SDL_Surface* s, SDL_Rect r) {
    for (int y = r.y; y < r.y + r.h; y += 8)
        for (int x = r.x; x < r.x + r.w; x += 8) {
            bool dark = ((x - r.x) / 8 + (y - r.y) / 8) % 2;
            SDL_Rect c{x, y, std::min(8, r.x + r.w - x), std::min(8, r.y + r.h - y)};
            SDL_FillRect(s, &c,
                         dark ? SDL_MapRGB(s->format, 200, 200, 204) : SDL_MapRGB(s->format, 232, 232, 236));
        }
}

static void Text(SDL_Surface* dst, TTF_Font* font, const std::string& text, int x, int y, SDL_Color c) {
    if (text.empty()) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), c);
    if (!t) return;
    SDL_Rect r{x, y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, dst, &r);
    SDL_FreeSurface(t);
}

// Works in passes: collect the files, rasterise each one, lay out the cells, then paint. The
// sheet's height is known only after layout, so the surface is created between the last two.
// Returns 2 for bad usage, and 1 when setup or saving fails or a picture did not load, in which
// last case the sheet is still written.
int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s OUT.png SCALE WIDTH MAXCELL BG ROOT [PATH...]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const float scale = std::stof(argv[2]) / 64.0f;
    const int sheetW = std::stoi(argv[3]);
    const int maxCell = std::stoi(argv[4]);
    const std::string bg = argv[5];
    const fs::path root = argv[6];
    std::vector<fs::path> inputs;
    for (int i = 7; i < argc; ++i) inputs.emplace_back(argv[i]);
    if (inputs.empty()) inputs.push_back(root);

    std::vector<Item> items;
    for (const auto& in : inputs) {
        fs::path p = in.is_absolute() ? in : root / in;
        // A relative path is looked up under ROOT first and, if absent there, from the working
        // directory.
        if (!fs::exists(p)) p = in;
        std::vector<fs::path> files;
        if (fs::is_directory(p)) {
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
        } else if (p.extension() == ".svg") {
            files.push_back(p);
        }
        // Directory iteration has no defined order; sorting keeps the sheet the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            Item it;
            it.file = f;
            fs::path rel = fs::relative(f, root);
            it.group = rel.parent_path().string();
            it.label = rel.stem().string();
            if (!ReadViewBox(f, it.w, it.h)) {
                std::fprintf(stderr, "no viewBox: %s\n", f.c_str());
                // Such a file gets no cell and is not counted in failures, which covers only
                // pictures that fail to load.
                continue;
            }
            items.push_back(it);
        }
    }

    SDL_SetMainReady();
    // The two report differently: IMG_Init returns the formats it made ready, so 0 is failure,
    // while TTF_Init returns 0 on success.
    if (IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL_image/ttf init failed\n");
        return 1;
    }
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11);
    TTF_Font* head = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 15);
    if (!font || !head) return 1;

    int failures = 0;
    for (auto& it : items) {
        float s = scale;
        float big = std::max(it.w, it.h) * s;
        // Shrinks by the longer side, keeping the proportions: 256x128 at scale 1 with MAXCELL 128
        // gives s = 0.5 and a 128x64 picture. Smaller pictures are not enlarged.
        if (big > maxCell) s *= maxCell / big;
        // Rounds to the nearest pixel but keeps at least 1, so a very thin picture does not end up
        // with a zero side.
        int w = std::max(1, int(it.w * s + 0.5f)), h = std::max(1, int(it.h * s + 0.5f));
        SDL_RWops* rw = SDL_RWFromFile(it.file.c_str(), "rb");
        it.image = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        // The SVG loader leaves the stream open, so it is closed here whether or not loading
        // worked.
        if (rw) SDL_RWclose(rw);
        if (!it.image) {
            std::fprintf(stderr, "failed to load %s: %s\n", it.file.c_str(), IMG_GetError());
            ++failures;
        }
        // At least 70 pixels are kept for the label, plus a 4 pixel margin on each side; the
        // height adds the same margins and a 14 pixel label strip. A 30x64 picture gets a 78x86
        // cell.
        it.cellW = std::max(w, 70) + 8;
        it.cellH = h + 8 + 14;
    }

    // Layout: a heading per folder, then cells flowing left to right.
    struct Placed {
        // Points into items, which must not grow or be reordered once layout has begun.
        Item* item;
        int x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> headings;
    int x = 8, y = 8, rowH = 0;
    // Differs from the empty group of files directly in ROOT, so the first item opens a heading
    // even there.
    std::string group = "\x01";
    for (auto& it : items) {
        if (it.group != group) {
            group = it.group;
            // Closes the row still being filled before the heading; the first heading gets no
            // extra gap.
            y += rowH + (placed.empty() ? 0 : 10);
            headings.push_back({group.empty() ? "." : group, y});
            y += 22;
            x = 8;
            rowH = 0;
        }
        // Wraps when the cell would cross the right margin. With a sheet 200 wide and cells of 78,
        // the first two start at 8 and 90, and the third, at 172, would end at 250, past 192. The
        // x > 8 test lets a cell wider than the sheet stay at the start of its row instead of
        // leaving an empty row above it.
        if (x + it.cellW > sheetW - 8 && x > 8) {
            x = 8;
            y += rowH + 4;
            rowH = 0;
        }
        placed.push_back({&it, x, y});
        x += it.cellW + 4;
        rowH = std::max(rowH, it.cellH);
    }
    // y is still the top of the last row, so that row's height is added here.
    int sheetH = y + rowH + 8;

    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 40, 44, 48));
    for (const auto& [name, hy] : headings) Text(sheet, head, name, 8, hy, SDL_Color{240, 220, 150, 255});
    for (const auto& p : placed) {
        // Leaves out the label strip, so the name is drawn on the sheet's own dark colour.
        SDL_Rect cell{p.x, p.y, p.item->cellW, p.item->cellH - 14};
        if (bg == "checker") {
            Checker(sheet, cell);
        } else {
            // Splits the hex colour into bytes: 6b7d3a becomes 107, 125, 58.
            unsigned v = std::stoul(bg, nullptr, 16);
            SDL_FillRect(sheet, &cell, SDL_MapRGB(sheet->format, (v >> 16) & 255, (v >> 8) & 255, v & 255));
        }
        if (p.item->image) {
            SDL_Rect r{p.x + (p.item->cellW - p.item->image->w) / 2, p.y + 4, p.item->image->w,
                       p.item->image->h};
            // Blending lets the cell background show through the picture's transparent parts.
            SDL_SetSurfaceBlendMode(p.item->image, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(p.item->image, nullptr, sheet, &r);
        } else {
            SDL_FillRect(sheet, &cell, SDL_MapRGB(sheet->format, 200, 0, 0));
        }
        Text(sheet, font, p.item->label, p.x + 2, p.y + p.item->cellH - 14, SDL_Color{220, 220, 220, 255});
    }
    if (IMG_SavePNG(sheet, out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu pictures, %dx%d, %d failed\n", out.c_str(), items.size(), sheetW, sheetH, failures);
    return failures ? 1 : 0;
}
