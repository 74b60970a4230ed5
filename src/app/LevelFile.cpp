#include "app/LevelFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "data/VarnLevels.h"

namespace varn {

std::optional<nlohmann::json> LevelFile::Parse(const std::string& file, const std::string& prefix,
                                               std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << prefix << "cannot read " << file << ": " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond range
        err << prefix << file << ": not valid JSON: " << e.what() << "\n";
        return std::nullopt;
    }
}

std::vector<nlohmann::json> LevelFile::Records(const nlohmann::json& root) {
    std::vector<nlohmann::json> records;
    if (!root.is_object()) return records;
    const auto array = root.find(VarnLevels::FileName);
    if (array == root.end() || !array->is_array()) return records;
    for (const nlohmann::json& element : *array) {
        if (element.is_object()) records.push_back(element);
    }
    return records;
}

}  // namespace varn
