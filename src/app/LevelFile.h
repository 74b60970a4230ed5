// Reads a level file for the level tools: its JSON and its records, as the game takes them
// (elements of "VarnLevels" that are not objects take no record position).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varn {

class LevelFile {
public:
    // The parsed file; nothing, with "PREFIX cannot read FILE: why" or "PREFIX FILE: not valid
    // JSON: why" on err, when it cannot be read.
    static std::optional<nlohmann::json> Parse(const std::string& file, const std::string& prefix,
                                               std::ostream& err);
    // The level records of a parsed file; empty when it has no "VarnLevels" array.
    static std::vector<nlohmann::json> Records(const nlohmann::json& root);
};

}  // namespace varn
