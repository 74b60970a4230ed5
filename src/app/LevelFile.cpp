/*
 * Parses a level file as JSON and picks the object elements out of its level array. Positions
 * count objects only: in [{}, 5, {}] the second object is record 1.
 */
#include "app/LevelFile.h"

#include "data/VarnLevels.h"
#include "platform/content/JsonFile.h"

namespace varn {

std::optional<nlohmann::json> LevelFile::Parse(const std::string& file, const std::string& prefix,
                                               std::ostream& err) {
    std::string error;
    std::optional<nlohmann::json> document = JsonFile::Read(file, error);
    if (!document) err << prefix << error << "\n";
    return document;
}

std::vector<nlohmann::json> LevelFile::Records(const nlohmann::json& root) {
    std::vector<nlohmann::json> records;
    if (!root.is_object()) return records;
    const auto array = root.find(VarnLevels::FileName);
    if (array == root.end() || !array->is_array()) return records;
    for (const nlohmann::json& element : *array) {
        if (element.is_object()) records.push_back(element);
    }
    // The records are copies, so they stay valid after root is gone.
    return records;
}

}  // namespace varn
