/*
 * Draws one stage in detail, or the played stages together on a sheet, and saves the picture as a
 * PNG. Run picks the record positions, groups the level check's problems by record, turns each
 * record into a StagePicture::Stage, and only then sizes the canvas and draws. Positions and
 * stages keep the same order, which also decides the place on the sheet. An error before the
 * drawing returns 2 without touching the output file.
 */
#include "app/LevelsRenderCommand.h"

#include <charconv>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/LevelContent.h"
#include "app/LevelFile.h"
#include "app/StagePicture.h"
#include "data/VarnLevel.h"
#include "data/VarnLevels.h"
#include "data/VarnLevelsChecker.h"
#include "platform/audio/AudioClipStore.h"
#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/render/PictureCanvas.h"

namespace varn {

namespace {

constexpr const char* kPrefix = "varn levels render: ";
constexpr const char* kUsage = "usage: varn levels render --record R|all [FILE] -o OUT.png\n";
constexpr int kSheetColumns = 5;

// Once ParseOptions has succeeded, either all is true or record is set, and output is not empty.
// An empty file stands for the packaged level file, which Run fills in.
struct RenderOptions {
    std::optional<int> record;  // none with all
    bool all = false;
    std::string file;
    std::string output;
};

bool Fail(std::ostream& err, const std::string& message) {
    err << kPrefix << message << "\n" << kUsage;
    return false;
}

bool ParseOptions(const std::vector<std::string>& args, RenderOptions& options, std::ostream& err) {
    bool recordGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A single dash already marks an option here, so that -o is not taken for a value or for
        // the level file. As a result "--record -1" is reported as a missing value.
        const bool hasValue = i + 1 < args.size() && !args[i + 1].starts_with("-");
        if (arg == "--record") {
            if (!hasValue) return Fail(err, "--record needs a record position or all");
            if (recordGiven) return Fail(err, "--record given twice");
            recordGiven = true;
            const std::string& value = args[++i];
            int r = 0;
            // This also runs for "all", where it fails and sets ec. The test for "all" therefore
            // has to come before the test of ec.
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), r);
            if (value == "all") {
                options.all = true;
            } else if (ec != std::errc() || ptr != value.data() + value.size() || r < 0) {
                return Fail(err, "bad --record '" + value + "': expected a record position from 0, or all");
            } else {
                options.record = r;
            }
            // The optional level file after R.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) options.file = args[++i];
        } else if (arg == "-o" || arg == "--output") {
            if (!hasValue) return Fail(err, arg + " needs a file");
            if (!options.output.empty()) return Fail(err, arg + " given twice");
            options.output = args[++i];
        } else {
            return Fail(err, "unknown argument '" + arg + "'");
        }
    }
    if (!recordGiven) return Fail(err, "missing --record R");
    if (options.output.empty()) return Fail(err, "missing -o OUT.png");
    return true;
}

}  // namespace

int LevelsRenderCommand::Run(const std::vector<std::string>& args) {
    return Run(args, std::cout, std::cerr);
}

int LevelsRenderCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RenderOptions options;
    if (!ParseOptions(args, options, err)) return 2;
    const DataFolders& folders = EngineContext::Running().Folders();
    if (options.file.empty())
        options.file = (folders.Packaged() / (std::string(VarnLevels::FileName) + ".json")).string();
    const std::optional<nlohmann::json> root = LevelFile::Parse(options.file, kPrefix, err);
    if (!root) return 2;
    const std::vector<nlohmann::json> records = LevelFile::Records(*root);

    const LevelContent content =
        LevelContent::Load(folders.Resources(), folders.Scenes() / "main.scene.json");
    for (const std::string& warning : content.warnings) err << kPrefix << warning << "\n";
    const LevelRules& rules = content.rules;

    std::vector<int> positions;
    if (options.all) {
        // Records beyond the played stages are left off the sheet: with 5 missions of 10 stages
        // and 60 records, positions 0 to 49 are drawn.
        const int played = rules.missions * rules.stagesPerMission;
        for (int r = 0; r < std::min(played, static_cast<int>(records.size())); ++r) positions.push_back(r);
    } else {
        positions.push_back(*options.record);
    }
    // A single R comes from the command line and may be past the end, so it is checked before any
    // record is indexed.
    for (const int r : positions) {
        if (r >= static_cast<int>(records.size())) {
            err << kPrefix << options.file << ": record " << r << ": no such record (the file holds "
                << records.size() << ")\n";
            return 2;
        }
    }
    // Reached only with "all", since a single R puts one position in the list. Stopping here also
    // keeps columns above zero in the division that gives the sheet's rows.
    if (positions.empty()) {
        err << kPrefix << options.file << ": no level records\n";
        return 2;
    }

    // The level check's lines, by record.
    std::map<int, std::vector<std::string>> problems;
    // The check covers the whole document, even when one record is drawn. Its lines are grouped by
    // record number so that each stage can pick up its own below.
    try {
        for (const auto& p : VarnLevelsChecker(rules).Check(*root).problems)
            problems[p.record].push_back(p.ToString());
    } catch (const std::invalid_argument& e) {
        err << kPrefix << options.file << ": not a level file: " << e.what() << "\n";
        return 2;
    }

    std::vector<StagePicture::Stage> stages;
    for (const int r : positions) {
        StagePicture::Stage stage;
        stage.record = r;
        // The position splits into mission and stage, both from 0: with 10 stages per mission,
        // record 23 is mission 2, stage 3.
        stage.mission = r / rules.stagesPerMission;
        stage.stage = r % rules.stagesPerMission;
        // For a record without problems the map's operator[] adds an empty list, so no lookup test
        // is needed.
        stage.problems = problems[r];
        VarnLevel level(std::make_shared<nlohmann::json>(records[static_cast<size_t>(r)]));
        level.where = options.file + ": record " + std::to_string(r);
        // An id that is not text is one of the check's problems, listed on the picture.
        stage.id = level.Id().value_or("");
        // Problems from the check are passed on to the picture, but a record whose codes cannot be
        // read has no layout to draw. One such record ends the whole run, also for a sheet.
        try {
            stage.codes = StageLayout::CodesOf(level);
        } catch (const std::exception& e) {
            err << kPrefix << e.what() << " (see varn levels check)\n";
            return 2;
        }
        stages.push_back(std::move(stage));
    }

    const bool sheet = options.all;
    // SizeFor here and Draw below must get the same cell size and the same flag, or the stages
    // would not fit the places worked out for them.
    const int cell = sheet ? StagePicture::kSheetCell : StagePicture::kDetailCell;
    const Vector2 one = StagePicture::SizeFor(cell, !sheet);
    const int columns = sheet ? std::min(kSheetColumns, static_cast<int>(stages.size())) : 1;
    // Division rounded up, so that a last row that is not full still gets its space: 12 stages in
    // 5 columns give (12 + 4) / 5 = 3 rows. With 3 stages there are 3 columns and 1 row.
    const int rows = (static_cast<int>(stages.size()) + columns - 1) / columns;
    const int width = static_cast<int>(one.x) * columns;
    const int height = static_cast<int>(one.y) * rows;
    std::unique_ptr<PictureCanvas> canvas = PictureCanvas::Create(width, height);
    if (!canvas) {
        err << kPrefix << "cannot make a " << width << "x" << height << " picture\n";
        return 2;
    }
    ResourceStore store(folders.Resources());
    AudioClipStore::AddLoaderTo(store);
    StagePicture picture(rules, store);
    // The background stays visible where the last row of a sheet has no stage.
    canvas->Fill({0.114f, 0.129f, 0.141f, 1});
    for (size_t i = 0; i < stages.size(); ++i) {
        // Places are filled row by row: with 5 columns, index 7 goes to column 2 of row 1.
        const Vector2 at{one.x * float(static_cast<int>(i) % columns),
                         one.y * float(static_cast<int>(i) / columns)};
        picture.Draw(*canvas, at, cell, stages[i], !sheet);
    }
    if (!canvas->SavePng(options.output)) {
        err << kPrefix << "cannot write " << options.output << "\n";
        return 2;
    }
    // Printed only after the save has succeeded, so a path on out names a picture that was
    // written.
    out << options.output << "\n";
    return 0;
}

}  // namespace varn
