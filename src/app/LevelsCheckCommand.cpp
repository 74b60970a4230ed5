/*
 * Parses the level file, loads the content rules and runs the checker over the whole document.
 * Problem lines go to out, while the summary, warnings and errors go to err, so the problem list
 * can be piped on its own.
 */
#include "app/LevelsCheckCommand.h"

#include <iostream>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/LevelContent.h"
#include "app/LevelFile.h"
#include "data/VarnLevels.h"
#include "data/VarnLevelsChecker.h"
#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"

namespace varn {

namespace {

constexpr const char* kPrefix = "varn levels check: ";
constexpr const char* kUsage = "usage: varn levels check [FILE]\n";

}  // namespace

int LevelsCheckCommand::Run(const std::vector<std::string>& args) {
    return Run(args, std::cout, std::cerr);
}

int LevelsCheckCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A lone word that starts with a dash counts as an option, so a file named -x.json has to be
    // given as ./-x.json.
    if (args.size() > 1 || (!args.empty() && args[0].starts_with("-"))) {
        err << kPrefix << (args.size() > 1 ? "one level file at most" : "unknown option '" + args[0] + "'")
            << "\n"
            << kUsage;
        return 2;
    }
    const DataFolders& folders = EngineContext::Running().Folders();
    const std::string file =
        args.empty() ? (folders.Packaged() / (std::string(VarnLevels::FileName) + ".json")).string()
                     : args[0];
    const std::optional<nlohmann::json> root = LevelFile::Parse(file, kPrefix, err);
    if (!root) return 2;
    const LevelContent content =
        LevelContent::Load(folders.Resources(), folders.Scenes() / "main.scene.json");
    // A warning neither stops the check nor changes the exit code.
    for (const std::string& warning : content.warnings) err << kPrefix << warning << "\n";
    VarnLevelsChecker::Report report;
    // Valid JSON can still lack the shape of a level file. The checker throws then, and the result
    // is 2 instead of 1, which keeps it apart from a level file with problems.
    try {
        report = VarnLevelsChecker(content.rules).Check(*root);
    } catch (const std::invalid_argument& e) {
        err << kPrefix << file << ": not a level file: " << e.what() << "\n";
        return 2;
    }
    for (const VarnLevelsChecker::Problem& problem : report.problems) out << problem.ToString() << "\n";
    const size_t count = report.problems.size();
    err << kPrefix << file << ": " << report.records << " records, ";
    if (count == 0) {
        err << "no problems\n";
    } else {
        err << count << (count == 1 ? " problem\n" : " problems\n");
    }
    return report.problems.empty() ? 0 : 1;
}

}  // namespace varn
