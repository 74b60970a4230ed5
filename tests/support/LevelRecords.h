// Level files built in a test: one record that passes every check, and a file of them with one
// record put in at a chosen place.
#pragma once

#include <nlohmann/json.hpp>

namespace varn::test {

inline nlohmann::json SaneRecord() {
    using nlohmann::json;
    return {{"id", "r"},
            {"GroundObjs", {10315, 21340}},
            {"SideObjs", {204, 11810}},
            {"PickUps", {110730, 900850}},
            {"Enemies", {620, 11235, 760}},
            {"EffectID", json::array()}};
}

// count records, the one at position replaced by record (none when position is -1).
inline nlohmann::json FileWith(int position, const nlohmann::json& record, int count = 15,
                               const nlohmann::json& filler = SaneRecord()) {
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i < count; ++i) records.push_back(i == position ? record : filler);
    return {{"VarnLevels", records}};
}

}  // namespace varn::test
