/*
 * Walks a JSON object in step with a component's field calls, checking each value's kind before
 * copying it out. A stack of levels follows the records and lists being read: Lookup searches the
 * top one, and the labels of the whole stack make the path shown in an error. A field absent from
 * the file keeps the value it came with. Plain values are taken in the Values pass, which also
 * reports wrong kinds and unknown keys; the References pass walks the same structure again to fill
 * the refs. A Begin call that opened a level needs its End call, innermost first.
 */
#include "platform/content/JsonFieldReader.h"

#include <charconv>

#include "platform/content/ContentError.h"
#include "platform/core/Log.h"

namespace varn {

using nlohmann::json;

namespace {

// Words for error messages, written to follow "got".
const char* KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Accepts '#' with 6 or 8 hex digits; out is untouched on failure. "#ff8000" gives 1, 128/255
// (about 0.5) and 0, and alpha keeps its preset 1.
bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        const char* begin = s.data() + 1 + i * 2;
        auto [end, ec] = std::from_chars(begin, begin + 2, v, 16);
        // from_chars stops quietly at the first bad character, so "1g" parses as 1; checking end
        // refuses it.
        if (ec != std::errc() || end != begin + 2) return false;
        parts[i] = static_cast<float>(v) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace

// The reader keeps a pointer to object and a reference to resolvers, so both must outlive it. The
// root level has an empty label and adds nothing to error paths.
JsonFieldReader::JsonFieldReader(const json& object, std::string where, Pass pass, const Resolvers& resolvers)
    : where(std::move(where)), pass(pass), resolvers(resolvers) {
    stack.push_back({&object, "", {}});
}

std::string JsonFieldReader::FieldPath(std::string_view name) const {
    std::string path;
    for (const Level& level : stack) {
        if (level.label.empty()) continue;
        // An index joins its list without a dot: the labels "pools" and "[2]" with the name "size"
        // give "pools[2].size".
        if (!path.empty() && level.label[0] != '[') path += '.';
        path += level.label;
    }
    if (!name.empty()) {
        if (!path.empty()) path += '.';
        path += name;
    }
    return path;
}

void JsonFieldReader::Fail(std::string_view name, const std::string& message) const {
    throw ContentError(where + ": field " + FieldPath(name) + ": " + message);
}

const json* JsonFieldReader::Lookup(std::string_view name) {
    Level& top = stack.back();
    // An empty name means the current node itself, which is how a list element that is a bare
    // value is read.
    if (name.empty()) return top.node;
    if (!top.node->is_object()) return nullptr;
    auto it = top.node->find(name);
    if (it == top.node->end()) return nullptr;
    // Marks the key as known for CheckAllKeysUsed, even if the caller then finds its value to be
    // of the wrong kind.
    top.used.emplace(name);
    return &*it;
}

void JsonFieldReader::CheckAllKeysUsed(const std::unordered_set<std::string>& reserved) const {
    // In the References pass the plain fields return before Lookup and mark nothing, so the check
    // would report good keys as unknown.
    if (!ReadingValues()) return;
    const Level& top = stack.back();
    for (const auto& [key, value] : top.node->items()) {
        if (!top.used.count(key) && !reserved.count(key)) Fail(key, "unknown field");
    }
}

// Both limits are inclusive, and the caller may index up to minCount - 1 without checking the size
// again.
std::vector<float> JsonFieldReader::Numbers(std::string_view name, const json& j, size_t minCount,
                                            size_t maxCount) const {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        Fail(name, "expected a list of " + std::to_string(minCount) +
                       (maxCount > minCount ? " or " + std::to_string(maxCount) : std::string()) +
                       " numbers, got " + KindOf(j));
    }
    std::vector<float> out;
    for (const json& e : j) {
        if (!e.is_number()) Fail(name, std::string("expected numbers in the list, got ") + KindOf(e));
        out.push_back(e.get<float>());
    }
    return out;
}

void JsonFieldReader::Field(std::string_view name, bool& v) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_boolean()) Fail(name, std::string("expected true or false, got ") + KindOf(*j));
    v = j->get<bool>();
}

void JsonFieldReader::Field(std::string_view name, int& v) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    // The test is on the JSON kind, not the value: 2.0 is stored as a float and is refused.
    if (!j->is_number_integer()) Fail(name, std::string("expected an integer, got ") + KindOf(*j));
    const auto wide = j->get<int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) Fail(name, "integer out of range");
    v = static_cast<int>(wide);
}

void JsonFieldReader::Field(std::string_view name, float& v) {
    // Starts from the current value, so when the double overload finds nothing or skips the pass,
    // v gets back what it had.
    double d = v;
    Field(name, d);
    v = static_cast<float>(d);
}

void JsonFieldReader::Field(std::string_view name, double& v) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_number()) Fail(name, std::string("expected a number, got ") + KindOf(*j));
    v = j->get<double>();
}

void JsonFieldReader::Field(std::string_view name, std::string& v) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_string()) Fail(name, std::string("expected a string, got ") + KindOf(*j));
    v = j->get<std::string>();
}

void JsonFieldReader::Field(std::string_view name, Vector2& v) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    auto n = Numbers(name, *j, 2, 2);
    v = {n[0], n[1]};
}

void JsonFieldReader::Field(std::string_view name, Vector3& v) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    auto n = Numbers(name, *j, 3, 3);
    v = {n[0], n[1], n[2]};
}

void JsonFieldReader::Field(std::string_view name, Quaternion& v) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    // Exactly three angles are expected; a list of four raw quaternion components is refused.
    auto n = Numbers(name, *j, 3, 3);  // Euler degrees
    v = Quaternion::Euler(n[0], n[1], n[2]);
}

void JsonFieldReader::Field(std::string_view name, Color& v) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    if (j->is_string()) {
        if (!ParseHexColor(j->get<std::string>(), v)) Fail(name, "expected a colour as #rrggbb or #rrggbbaa");
        return;
    }
    // List components are used as they stand, not divided by 255 as hex digits are; a fourth one
    // is alpha, otherwise 1.
    auto n = Numbers(name, *j, 3, 4);
    v = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

void JsonFieldReader::Enum(std::string_view name, int& v, std::span<const EnumName> names) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    std::string allowed;
    // The match is exact, including case. The names passed over are gathered on the way, so the
    // error can list every choice.
    for (const EnumName& n : names) {
        if (j->is_string() && j->get<std::string>() == n.name) {
            v = n.value;
            return;
        }
        allowed += allowed.empty() ? n.name : std::string(", ") + n.name;
    }
    Fail(name, (j->is_string() ? "unknown value \"" + j->get<std::string>() + "\""
                               : std::string("expected a name")) +
                   "; one of: " + allowed);
}

void JsonFieldReader::Reference(std::string_view name, RefSlot& slot) {
    // Looked up in both passes: in the Values pass this marks the key as used, though a ref is
    // only filled later.
    const json* j = Lookup(name);
    if (!j) return;
    if (j->is_null()) {
        if (ReadingValues()) slot.Clear();
        return;
    }
    const bool isRef = j->is_object() && j->size() == 1 && j->contains("ref") && (*j)["ref"].is_string();
    const bool isPrefab =
        j->is_object() && j->size() == 1 && j->contains("prefab") && (*j)["prefab"].is_string();
    if (!isRef && !isPrefab) {
        // The References pass ignores a bad shape because the Values pass has already thrown for
        // it.
        if (ReadingValues()) Fail(name, R"(expected null, {"ref": "path"} or {"prefab": "resource path"})");
        return;
    }
    // A prefab comes from outside this file and can be filled at once. A ref may point to an
    // object further down the file, so it waits for the References pass.
    if (isPrefab && ReadingValues()) {
        const std::string path = (*j)["prefab"].get<std::string>();
        if (!slot.IsObjectRef()) Fail(name, "a prefab can only fill an object reference");
        GameObject* prefab = resolvers.prefab ? resolvers.prefab(path) : nullptr;
        if (!prefab) Fail(name, "no prefab \"" + path + "\"");
        slot.Assign(prefab);
    } else if (isRef && !ReadingValues()) {
        std::string why;
        // A missing resolver fails like an unknown ref, but with an empty reason.
        if (!resolvers.reference || !resolvers.reference((*j)["ref"].get<std::string>(), slot, why))
            Fail(name, why);
    }
}

void JsonFieldReader::Asset(std::string_view name, AssetSlot& slot) {
    if (!ReadingValues()) return;
    const json* j = Lookup(name);
    if (!j) return;
    if (j->is_null()) {
        // An explicit null empties the slot, while an absent key leaves it alone.
        slot.Set(nullptr);
        return;
    }
    if (!j->is_string()) Fail(name, std::string("expected a resource path, got ") + KindOf(*j));
    const std::string path = j->get<std::string>();
    auto asset = resolvers.asset ? resolvers.asset(slot.Type(), path) : nullptr;
    // A missing picture or sound should not cost the whole template: say so and go on without it.
    if (!asset) Log::Warning(where + ": field " + FieldPath(name) + ": no asset \"" + path + "\"");
    // A missing asset arrives here as null and so replaces whatever the slot held.
    slot.Set(std::move(asset));
}

// False means there is nothing to read and no level was pushed, so EndRecord must not follow. With
// an empty name the current node is opened again as a record; its empty label leaves the error
// path unchanged.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    const json* j = Lookup(name);
    if (!j) return false;
    if (!j->is_object()) {
        if (ReadingValues()) Fail(name, std::string("expected an object, got ") + KindOf(*j));
        return false;
    }
    stack.push_back({j, std::string(name), {}});
    return true;
}

void JsonFieldReader::EndRecord() {
    // Must come before the pop, since the check reads the top level.
    CheckAllKeysUsed({});
    stack.pop_back();
}

// On false, count is left as it was and neither stack has grown.
bool JsonFieldReader::BeginList(std::string_view name, size_t& count) {
    const json* j = Lookup(name);
    if (!j) return false;
    if (!j->is_array()) {
        if (ReadingValues()) Fail(name, std::string("expected a list, got ") + KindOf(*j));
        return false;
    }
    count = j->size();
    // Kept apart from the levels so that BeginElement finds the innermost list directly, also when
    // lists are nested.
    listStack.push_back(j);
    // The list's own label; each element adds its index.
    stack.push_back({j, std::string(name), {}});
    return true;
}

// index must be below the count BeginList gave: the const operator[] does not check it.
void JsonFieldReader::BeginElement(size_t index) {
    const json* list = listStack.back();
    std::string label = std::to_string(index);
    label.insert(label.begin(), '[');
    label.push_back(']');
    stack.push_back({&(*list)[index], std::move(label), {}});
}

void JsonFieldReader::EndElement() {
    stack.pop_back();
}

// Undoes both pushes of BeginList, so the last element must already be closed.
void JsonFieldReader::EndList() {
    stack.pop_back();
    listStack.pop_back();
}

}  // namespace varn
