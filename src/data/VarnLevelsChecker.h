// Checks a level file's document against the rules its readers rely on: enough records, lists of
// whole-number codes, cells inside the field, template indexes within the known templates, and
// soldiers listed by rising row within the general's three group boundaries.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/LevelRules.h"

namespace varn {

class VarnLevelsChecker {
public:
    struct Problem {
        int record = 0;   // position among the file's records, from 0
        std::string key;  // empty for the record as a whole
        int index = -1;   // the element of the list; -1 for the key as a whole
        std::string message;

        // "record R: KEY[i]: message", "record R: KEY: message" or "record R: message".
        std::string ToString() const;
    };
    struct Report {
        int records = 0;
        std::vector<Problem> problems;
    };

    explicit VarnLevelsChecker(LevelRules rules = {});

    // Every problem of the file, in record and key order. A root that is not an object holding a
    // "VarnLevels" array is not a level file: std::invalid_argument.
    Report Check(const nlohmann::json& root) const;

private:
    struct ListCheck;

    void CheckRecord(int record, const nlohmann::json& fields, std::vector<Problem>& problems) const;
    void CheckList(ListCheck& list, const nlohmann::json& codes) const;
    void CheckCode(ListCheck& list, int index, int code) const;
    void CheckEnemyOrder(ListCheck& list, int index, int code) const;
    void CheckBossStageSoldier(const ListCheck& list, int index, int code) const;

    LevelRules rules;
};

}  // namespace varn
