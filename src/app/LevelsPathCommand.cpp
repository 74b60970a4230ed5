/*
 * Fills a field of walkable and blocked cells from a grid file or from one record's obstacles,
 * searches a path between two cells on it and prints the nodes and the total cost. Run parses the
 * options first, then exactly one of ReadRecord and ReadGridFile marks the cells of the one
 * Pathfinding, and the search has to come after that. The parsing and reading steps write their
 * own message to err and return false, which Run turns into exit code 2.
 */
#include "app/LevelsPathCommand.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "app/LevelContent.h"
#include "app/LevelFile.h"
#include "data/StageLayout.h"
#include "data/VarnLevel.h"
#include "data/VarnLevels.h"
#include "grid/Grid.h"
#include "grid/Pathfinding.h"
#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"

namespace varn {

namespace {

// The field size in cells, used both to build the Pathfinding and to check a grid file, which must
// have exactly 90 lines of 20 characters.
constexpr int kColumns = 20;
constexpr int kRows = 90;
constexpr const char* kPrefix = "varn levels path: ";
constexpr const char* kUsage =
    "usage: varn levels path (--record R [FILE] | --grid GRIDFILE) --from X,Y --to X,Y\n";

// Once ParseOptions has succeeded, from and to are set, and either record is set or gridFile is
// not empty, but not both. The record is kept as text here and turned into a number by ReadRecord.
struct PathOptions {
    std::string gridFile;
    std::optional<std::string> record;
    std::string levelFile;  // with --record; the packaged file when empty
    std::optional<GridXY> from;
    std::optional<GridXY> to;
};

// Takes the whole text or nothing. from_chars stops at the first character that does not fit, so
// ptr must have reached the end: "12" and "-3" pass, while "12a", "+3", " 3" and a number too
// large for int do not.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Splits at the first comma: "3,17" gives x 3 and y 17, while "3,17,2" fails because "17,2" is not
// a whole number.
std::optional<GridXY> ParseCell(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = ParseInt(text.substr(0, comma));
    const auto y = ParseInt(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return GridXY{*x, *y};
}

// The result is false in every case, so a parser can report and give up in one return statement.
bool Fail(std::ostream& err, const std::string& message) {
    err << kPrefix << message << "\n" << kUsage;
    return false;
}

// Reads the value after args[i], moving i onto it.
bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::ostream& err) {
    // Only a double dash marks the next option, so a value with a minus sign such as -1,5 still
    // gets through to ParseCell.
    if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        return Fail(err, args[i] + " needs a value");
    }
    value = args[++i];
    return true;
}

bool TakeCell(const std::vector<std::string>& args, size_t& i, std::optional<GridXY>& cell,
              std::ostream& err) {
    // Kept before TakeValue moves i onto the value, because the messages below name the option.
    const std::string option = args[i];
    std::string value;
    if (!TakeValue(args, i, value, err)) return false;
    if (cell) return Fail(err, option + " given twice");
    cell = ParseCell(value);
    if (!cell) return Fail(err, "bad " + option + " '" + value + "': expected X,Y with whole numbers");
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, PathOptions& options, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--from" || arg == "--to") {
            if (!TakeCell(args, i, arg == "--from" ? options.from : options.to, err)) return false;
        } else if (arg == "--grid") {
            if (!options.gridFile.empty()) return Fail(err, "--grid given twice");
            if (!TakeValue(args, i, options.gridFile, err)) return false;
        } else if (arg == "--record") {
            std::string record;
            if (!TakeValue(args, i, record, err)) return false;
            options.record = record;
            // The optional level file after R.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) options.levelFile = args[++i];
        } else {
            return Fail(err, "unknown argument '" + arg + "'");
        }
    }
    // These checks wait until the loop is done, so the options may come in any order.
    if (options.record && !options.gridFile.empty()) return Fail(err, "give --grid or --record, not both");
    if (!options.record && options.gridFile.empty()) return Fail(err, "give --grid GRIDFILE or --record R");
    if (!options.from) return Fail(err, "missing --from X,Y");
    if (!options.to) return Fail(err, "missing --to X,Y");
    return true;
}

// Names the place as file:line and leaves out the usage text, since the arguments themselves were
// fine.
bool FailAt(std::ostream& err, const std::string& file, int line, const std::string& message) {
    err << kPrefix << file << ":" << line << ": " << message << "\n";
    return false;
}

bool ReadRow(const std::string& file, int line, const std::string& row, Pathfinding& pathfinding,
             std::ostream& err) {
    // The length has to be checked first, as the loop below indexes row up to kColumns - 1.
    if (static_cast<int>(row.size()) != kColumns) {
        return FailAt(
            err, file, line,
            "expected " + std::to_string(kColumns) + " characters, found " + std::to_string(row.size()));
    }
    for (int x = 0; x < kColumns; ++x) {
        const char c = row[x];
        if (c != '#' && c != '.') {
            return FailAt(err, file, line,
                          "column " + std::to_string(x) + ": unexpected character '" + std::string(1, c) +
                              "', expected '#' (blocked) or '.' (open)");
        }
        pathfinding.GetNode(x, line - 1)->SetIsWalkable(c == '.');
    }
    return true;
}

// Line n of the file is row n - 1 of the field; a line's character x is column x.
bool ReadGridFile(const std::string& file, Pathfinding& pathfinding, std::ostream& err) {
    std::error_code ec;
    // The error_code overloads report a failed lookup without throwing. A missing file passes this
    // test and gets the "cannot open" message below.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        err << kPrefix << "grid file '" << file << "' is not a regular file\n";  // a FIFO would hang
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        err << kPrefix << "cannot open grid file '" << file << "'\n";
        return false;
    }
    std::string row;
    int line = 0;
    while (std::getline(in, row)) {
        ++line;
        // Where getline leaves the carriage return of a CRLF line in place, a good row would
        // otherwise count 21 characters and be refused.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (line > kRows)
            return FailAt(err, file, line, "expected " + std::to_string(kRows) + " rows, found more");
        if (!ReadRow(file, line, row, pathfinding, err)) return false;
    }
    if (line < kRows) {
        return FailAt(
            err, file, line + 1,
            "expected " + std::to_string(kRows) + " rows, the file ends after " + std::to_string(line));
    }
    return true;
}

// Marks the cells that the record's obstacles block, as the battlefield builder does.
bool ReadRecord(const PathOptions& options, Pathfinding& pathfinding, std::ostream& err) {
    const std::optional<int> position = ParseInt(*options.record);
    if (!position || *position < 0) {
        err << kPrefix << "bad --record '" << *options.record << "': expected a record position from 0\n"
            << kUsage;
        return false;
    }
    const DataFolders& folders = EngineContext::Running().Folders();
    const std::string file =
        options.levelFile.empty()
            ? (folders.Packaged() / (std::string(VarnLevels::FileName) + ".json")).string()
            : options.levelFile;
    const std::optional<nlohmann::json> root = LevelFile::Parse(file, kPrefix, err);
    if (!root) return false;
    const std::vector<nlohmann::json> records = LevelFile::Records(*root);
    // Positions start at 0, so a file with 5 records takes 0 to 4. The check must come before
    // records is indexed below.
    if (*position >= static_cast<int>(records.size())) {
        err << kPrefix << file << ": record " << *position << ": no such record (the file holds "
            << records.size() << ")\n";
        return false;
    }
    const LevelContent content =
        LevelContent::Load(folders.Resources(), folders.Scenes() / "main.scene.json");
    for (const std::string& warning : content.warnings) err << kPrefix << warning << "\n";
    if (!content.rules.obstacles) err << kPrefix << "the obstacle templates are not known: nothing blocks\n";
    VarnLevel level(std::make_shared<nlohmann::json>(records[static_cast<size_t>(*position)]));
    level.where = file + ": record " + std::to_string(*position);
    try {
        // The stage within its mission is the remainder of the record position: with 10 stages per
        // mission, record 23 is stage 3.
        const StageLayout layout(content.rules, *position % content.rules.stagesPerMission,
                                 StageLayout::CodesOf(level));
        layout.Field().ApplyTo(pathfinding, false);
    } catch (const std::exception& e) {
        err << kPrefix << e.what() << "\n";
        return false;
    }
    return true;
}

// The cost printed is the gCost of the last node, the sum over the whole path. Taking back()
// relies on a found path holding at least one node.
void PrintPath(const std::optional<std::vector<PathNode*>>& path, std::ostream& out) {
    if (!path) {
        out << "none\n";
        return;
    }
    for (const PathNode* node : *path) out << node->ToString() << "\n";
    out << "cost " << path->back()->gCost << "\n";
}

}  // namespace

int LevelsPathCommand::Run(const std::vector<std::string>& args) {
    return Run(args, std::cout, std::cerr);
}

int LevelsPathCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PathOptions options;
    if (!ParseOptions(args, options, err)) return 2;
    Pathfinding pathfinding(kColumns, kRows);
    if (options.record ? !ReadRecord(options, pathfinding, err)
                       : !ReadGridFile(options.gridFile, pathfinding, err))
        return 2;
    PrintPath(pathfinding.FindPath(options.from->x, options.from->y, options.to->x, options.to->y), out);
    return 0;
}

}  // namespace varn
