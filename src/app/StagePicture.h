// Draws a stage of a level file from above, for designers: the mission's ground, the cells, side
// objects, obstacles by footprint, hazards, mines and machine-gun posts, soldiers by wake group,
// the general's stand positions and route, the player's start and his way to the exit, pick-ups by
// kind, and a legend with what the level check says about the stage.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/LevelRules.h"
#include "data/StageLayout.h"
#include "platform/content/ResourceStore.h"
#include "platform/render/PictureCanvas.h"

namespace varn {

class StagePicture {
public:
    struct Stage {
        int record = 0;
        int mission = 0;
        int stage = 0;  // within the mission
        std::string id;
        StageLayout::Codes codes;
        std::vector<std::string> problems;  // the level check's lines for this record
    };

    static constexpr int kDetailCell = 16;  // pixels per cell of a single stage's picture
    static constexpr int kSheetCell = 8;    // pixels per cell on a sheet of stages

    // rules and store must outlive the picture.
    StagePicture(const LevelRules& rules, ResourceStore& store);

    // The size in pixels of one stage drawn with that cell size, with or without its legend.
    static Vector2 SizeFor(int cellPixels, bool legend);
    // Draws the stage with its top left at origin.
    void Draw(PictureCanvas& canvas, Vector2 origin, int cellPixels, const Stage& stage, bool legend);

    // "gun 15 (rifle)", "war-cry card".
    static std::string PickUpName(int id);

private:
    struct Frame;   // where the field lies on the canvas
    struct Legend;  // the legend's column of text

    void DrawGround(PictureCanvas& canvas, const Frame& f, int mission);
    void DrawGrid(PictureCanvas& canvas, const Frame& f);
    void DrawStandRows(PictureCanvas& canvas, const Frame& f);
    void DrawSideObjects(PictureCanvas& canvas, const Frame& f, const Stage& stage);
    void DrawObstacles(PictureCanvas& canvas, const Frame& f, const StageLayout& layout, const Stage& stage);
    void DrawRoutes(PictureCanvas& canvas, const Frame& f, const StageLayout& layout);
    void DrawPlaces(PictureCanvas& canvas, const Frame& f, const StageLayout& layout);
    void DrawPickUps(PictureCanvas& canvas, const Frame& f, const Stage& stage);
    void DrawSoldiers(PictureCanvas& canvas, const Frame& f, const Stage& stage);
    void DrawLegend(PictureCanvas& canvas, Vector2 topLeft, float height, const StageLayout& layout,
                    const Stage& stage);
    void LegendSoldiers(Legend& legend, const StageLayout& layout, const Stage& stage);
    void LegendObstacles(Legend& legend, const Stage& stage);
    void LegendPickUps(Legend& legend, const Stage& stage);
    void LegendLines(Legend& legend, const StageLayout& layout, const Stage& stage);

    std::shared_ptr<const Sprite> Picture(const std::string& resourcePath);
    std::shared_ptr<const Sprite> PickUpPicture(int id);
    const std::vector<std::shared_ptr<const Sprite>>& SideObjectPictures(int mission);
    const std::vector<std::string>& SoldierKinds(int mission);

    const LevelRules& rules;
    ResourceStore& store;
    std::map<std::string, std::shared_ptr<const Sprite>> pictures;
    std::map<int, std::vector<std::shared_ptr<const Sprite>>> sidePictures;
    std::map<int, std::vector<std::string>> soldierKinds;
};

}  // namespace varn
