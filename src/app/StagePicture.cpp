/*
 * Paints a plan of one stage, from the ground up to the soldiers, with an optional legend beside
 * it. Draw sets the pixel layout in a Frame, builds one StageLayout from the stage's codes and
 * passes them to drawing steps whose order matters, since later layers cover earlier ones.
 * LevelCodes takes each code apart into a cell and a template index or id, and Frame turns cells
 * into pixels. Pictures and template names come through caches that the plan and the legend share
 * and that last from one Draw to the next.
 */
#include "app/StagePicture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "data/LevelCodes.h"
#include "platform/render/SpriteRenderer.h"

namespace varn {

namespace {

using Role = LevelRules::Obstacle::Role;

constexpr float kMargin = 12;
constexpr float kRowLabels = 24;  // room left of the field for the row numbers
constexpr float kLegendWidth = 330;

const Color kBackground{0.114f, 0.129f, 0.141f, 1};
const Color kInk{0.93f, 0.93f, 0.90f, 1};
const Color kDimInk{0.70f, 0.72f, 0.72f, 1};
const Color kOutline{0.114f, 0.129f, 0.141f, 1};
// Indexed by wake group, so there must be a colour for each of StageLayout's groups. The boss's
// disc borrows the last one.
const Color kGroupColors[] = {{0.95f, 0.76f, 0.31f, 1}, {0.94f, 0.54f, 0.14f, 1}, {0.84f, 0.27f, 0.27f, 1}};
// Indexed by the numeric value of Role, as is kRoleNames below. Both must follow the enum's order,
// and a new role needs an entry in each.
const Color kRoleColors[] = {
    {0.85f, 0.85f, 0.85f, 0.9f}, {1.0f, 0.55f, 0.10f, 1}, {0.95f, 0.20f, 0.20f, 1}, {0.80f, 0.25f, 0.55f, 1}};
const Color kGeneralRoute{1.0f, 0.35f, 0.30f, 1};
const Color kPlayerWay{0.62f, 0.76f, 0.84f, 1};
const Color kPlayerColor{0.25f, 0.44f, 0.56f, 1};
const Color kProblem{1.0f, 0.45f, 0.40f, 1};
const Color kClean{0.55f, 0.85f, 0.50f, 1};

const char* const kRoleNames[] = {"cover", "hazard", "mine", "machine-gun post"};
// Indexed by the tens of a gun's id: 0 to 9 are pistols, 10 to 19 rifles, and so on up to 49.
const char* const kGunFamilies[] = {"pistol", "rifle", "machine gun", "shotgun", "rocket launcher"};

// Whatever id has no pick-up template of its own counts as a gun; there is no upper limit here.
bool IsGun(int id) {
    return !LevelCodes::IsPickUpTemplateId(id);
}

// Text hangs from its top edge unless the caller changes that; the legend relies on it when it
// steps down line by line.
TextRenderer::Style TextStyle(int size, Color color, bool bold = false) {
    TextRenderer::Style s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.vertical = TextRenderer::VAlign::Top;
    return s;
}

// The shortest beginnings that tell the names apart ("Gr", "Gu", "R").
std::vector<std::string> ShortNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        size_t n = 1;
        for (; n < name.size(); ++n) {
            // Names are told apart by address, so a name is not compared with itself, while two
            // equal names never become unique and stay whole. "Gun" beside "Gunner" also stays
            // whole, and "Gunner" becomes "Gunn".
            const bool unique = std::none_of(names.begin(), names.end(), [&](const std::string& other) {
                return &other != &name && other.compare(0, n, name, 0, n) == 0;
            });
            if (unique) break;
        }
        out.push_back(name.substr(0, n));
    }
    return out;
}

// Looks at one renderer, the first found. If that one has no sprite the result is null, even if
// another further on has one.
std::shared_ptr<const Sprite> FirstPicture(const GameObject& root) {
    if (const auto* r = root.GetComponentInChildren<SpriteRenderer>(true); r && r->sprite) return r->sprite;
    return nullptr;
}

}  // namespace

// Maps the field to pixels. Rows count upwards from the bottom while pixels count downwards, so
// each vertical sum subtracts from Rows. With 90 rows and 16-pixel cells, row 89 has its centre 8
// pixels below y and row 0 has it 1432 below.
struct StagePicture::Frame {
    float x = 0, y = 0;  // top left of the field: column 0, row 89
    float cell = 16;

    float Left(int column) const { return x + float(column) * cell; }
    // Takes the row above the wanted edge: Top(row + 1) is the upper edge of row, and Top(Rows) is
    // the field's own top.
    float Top(int rowAbove) const {
        return y + float(LevelCodes::Rows - rowAbove) * cell;
    }  // top edge of row - 1
    Vector2 Centre(int column, int row) const {
        return {x + (float(column) + 0.5f) * cell, y + (float(LevelCodes::Rows - row) - 0.5f) * cell};
    }
    // The parameter is a cell number holding both column and row; it hides the field of the same
    // name, which is a size in pixels.
    Vector2 Centre(int cell) const { return Centre(LevelCodes::CellX(cell), LevelCodes::CellY(cell)); }
    float Width() const { return float(LevelCodes::Columns) * cell; }
    float Height() const { return float(LevelCodes::Rows) * cell; }
};

StagePicture::StagePicture(const LevelRules& rules, ResourceStore& store) : rules(rules), store(store) {}

// Must agree with the offsets in Draw, title height included, as the background is filled to this
// size. A field of 20 by 90 cells at 16 pixels with a legend needs 12 + 24 + 320 + 12 + 330 + 12 =
// 710 across and 34 + 1440 + 12 = 1486 down.
Vector2 StagePicture::SizeFor(int cellPixels, bool legend) {
    const float title = legend ? 34.0f : 18.0f;
    const float w = kMargin + kRowLabels + float(LevelCodes::Columns * cellPixels) + kMargin +
                    (legend ? kLegendWidth + kMargin : 0);
    const float h = title + float(LevelCodes::Rows * cellPixels) + kMargin;
    return {w, h};
}

std::string StagePicture::PickUpName(int id) {
    switch (id) {
        case 90:
            return "first-aid card";
        case 91:
            return "war-cry card";
        case 92:
            return "bomber card";
        case 93:
            return "first-aid kit";
        default:
            break;
    }
    if (!IsGun(id)) return "pick-up " + std::to_string(id);
    // A gun with id 23 has family 2 and reads "gun 23 (machine gun)". From 50 on there is no
    // family name, and the number stands alone.
    const int family = id / 10;
    return "gun " + std::to_string(id) + (family < 5 ? std::string(" (") + kGunFamilies[family] + ")" : "");
}

// A missing picture is remembered as null, so the store is asked once per path. Callers must be
// ready for null.
std::shared_ptr<const Sprite> StagePicture::Picture(const std::string& resourcePath) {
    if (resourcePath.empty()) return nullptr;
    if (const auto found = pictures.find(resourcePath); found != pictures.end()) return found->second;
    std::shared_ptr<const Sprite> sprite;
    if (store.HasFile(resourcePath + ".svg") || store.HasFile(resourcePath + ".png"))
        sprite = store.Load<Sprite>(resourcePath);
    pictures[resourcePath] = sprite;
    return sprite;
}

// The picture of the pick-up's template, else the art's picture for that id.
std::shared_ptr<const Sprite> StagePicture::PickUpPicture(int id) {
    // Shares the map with the resource paths; the leading # keeps these keys apart from them.
    const std::string key = "#pickup" + std::to_string(id);
    if (const auto found = pictures.find(key); found != pictures.end()) return found->second;
    const std::string path = LevelRules::PickUpTemplate(id);
    std::shared_ptr<const Sprite> sprite;
    if (store.HasFile(path + ResourceStore::PrefabExtension)) {
        if (const GameObject* t = store.LoadPrefab(path)) sprite = FirstPicture(*t);
    }
    if (!sprite) {
        // Reached when there is no template or its first renderer has no sprite. The outcome, null
        // included, is stored under the pick-up's key, so the template is not loaded again for
        // this id.
        sprite = IsGun(id)  ? Picture("Guns/Gun" + std::to_string(id))
                 : id == 93 ? Picture("PickUps/FirstAidKit")
                            : Picture("PickUps/Card" + std::to_string(id));
    }
    pictures[key] = sprite;
    return sprite;
}

const std::vector<std::shared_ptr<const Sprite>>& StagePicture::SideObjectPictures(int mission) {
    if (const auto found = sidePictures.find(mission); found != sidePictures.end()) return found->second;
    // The entry is made before the folder is listed, so a mission without templates is remembered
    // as an empty list and not listed again.
    std::vector<std::shared_ptr<const Sprite>>& list = sidePictures[mission];
    for (const std::string& path :
         store.ListFolder(LevelRules::SideObjectFolder(mission), {ResourceStore::PrefabExtension})) {
        const GameObject* t = store.LoadPrefab(path);
        // A template without a picture still takes its place: the list is indexed by template
        // index, and leaving one out would shift all that follow.
        list.push_back(t ? FirstPicture(*t) : nullptr);
    }
    return list;
}

const std::vector<std::string>& StagePicture::SoldierKinds(int mission) {
    if (const auto found = soldierKinds.find(mission); found != soldierKinds.end()) return found->second;
    // Kept in the folder's listing order, because the position in this list is matched with the
    // template index in a soldier's code.
    std::vector<std::string>& names = soldierKinds[mission];
    for (const std::string& path :
         store.ListFolder(LevelRules::SoldierFolder(mission), {ResourceStore::PrefabExtension}))
        names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

// Fills the background, sets up the frame, paints the layers under a clip, then adds what lies
// outside the field: border, row numbers and legend.
void StagePicture::Draw(PictureCanvas& canvas, Vector2 origin, int cellPixels, const Stage& stage,
                        bool legend) {
    const Vector2 size = SizeFor(cellPixels, legend);
    canvas.FillRect(origin.x, origin.y, size.x, size.y, kBackground);
    Frame f;
    f.cell = float(cellPixels);
    f.x = origin.x + kMargin + kRowLabels;
    // The same title heights as in SizeFor; change them together or the field runs past the
    // background.
    f.y = origin.y + (legend ? 34.0f : 18.0f);

    const std::string title = "mission " + std::to_string(stage.mission) + ", stage " +
                              std::to_string(stage.stage) +
                              (stage.stage == rules.stagesPerMission - 1 ? " (boss)" : "");
    canvas.DrawText(title, {origin.x + kMargin, origin.y + 4}, TextStyle(legend ? 20 : 11, kInk, true));

    const StageLayout layout(rules, stage.stage, stage.codes);
    // Side objects, the ground picture and marks near the edge can reach beyond the field; the
    // clip keeps them off the labels and the legend. It is lifted before the border, which lies
    // one pixel outside.
    canvas.Clip(f.x, f.y, f.Width(), f.Height());
    DrawGround(canvas, f, stage.mission);
    DrawGrid(canvas, f);
    if (!layout.IsBossStage()) DrawStandRows(canvas, f);
    DrawSideObjects(canvas, f, stage);
    DrawObstacles(canvas, f, layout, stage);
    DrawRoutes(canvas, f, layout);
    DrawPlaces(canvas, f, layout);
    DrawPickUps(canvas, f, stage);
    DrawSoldiers(canvas, f, stage);
    canvas.ClearClip();
    canvas.StrokeRect(f.x - 1, f.y - 1, f.Width() + 2, f.Height() + 2, kDimInk);

    // Row numbers every ten rows.
    const TextRenderer::Style rowStyle = [&] {
        // Right-aligned to end 4 pixels before the field, within the strip kRowLabels leaves free.
        TextRenderer::Style s = TextStyle(cellPixels >= 12 ? 11 : 8, kDimInk);
        s.horizontal = TextRenderer::HAlign::Right;
        s.vertical = TextRenderer::VAlign::Middle;
        return s;
    }();
    for (int row = 0; row < LevelCodes::Rows; row += 10)
        canvas.DrawText(std::to_string(row), {f.x - 4, f.Centre(0, row).y}, rowStyle);

    if (legend) DrawLegend(canvas, {f.x + f.Width() + kMargin, f.y}, f.Height(), layout, stage);
}

void StagePicture::DrawGround(PictureCanvas& canvas, const Frame& f, int mission) {
    // The ground picture covers 20 x 100 units: rows -5 to 95.
    if (const auto ground = Picture("Ground/Ground" + std::to_string(mission))) {
        // Starts at row 95's lower edge, 5 cells above the field, and runs 100 cells down to 5
        // below it. The clip set in Draw cuts off both overhangs.
        canvas.DrawSprite(*ground, f.x, f.Top(95), f.Width(), 100 * f.cell);
    } else {
        canvas.FillRect(f.x, f.y, f.Width(), f.Height(), {0.42f, 0.49f, 0.23f, 1});
    }
    // Columns whose centres the camera does not show.
    const Color shade{0, 0, 0, 0.38f};
    // With a first visible column of 3, columns 0 to 2 are shaded; with a last visible one of 16,
    // the right-hand shade starts at column 17.
    canvas.FillRect(f.x, f.y, float(rules.firstVisibleColumn) * f.cell, f.Height(), shade);
    const float right = f.Left(rules.lastVisibleColumn + 1);
    canvas.FillRect(right, f.y, f.x + f.Width() - right, f.Height(), shade);
}

void StagePicture::DrawGrid(PictureCanvas& canvas, const Frame& f) {
    // Cells under 12 pixels get no grid. The same limit decides elsewhere whether small letters
    // are drawn.
    if (f.cell >= 12) {
        for (int x = 1; x < LevelCodes::Columns; ++x)
            canvas.FillRect(f.Left(x), f.y, 1, f.Height(), {1, 1, 1, 0.10f});
        // Starts at 1 because the border marks the outer edges. The stronger lines at multiples of
        // ten run along the lower edge of rows 10, 20 and so on, the rows that are numbered at the
        // side.
        for (int y = 1; y < LevelCodes::Rows; ++y)
            canvas.FillRect(f.x, f.Top(y), f.Width(), 1, {1, 1, 1, y % 10 == 0 ? 0.28f : 0.10f});
    }
}

void StagePicture::DrawStandRows(PictureCanvas& canvas, const Frame& f) {
    // The stand rows divide the soldiers into their groups.
    for (const int stand : rules.standCells) {
        // The line runs along the upper edge of the stand's row: for a stand in row 30 it lies
        // between rows 30 and 31.
        const float y = f.Top(LevelCodes::CellY(stand) + 1);
        canvas.Polyline({{f.x, y}, {f.x + f.Width(), y}}, {1, 1, 1, 0.55f}, 1, f.cell * 0.4f);
    }
}

void StagePicture::DrawSideObjects(PictureCanvas& canvas, const Frame& f, const Stage& stage) {
    const auto& templates = SideObjectPictures(stage.mission);
    for (const StageLayout::Listed& s : stage.codes.sideObjs) {
        // The cast turns a negative index into a huge one, so the single comparison below catches
        // both ends. Such an object is skipped, as is one whose template has no picture.
        const size_t t = static_cast<size_t>(LevelCodes::TemplateIndex(s.code));
        if (t >= templates.size() || !templates[t]) continue;
        const Sprite& sprite = *templates[t];
        const int cell = LevelCodes::ObjectCell(s.code);
        // The cap is one past the last column or row, not the last one itself. An object that
        // stands further out is thus drawn with its foot half a cell beyond the edge, and the clip
        // shows what reaches into the field.
        const Vector2 foot = f.Centre(std::min(LevelCodes::CellX(cell), LevelCodes::Columns),
                                      std::min(LevelCodes::CellY(cell), LevelCodes::Rows));
        // A sprite's size is in world units and a cell is one unit wide, so the cell's pixels are
        // the scale.
        const Vector2 size = sprite.Size() * f.cell;
        // Standing: the picture rises from its foot on the cell's centre.
        canvas.DrawSprite(sprite, foot.x - size.x / 2, foot.y - size.y, size.x, size.y, 0, {1, 1, 1, 0.9f});
    }
}

void StagePicture::DrawObstacles(PictureCanvas& canvas, const Frame& f, const StageLayout& layout,
                                 const Stage& stage) {
    for (const StageLayout::Listed& o : stage.codes.groundObjs) {
        // Null when the code's template is not known; the obstacle is then drawn as a grey single
        // cell with the role of cover.
        const LevelRules::Obstacle* kind = layout.ObstacleOf(o.code);
        const int cell = LevelCodes::ObjectCell(o.code);
        const int x = LevelCodes::CellX(cell);
        const int y = LevelCodes::CellY(cell);
        const int gx = kind ? kind->gridX : 1;
        const int gy = kind ? kind->gridY : 1;
        // The code's cell is the lower left corner of the footprint. An obstacle of 3 by 2 at (4,
        // 10) covers columns 4 to 6 and rows 10 and 11, so its top edge is Top(12).
        const float left = f.Left(x), top = f.Top(y + gy), w = float(gx) * f.cell, h = float(gy) * f.cell;
        const auto sprite = kind ? Picture(kind->picture) : nullptr;
        if (sprite) {
            // Pictures are drawn to their natural size about the footprint's centre.
            const Vector2 size = sprite->Size() * f.cell;
            // The picture may be larger than the footprint and overhang it on all sides; the
            // outline further down shows the cells really taken.
            canvas.DrawSprite(*sprite, left + (w - size.x) / 2, top + (h - size.y) / 2, size.x, size.y);
        } else {
            canvas.FillRect(left, top, w, h, {0.5f, 0.5f, 0.5f, 0.8f});
        }
        const Role role = kind ? kind->role : Role::Cover;
        const Color c = kRoleColors[static_cast<int>(role)];
        // A mine is ringed on its code's cell, other roles are outlined around the whole
        // footprint, and cover gets no mark.
        if (role == Role::Mine) {
            canvas.Ring(f.Centre(x, y), f.cell * 0.5f, c, std::max(1.5f, f.cell / 8));
        } else if (role != Role::Cover) {
            canvas.StrokeRect(left, top, w, h, c, std::max(1.0f, f.cell / 8));
        }
        if (role == Role::MachineGun && f.cell >= 12) {
            TextRenderer::Style s = TextStyle(10, kInk, true);
            s.outline = 2;
            s.horizontal = TextRenderer::HAlign::Center;
            s.vertical = TextRenderer::VAlign::Middle;
            canvas.DrawText("MG", {left + w / 2, top + h / 2}, s);
        }
    }
}

void StagePicture::DrawRoutes(PictureCanvas& canvas, const Frame& f, const StageLayout& layout) {
    // Turns a path of cells into a line through the cells' centres.
    const auto points = [&](const std::vector<GridXY>& cells) {
        std::vector<Vector2> out;
        for (const GridXY& c : cells) out.push_back(f.Centre(c.x, c.y));
        return out;
    };
    const StageLayout::Place start = layout.PlayerStart();
    const StageLayout::Place goal = layout.PlayerGoal();
    // No line is drawn when there is no way from start to goal. Otherwise the path is painted
    // twice, a wide dark line under a narrower light one: at 16 pixels a cell, 6 under 4 leaves a
    // dark rim of 1 on each side.
    if (const auto way = layout.PlayerPath(start.cell, goal.cell)) {
        canvas.Polyline(points(*way), kOutline, std::max(3.0f, f.cell / 4 + 2), f.cell * 0.6f);
        canvas.Polyline(points(*way), kPlayerWay, std::max(1.5f, f.cell / 4), f.cell * 0.6f);
    }
    const std::vector<StageLayout::Place> route = layout.GeneralRoute();
    // Writing i + 1 < size keeps an empty route from wrapping size - 1 round to a huge number.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const auto leg = layout.WalkerPath(route[i].cell, route[i + 1].cell);
        // A leg without a path is left out and the rest are still drawn, so a gap in the line
        // shows where the general cannot get through.
        if (!leg) continue;
        // At 16 pixels a cell this moves the line about 2.9 pixels to the right.
        const float offset = f.cell * 0.18f;  // beside the player's way where they share cells
        std::vector<Vector2> line = points(*leg);
        for (Vector2& p : line) p.x += offset;
        canvas.Polyline(line, kOutline, std::max(3.5f, f.cell / 5 + 2.5f));
        canvas.Polyline(line, kGeneralRoute, std::max(1.5f, f.cell / 5));
    }
}

// Picks a mark by the place's label, so the labels compared here must stay the ones StageLayout
// gives. What matches none of them is taken for the run-in cell.
void StagePicture::DrawPlaces(PictureCanvas& canvas, const Frame& f, const StageLayout& layout) {
    const FieldMap& field = layout.Field();
    TextRenderer::Style label = TextStyle(f.cell >= 12 ? 10 : 7, kInk, true);
    label.outline = 2;
    label.horizontal = TextRenderer::HAlign::Center;
    label.vertical = TextRenderer::VAlign::Middle;
    for (const StageLayout::Place& place : layout.KeyPlaces()) {
        const Vector2 c = f.Centre(place.cell);
        // Each place is tested against the walkers' map, including the player's start. The cross
        // for a blocked one is drawn last so that the mark does not hide it.
        const bool blocked =
            !field.WalkerCanPass(LevelCodes::CellX(place.cell), LevelCodes::CellY(place.cell));
        const float r = f.cell * 0.55f;
        if (place.label.starts_with("stand")) {
            // A pennant on a pole.
            canvas.Line({c.x - r * 0.5f, c.y + r}, {c.x - r * 0.5f, c.y - r * 1.3f}, kOutline,
                        std::max(2.0f, f.cell / 7));
            canvas.FillPolygon({{c.x - r * 0.5f, c.y - r * 1.3f},
                                {c.x + r * 1.1f, c.y - r * 0.85f},
                                {c.x - r * 0.5f, c.y - r * 0.4f}},
                               kGeneralRoute);
            if (f.cell >= 12)
                canvas.DrawText(place.label.substr(6), {c.x + r * 0.05f, c.y - r * 0.82f}, label);
        } else if (place.label == "start" || place.label == "walk-in") {
            // The walk-in looks like the start but is paler and has no letter.
            canvas.Disc(c, r * 0.8f, kOutline);
            canvas.Disc(c, r * 0.65f,
                        place.label == "start" ? kPlayerColor : Color{0.62f, 0.76f, 0.84f, 0.6f});
            if (place.label == "start" && f.cell >= 12) canvas.DrawText("P", c, label);
        } else if (place.label == "exit") {
            // A board five cells wide and centred on the exit's cell.
            canvas.FillRect(c.x - f.cell * 2.5f, c.y - f.cell * 0.35f, f.cell * 5, f.cell * 0.7f,
                            {0.35f, 0.25f, 0.15f, 0.95f});
            canvas.StrokeRect(c.x - f.cell * 2.5f, c.y - f.cell * 0.35f, f.cell * 5, f.cell * 0.7f, kInk, 1);
            if (f.cell >= 12) canvas.DrawText("EXIT", c, label);
        } else if (place.label == "boss") {
            canvas.Disc(c, r * 1.6f, kOutline);
            canvas.Disc(c, r * 1.4f, kGroupColors[2]);
            // Drawn at any cell size, unlike the other letters, as the boss's disc is larger than
            // a cell.
            canvas.DrawText("B", c, label);
        } else {  // the run-in cell
            canvas.Ring(c, r, kGeneralRoute, std::max(1.5f, f.cell / 7));
            if (f.cell >= 12) canvas.DrawText("R", c, label);
        }
        if (blocked) {
            const float d = f.cell * 0.6f;
            canvas.Line({c.x - d, c.y - d}, {c.x + d, c.y + d}, kProblem, 3);
            canvas.Line({c.x - d, c.y + d}, {c.x + d, c.y - d}, kProblem, 3);
        }
    }
}

void StagePicture::DrawPickUps(PictureCanvas& canvas, const Frame& f, const Stage& stage) {
    for (const StageLayout::Listed& p : stage.codes.pickUps) {
        const int id = LevelCodes::ObjectId(p.code);
        const Vector2 c = f.Centre(LevelCodes::ObjectCell(p.code));
        // Larger than the cell, so the frame reaches a quarter of a cell into the neighbours on
        // each side.
        const float box = f.cell * 1.5f;
        canvas.FillRect(c.x - box / 2, c.y - box / 2, box, box, {0.91f, 0.85f, 0.65f, 0.85f});
        canvas.StrokeRect(c.x - box / 2, c.y - box / 2, box, box, kOutline, std::max(1.0f, f.cell / 10));
        if (const auto sprite = PickUpPicture(id)) {
            const Vector2 size = sprite->Size();
            // Guns lie across the box's diagonal, so that their length shows.
            const bool turn = IsGun(id) && size.y > size.x;
            // Fits the longer side. With a box of 24 pixels, an upright gun of 1 by 3 units gets a
            // scale of 10.4 and is 31.2 long before it is turned by 45 degrees; a card of 2 by 2
            // gets 10.8 and is 21.6 wide.
            const float scale = box * (turn ? 1.3f : 0.9f) / std::max(size.x, size.y);
            const float w = size.x * scale, h = size.y * scale;
            canvas.DrawSprite(*sprite, c.x - w / 2, c.y - h / 2, w, h, turn ? 45.0f : 0.0f);
        }
        if (IsGun(id) && f.cell >= 12) {
            TextRenderer::Style s = TextStyle(9, kInk, true);
            s.outline = 2;
            s.horizontal = TextRenderer::HAlign::Left;
            s.vertical = TextRenderer::VAlign::Bottom;
            canvas.DrawText(std::to_string(id), {c.x + box / 2 - 2, c.y - box / 2 + 10}, s);
        }
    }
}

void StagePicture::DrawSoldiers(PictureCanvas& canvas, const Frame& f, const Stage& stage) {
    // Runs parallel to the list of enemies: groups[i] belongs to enemies[i], and its value picks
    // the colour below.
    const std::vector<int> groups = StageLayout::WakeGroups(stage.codes.enemies, rules.standCells);
    // Indexed by template, as SoldierKinds is. LegendSoldiers shortens the same list, so the
    // letters on the discs are the ones it explains.
    const std::vector<std::string> kinds = ShortNames(SoldierKinds(stage.mission));
    TextRenderer::Style label = TextStyle(f.cell >= 12 ? 9 : 6, kOutline, true);
    label.horizontal = TextRenderer::HAlign::Center;
    label.vertical = TextRenderer::VAlign::Middle;
    const bool boss = stage.stage == rules.stagesPerMission - 1;
    for (size_t i = 0; i < stage.codes.enemies.size(); ++i) {
        const int code = stage.codes.enemies[i].code;
        const Vector2 c = f.Centre(LevelCodes::ObjectCell(code));
        const float r = f.cell * 0.55f;
        canvas.Disc(c, r + 1.5f, kOutline);
        // On the boss stage no group is woken: the soldiers are drawn grey.
        canvas.Disc(c, r, boss ? kDimInk : kGroupColors[groups[i]]);
        const size_t t = static_cast<size_t>(LevelCodes::TemplateIndex(code));
        // The kind's short name, or its template digit while the folder has no templates.
        if (f.cell >= 12) canvas.DrawText(t < kinds.size() ? kinds[t] : std::to_string(t), c, label);
    }
}

// A column of legend text: lines and wrapped paragraphs from the top down, with room for an icon
// before a line.
struct StagePicture::Legend {
    // The first three fields are set by position in DrawLegend; the styles keep their defaults. y
    // is the running position that each section moves down.
    PictureCanvas& canvas;
    float x = 0, y = 0;
    const TextRenderer::Style heading = TextStyle(15, kInk, true);
    const TextRenderer::Style body = TextStyle(13, kInk);
    const TextRenderer::Style note = TextStyle(12, kDimInk);

    void Line(const std::string& text, const TextRenderer::Style& style, float indent = 0) {
        canvas.DrawText(text, {x + indent, y}, style);
        // Size plus 6 pixels of spacing: a body line of 13 moves the next one down by 19.
        y += float(style.size) + 6;
    }
    void Paragraph(const std::string& text, const TextRenderer::Style& style, float indent = 0) {
        std::istringstream words(text);
        std::string word, current;
        while (words >> word) {
            const std::string trial = current.empty() ? word : current + " " + word;
            // Breaks before the word that would pass the column's width. An empty line takes any
            // word, so one that is too wide gets a line to itself instead of looping or being
            // dropped. Reading by words also folds runs of spaces into one.
            if (!current.empty() && canvas.MeasureText(trial, style).x > kLegendWidth - indent) {
                Line(current, style, indent);
                current = word;
            } else {
                current = trial;
            }
        }
        if (!current.empty()) Line(current, style, indent);
    }
    void Gap() { y += 8; }
    // A picture fitted into the 16-pixel box before the next line.
    void Icon(const Sprite& sprite) {
        // Scales the longer side to 16 pixels, so a picture of 2 by 1 becomes 16 by 8. y is not
        // moved, so Icon has to come before the Line it belongs to, and that line needs an indent
        // wider than 16.
        const Vector2 size = sprite.Size();
        const float scale = 16 / std::max(size.x, size.y);
        canvas.DrawSprite(sprite, x + 8 - size.x * scale / 2, y, size.x * scale, size.y * scale);
    }
};

// The sections run one after another on the same Legend, each starting where the last one ended.
// The level check comes last because its length depends on the problems found.
void StagePicture::DrawLegend(PictureCanvas& canvas, Vector2 topLeft, float height, const StageLayout& layout,
                              const Stage& stage) {
    Legend legend{canvas, topLeft.x, topLeft.y};
    legend.Line(
        "record " + std::to_string(stage.record) + (stage.id.empty() ? "" : ", id \"" + stage.id + "\""),
        legend.body);
    legend.Gap();
    LegendSoldiers(legend, layout, stage);
    LegendObstacles(legend, stage);
    LegendPickUps(legend, stage);
    LegendLines(legend, layout, stage);
    legend.Line("Level check", legend.heading);
    if (stage.problems.empty()) legend.Line("no problems", TextStyle(13, kClean));
    for (const std::string& problem : stage.problems) {
        // Once fewer than 20 pixels are left above the field's lower edge, the remaining problems
        // are not listed.
        if (legend.y > topLeft.y + height - 20) break;
        legend.Paragraph(problem, TextStyle(12, kProblem));
    }
}

void StagePicture::LegendSoldiers(Legend& legend, const StageLayout& layout, const Stage& stage) {
    legend.Line("Soldiers: " + std::to_string(stage.codes.enemies.size()), legend.heading);
    if (layout.IsBossStage()) {
        legend.Paragraph(
            "The boss stands at (10, 26). No group is woken on this stage: listed soldiers keep their "
            "templates' start.",
            legend.note);
    } else {
        const std::vector<int> groups = StageLayout::WakeGroups(stage.codes.enemies, rules.standCells);
        // One phrase per group, in group order; it must have as many entries as
        // StageLayout::kGroups, like kGroupColors.
        const char* const wakes[] = {"at the start", "as the general leaves stand 1", "as he leaves stand 2"};
        for (int g = 0; g < StageLayout::kGroups; ++g) {
            const int n = static_cast<int>(std::count(groups.begin(), groups.end(), g));
            // A dot 12 pixels across, within the 20-pixel indent of the text beside it.
            legend.canvas.Disc({legend.x + 7, legend.y + 7}, 6, kGroupColors[g]);
            legend.Paragraph("group " + std::to_string(g) + ": " + std::to_string(n) + ", woken " + wakes[g],
                             legend.body, 20);
        }
    }
    const std::vector<std::string>& kinds = SoldierKinds(stage.mission);
    const std::vector<std::string> shortKinds = ShortNames(kinds);
    for (size_t t = 0; t < kinds.size(); ++t) {
        // Counts by template index, the position in the folder's list. Kinds that do not occur are
        // left out, and a soldier whose index has no template is counted in the heading alone.
        const auto n = std::count_if(
            stage.codes.enemies.begin(), stage.codes.enemies.end(),
            [&](const auto& e) { return LevelCodes::TemplateIndex(e.code) == static_cast<int>(t); });
        if (n > 0) legend.Line(shortKinds[t] + " = " + kinds[t] + " x " + std::to_string(n), legend.note, 20);
    }
    legend.Gap();
}

void StagePicture::LegendObstacles(Legend& legend, const Stage& stage) {
    legend.Line("Obstacles: " + std::to_string(stage.codes.groundObjs.size()), legend.heading);
    // Without the templates there are no names, sizes or roles to list, so the section ends after
    // a note; DrawObstacles then falls back to grey cells.
    if (!rules.obstacles) {
        legend.Paragraph("The obstacle templates are not known (no scene): drawn as single cells.",
                         legend.note);
        legend.Gap();
        return;
    }
    // The position in this list is the template index in the codes, so the number printed before
    // each name is the one a code carries.
    for (size_t t = 0; t < rules.obstacles->size(); ++t) {
        const LevelRules::Obstacle& kind = (*rules.obstacles)[t];
        const auto n = std::count_if(
            stage.codes.groundObjs.begin(), stage.codes.groundObjs.end(),
            [&](const auto& o) { return LevelCodes::TemplateIndex(o.code) == static_cast<int>(t); });
        if (n == 0) continue;
        if (const auto sprite = Picture(kind.picture)) legend.Icon(*sprite);
        legend.Line(std::to_string(t) + " " + kind.name + " " + std::to_string(kind.gridX) + "x" +
                        std::to_string(kind.gridY) + ", " + kRoleNames[static_cast<int>(kind.role)] + ": " +
                        std::to_string(n),
                    legend.body, 22);
    }
    legend.Gap();
}

void StagePicture::LegendPickUps(Legend& legend, const Stage& stage) {
    legend.Line("Pick-ups: " + std::to_string(stage.codes.pickUps.size()), legend.heading);
    // One line per listed pick-up, in the stage's order; equal ones are not added up, since each
    // has its own cell.
    for (const auto& p : stage.codes.pickUps) {
        const int id = LevelCodes::ObjectId(p.code);
        if (const auto sprite = PickUpPicture(id)) legend.Icon(*sprite);
        legend.Line(PickUpName(id) + " at " + StageLayout::CellText(LevelCodes::ObjectCell(p.code)),
                    legend.body, 22);
    }
    legend.Gap();
}

void StagePicture::LegendLines(Legend& legend, const StageLayout& layout, const Stage& stage) {
    PictureCanvas& canvas = legend.canvas;
    const float x = legend.x;
    // A function and not a value, because each Line moves legend.y and the next sample has to sit
    // beside its own text.
    const auto y = [&] { return legend.y + 7; };
    const bool boss = layout.IsBossStage();
    legend.Line("Lines", legend.heading);
    canvas.Polyline({{x, y()}, {x + 16, y()}}, kPlayerWay, 2, 4);
    legend.Line(std::string("the player's way to ") + (boss ? "the boss" : "the exit"), legend.body, 22);
    if (!boss) {
        canvas.Line({x, y()}, {x + 16, y()}, kGeneralRoute, 3);
        // The first stage has no run-in, so the words about it appear from stage 1 on.
        legend.Line(std::string("the general's route: ") + (stage.stage > 0 ? "run-in (R), " : "") +
                        "stands 1-3, exit",
                    legend.body, 22);
        canvas.Polyline({{x, y()}, {x + 16, y()}}, {1, 1, 1, 0.55f}, 1, 3);
        legend.Line("stand rows: group boundaries", legend.body, 22);
    }
    // The samples here repeat the colours used in the plan, this one the shade from DrawGround. A
    // colour changed there has to be changed here too.
    canvas.FillRect(x, legend.y + 1, 16, 12, {0, 0, 0, 0.38f});
    legend.Line("outside the camera's view", legend.body, 22);
    canvas.StrokeRect(x, legend.y + 1, 16, 12, kRoleColors[1], 2);
    legend.Line("hazard: hurts the player on entry", legend.body, 22);
    canvas.Ring({x + 8, y()}, 7, kRoleColors[2], 2);
    legend.Line("mine", legend.body, 22);
    legend.Gap();
}

}  // namespace varn
