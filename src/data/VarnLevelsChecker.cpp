/*
 * Checks a parsed level file against the rules and collects the problems found instead of stopping
 * at the first. Check rejects a wrong root shape by throwing, then passes each record to
 * CheckRecord, which walks its lists through CheckList and CheckCode. A ListCheck carries the
 * state of one list along that path, while codes inside the field are also gathered for
 * StageFieldCheck, which runs once the lists of a record are read. Records beyond the played
 * stages get only the checks that need no mission.
 */
#include "data/VarnLevelsChecker.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "data/BaseModel.h"
#include "data/LevelCodes.h"
#include "data/StageFieldCheck.h"
#include "data/TextJoin.h"
#include "data/VarnLevel.h"
#include "data/VarnLevels.h"

namespace varn {

namespace {

// By this form 120345 is id 12, column 3, row 45.
constexpr const char* kCodeForm = "an object code is id x 10000 + column x 100 + row";

template <class... Parts>
std::string Join(const Parts&... parts) {
    return TextJoin::Of(parts...);
}

// CheckRecord visits the lists in this order, so it also sets the order of their problems in the
// report. IsListKey uses the same table to recognise unknown keys.
constexpr const char* kListKeys[] = {VarnLevel::GroundObjsKey, VarnLevel::SideObjsKey, VarnLevel::PickUpsKey,
                                     VarnLevel::EnemiesKey, VarnLevel::EffectIDKey};

bool IsListKey(const std::string& key) {
    for (const char* list : kListKeys) {
        if (key == list) return true;
    }
    return false;
}

std::string CellText(int cell) {
    return Join("(", LevelCodes::CellX(cell), ", ", LevelCodes::CellY(cell), ")");
}

}  // namespace

// The state of one list while its elements are checked.
struct VarnLevelsChecker::ListCheck {
    int record = 0;
    int mission = -1;  // -1 for a record beyond the played ones: no template checks
    std::string key;
    // Refers to the report's own vector, so a ListCheck must not outlive it; this is also why Add
    // can be const.
    std::vector<Problem>& problems;
    // Stays null for EffectID, whose values are not object codes.
    std::vector<StageLayout::Listed>* parsed = nullptr;  // the codes read, for the field rules
    bool outOfOrder = false;                             // soldiers not listed by rising row
    // Soldier order: the previous row, and the group boundaries recorded so far.
    int previousRow = -1;
    int previousIndex = -1;
    // Doubles as the index of the next stand cell to pass.
    int boundaries = 0;
    int lastBoundaryIndex = -1;

    void Add(int index, std::string message) const {
        problems.push_back({record, key, index, std::move(message)});
    }
};

// Gives "record 7: Enemies[3]: ..." for an element. An index of -1 drops the brackets, for a
// problem with the whole key, and an empty key leaves only the record.
std::string VarnLevelsChecker::Problem::ToString() const {
    std::string text = Join("record ", record, ": ");
    if (!key.empty()) text += index >= 0 ? Join(key, "[", index, "]: ") : Join(key, ": ");
    return text + message;
}

VarnLevelsChecker::VarnLevelsChecker(LevelRules rules) : rules(std::move(rules)) {}

// Throws only when no array of records can be found; faults inside the array go into the report,
// so one run shows them together.
VarnLevelsChecker::Report VarnLevelsChecker::Check(const nlohmann::json& root) const {
    const std::string rootKey = VarnLevels::FileName;
    if (!root.is_object()) {
        throw std::invalid_argument(Join("the root is a JSON ", root.type_name(), ", not an object"));
    }
    const auto array = root.find(rootKey);
    if (array == root.end()) throw std::invalid_argument(Join("no \"", rootKey, "\" array of level records"));
    if (!array->is_array()) {
        throw std::invalid_argument(
            Join("\"", rootKey, "\" is a JSON ", array->type_name(), ", not an array of level records"));
    }
    Report report;
    // The counter is passed before it rises, so the first object is record 0 and skipped elements
    // leave no gap in the numbering.
    for (const nlohmann::json& element : *array) {
        // Elements that are not objects take no record position, as in the game.
        if (element.is_object()) CheckRecord(report.records++, element, report.problems);
    }
    const int needed = rules.missions * rules.stagesPerMission;
    if (report.records < needed) {
        // The problem is placed at the first absent position: with 3 missions of 5 stages, a file
        // of 12 records is reported at record 12 with 15 needed.
        report.problems.push_back(
            {report.records, "", -1,
             Join("missing: the file holds ", report.records, " records, ", rules.missions, " missions of ",
                  rules.stagesPerMission, " stages need ", needed)});
    }
    return report;
}

void VarnLevelsChecker::CheckRecord(int record, const nlohmann::json& fields,
                                    std::vector<Problem>& problems) const {
    const int played = rules.missions * rules.stagesPerMission;
    // With 3 missions of 5 stages, record 7 belongs to mission 1, while record 15 is beyond the
    // played ones and gets -1.
    const int mission = record < played ? record / rules.stagesPerMission : -1;
    // The lists in the order the stage is built, then any other key.
    StageLayout::Codes codes;
    bool soldiersInOrder = true;
    for (const char* key : kListKeys) {
        const auto value = fields.find(key);
        if (value == fields.end()) continue;
        // A fresh state for each list, so that row order and boundaries never carry over from one
        // list to the next.
        ListCheck list{record, mission, key, problems};
        const std::string name = key;
        list.parsed = name == VarnLevel::GroundObjsKey ? &codes.groundObjs
                      : name == VarnLevel::SideObjsKey ? &codes.sideObjs
                      : name == VarnLevel::PickUpsKey  ? &codes.pickUps
                      : name == VarnLevel::EnemiesKey  ? &codes.enemies
                                                       : nullptr;
        if (value->is_array()) {
            CheckList(list, *value);
        } else {
            list.Add(-1, Join("a JSON ", value->type_name(), ", not a list of codes (read as empty)"));
        }
        // Only the Enemies list can set this, since CheckEnemyOrder is called for no other.
        if (list.outOfOrder) soldiersInOrder = false;
    }
    if (mission >= 0) {
        const auto report = [&](const std::string& key, int index, const std::string& message) {
            problems.push_back({record, key, index, message});
        };
        // Runs after the loop because it needs the codes of the lists together. The remainder is
        // the stage within the mission: record 7 with 5 stages per mission is stage 2. It is also
        // told whether the soldiers came in rising row order.
        StageFieldCheck(rules, record % rules.stagesPerMission, codes, report).Run(soldiersInOrder);
    }
    // The game reads the id as text and leaves any other value unnamed.
    if (const auto id = fields.find("id"); id != fields.end() && !id->is_string()) {
        problems.push_back(
            {record, "id", -1, Join("a JSON ", id->type_name(), ", not a string (an id is text)")});
    }
    for (const auto& [key, value] : fields.items()) {
        if (key != "id" && !IsListKey(key)) {
            problems.push_back(
                {record, key, -1,
                 "unknown key (a record holds id, GroundObjs, SideObjs, PickUps, Enemies, EffectID)"});
        }
    }
}

void VarnLevelsChecker::CheckList(ListCheck& list, const nlohmann::json& codes) const {
    for (size_t i = 0; i < codes.size(); ++i) {
        const nlohmann::json& element = codes[i];
        // Counts skipped nulls too, so the reported index is the element's position in the file.
        const int index = static_cast<int>(i);
        if (element.is_null()) continue;  // skipped by the readers
        const std::string text = BaseModel::TextForm(element);
        int code = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, code);
        // Other JSON types, such as booleans and objects, are refused whatever their text form
        // looks like.
        const bool readable = element.is_number() || element.is_string();
        // Must be tested before the general branch, which accepts any parse error and would call a
        // too large number "not a whole number".
        if (readable && ec == std::errc::result_out_of_range) {
            // Nothing reaches CheckCode from here, as from_chars leaves code unchanged on
            // overflow.
            list.Add(index, Join(BaseModel::Shown(element), " is beyond the 32-bit range"));
        } else if (!readable || text.empty() || ec != std::errc() || ptr != end) {
            list.Add(index, Join(BaseModel::Shown(element),
                                 " is not a whole number (a code is a JSON number or a string of digits)"));
        } else {
            CheckCode(list, index, code);
        }
    }
}

void VarnLevelsChecker::CheckCode(ListCheck& list, int index, int code) const {
    // The values have already passed the whole-number test in CheckList; only the reading as
    // object codes is left out.
    if (list.key == VarnLevel::EffectIDKey) return;  // not interpreted
    if (code < 0) {
        list.Add(index, Join(code, " is negative (", kCodeForm, ")"));
        // The parts of a negative code would mean nothing, so the remaining checks are skipped.
        return;
    }
    const int id = LevelCodes::ObjectId(code);
    const int cell = LevelCodes::ObjectCell(code);
    const int digit = LevelCodes::TemplateIndex(code);
    // A code outside the field is kept from the field rules but still goes through the template
    // and order checks below, so one code can bring several problems.
    if (!LevelCodes::InField(cell)) {
        list.Add(index, Join(code, ": cell ", CellText(cell),
                             " lies outside the field (columns 0 to 19, rows 0 to 89)"));
    } else if (list.parsed) {
        list.parsed->push_back({index, code});
    }
    // An empty count means the number of templates is not known, and nothing is reported.
    // Otherwise indices start at 0: with 3 templates, 2 passes and 3 is beyond. A known count of 0
    // rejects every index.
    const auto beyond = [&](std::optional<int> count, const std::string& what) {
        if (count && digit >= *count) {
            const std::string templates =
                *count == 0 ? "no templates" : Join(*count, *count == 1 ? " template" : " templates");
            list.Add(index, Join(code, ": template ", digit, " (id ", id, ") is beyond the ", what, " (",
                                 templates, ")"));
        }
    };
    const auto perMission = [&](const std::vector<std::optional<int>>& counts) {
        // The sign is tested before the cast, so mission -1 gives no count instead of a wild
        // index.
        const bool known = list.mission >= 0 && static_cast<size_t>(list.mission) < counts.size();
        return known ? counts[static_cast<size_t>(list.mission)] : std::nullopt;
    };
    if (list.key == VarnLevel::GroundObjsKey) {
        const std::optional<int> count =
            rules.obstacles ? std::optional<int>(static_cast<int>(rules.obstacles->size())) : std::nullopt;
        beyond(count, "ground manager's obstacle templates");
    } else if (list.key == VarnLevel::SideObjsKey) {
        beyond(perMission(rules.sideObjectTemplates),
               Join("templates in ", LevelRules::SideObjectFolder(list.mission)));
    } else if (list.key == VarnLevel::EnemiesKey) {
        beyond(perMission(rules.soldierTemplates),
               Join("templates in ", LevelRules::SoldierFolder(list.mission)));
        // The boss stage check comes first and does not touch the list's state; the order check
        // updates it and so must see every soldier code once, in file order.
        CheckBossStageSoldier(list, index, code);
        CheckEnemyOrder(list, index, code);
    } else if (list.key == VarnLevel::PickUpsKey && list.mission >= 0 && rules.templateExists) {
        const std::string path = LevelRules::PickUpTemplate(id);
        if (!rules.templateExists(path)) {
            list.Add(index, Join(code, ": pick-up id ", id, " has no template ", path));
        }
    }
}

// Nothing wakes a soldier on the boss stage: one from a template that starts passive never fights,
// cannot be targeted, and the stage, which ends with the last of the boss and his soldiers, never
// ends.
void VarnLevelsChecker::CheckBossStageSoldier(const ListCheck& list, int index, int code) const {
    // The boss stage is the last of its mission: with 5 stages per mission, records 4, 9 and 14.
    if (list.mission < 0 || list.record % rules.stagesPerMission != rules.stagesPerMission - 1) return;
    const auto mission = static_cast<size_t>(list.mission);
    // Without knowledge of this mission's templates there is nothing to judge.
    if (mission >= rules.soldierStartsPassive.size() || !rules.soldierStartsPassive[mission]) return;
    const std::vector<bool>& passive = *rules.soldierStartsPassive[mission];
    const auto digit = static_cast<size_t>(LevelCodes::TemplateIndex(code));
    // An index past the end is not judged here; the template count check deals with it where the
    // count is known.
    if (digit < passive.size() && passive[digit]) {
        list.Add(index, Join(code, ": template ", digit,
                             " starts passive, and nothing wakes a soldier on the "
                             "boss stage: he would never fight and the stage could not end"));
    }
}

// The enemy manager walks the soldiers in order and records a group boundary at the first soldier
// beyond each stand row, testing one boundary per soldier and having room for three.
void VarnLevelsChecker::CheckEnemyOrder(ListCheck& list, int index, int code) const {
    const int row = LevelCodes::CellY(LevelCodes::ObjectCell(code));
    // Equal rows are in order, and the starting value of -1 lets the first soldier pass.
    if (row < list.previousRow) {
        list.outOfOrder = true;
        list.Add(index, Join("row ", row, " comes after row ", list.previousRow, " (", list.key, "[",
                             list.previousIndex, "]): soldiers are listed by rising row"));
    }
    // Updated even after a wrong order, so each soldier is compared with the one just before him:
    // rows 10, 40, 20, 30 report only the 20.
    list.previousRow = row;
    list.previousIndex = index;
    // Needs at least one stand cell in the rules, since back() on an empty container is undefined.
    const int lastStandRow = LevelCodes::CellY(rules.standCells.back());
    // Tested before this soldier can add a boundary, so the one who fills the last place is
    // accepted and each one after him is reported.
    if (list.boundaries == static_cast<int>(rules.standCells.size())) {
        list.Add(index, Join("listed after ", list.key, "[", list.lastBoundaryIndex,
                             "], which lies beyond the general's last stand row ", lastStandRow,
                             ": there is no fourth group boundary"));
        return;
    }
    // At most one boundary per soldier, however many stand rows he is beyond. With stand rows 20,
    // 40 and 60, soldiers at rows 50, 50 and 70 record one boundary each, and a fourth soldier is
    // reported.
    if (row > LevelCodes::CellY(rules.standCells[static_cast<size_t>(list.boundaries)])) {
        ++list.boundaries;
        list.lastBoundaryIndex = index;
    }
}

}  // namespace varn
