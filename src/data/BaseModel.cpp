/*
 * Reads values out of a shared JSON object and converts them to C++ types. The getters look a key
 * up through Find, which treats a missing document, a document that is not an object and a missing
 * key alike, so they fall back to an empty or zero result. Numbers then pass through TextForm and
 * ParseTextForm, so 12 and "12" read the same, and a bad value throws with its key and Shown text.
 * Item is the strict way in: it throws where the getters fall back. Writes change the shared
 * document itself, so other holders of it see them.
 */
#include "data/BaseModel.h"

#include <charconv>
#include <system_error>

#include "data/BaseSchema.h"

namespace varn {

namespace {

// Shown writes out up to 32 containers inside one another; a 33rd makes it name the value instead.
constexpr int kShownDepth = 32;

// Whether value nests lists or objects deeper than limit; walked without recursion.
bool NestsDeeper(const nlohmann::json& value, int limit) {
    // Open nodes are kept on the heap with their depth, the value itself being 0, so hostile or
    // accidental nesting cannot exhaust the call stack.
    std::vector<std::pair<const nlohmann::json*, int>> open{{&value, 0}};
    while (!open.empty()) {
        // Copied out, not referenced, because pop_back and the pushes below would invalidate a
        // reference into the vector.
        const auto [node, depth] = open.back();
        open.pop_back();
        if (!node->is_structured()) continue;
        // Only containers get this far, and an empty one counts too: with limit 1, [5] passes but
        // [[]] does not.
        if (depth >= limit) return true;
        for (const nlohmann::json& child : *node) open.push_back({&child, depth + 1});
    }
    return false;
}

template <class T>
constexpr const char* KindName() {
    if constexpr (std::is_same_v<T, std::int32_t>) return "a 32-bit whole number";
    if constexpr (std::is_same_v<T, std::int64_t>) return "a 64-bit whole number";
    return "a number";
}

// The text form of value parsed as a T, the whole text; where names the key (and element).
template <class T>
T ParseTextForm(const nlohmann::json& value, const std::string& where) {
    // Going through text lets one parser serve numbers and numeric strings. For an integer T, 7.0
    // becomes "7" and is accepted, while 7.5 stops at the point and is refused.
    const std::string text = BaseModel::TextForm(value);
    T result{};
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips neither leading spaces nor a plus sign, so " 12" and
    // "+12" are refused.
    const auto [ptr, ec] = std::from_chars(text.data(), end, result);
    // Tested before the general failure below, which would also catch this code and report the
    // wrong exception type. 3000000000 read as 32 bits ends here.
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range(where + ": " + BaseModel::Shown(value) + " is beyond the range of " +
                                KindName<T>());
    }
    // A JSON null or empty string has no text to parse, and ptr short of end means trailing
    // characters, as in "12px".
    if (text.empty() || ec != std::errc() || ptr != end) {
        throw std::invalid_argument(where + ": " + BaseModel::Shown(value) + " is not " + KindName<T>());
    }
    return result;
}

std::string Where(const std::string& key) {
    return "\"" + key + "\"";
}

std::string Where(const std::string& key, size_t index) {
    return key + "[" + std::to_string(index) + "]";
}

}  // namespace

// Strings come back without quotes, unlike in Shown, so that numeric strings can be parsed. Lists
// and objects fall to the default case and become JSON text.
std::string BaseModel::TextForm(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get_ref<const std::string&>();
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: {
            // Shortest text that reads back as the same double: 7.0 gives "7", 7.5 gives "7.5".
            char buffer[32];
            const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
            return ec == std::errc() ? std::string(buffer, ptr) : value.dump();
        }
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return {};
        default:
            return Shown(value);
    }
}

std::string BaseModel::Shown(const nlohmann::json& value) {
    // The depth is checked first because dump recurses once per nesting level.
    if (NestsDeeper(value, kShownDepth)) {
        return std::string("a JSON ") + value.type_name() + " nested over " + std::to_string(kShownDepth) +
               " deep";
    }
    return value.dump();
}

// Const, yet hands out a mutable reference: constness covers the model's pointer, not the document
// shared through it.
nlohmann::json& BaseModel::Document() const {
    if (!record) throw std::logic_error("the model has no document");
    return *record;
}

nlohmann::json& BaseModel::Item(const std::string& key) {
    nlohmann::json& document = Document();
    // On a document that is not an object, find returns end, so that case is reported as a missing
    // key too.
    const auto it = document.find(key);
    if (it == document.end()) throw std::out_of_range("key " + Where(key) + " not found");
    return *it;
}

const nlohmann::json& BaseModel::Item(const std::string& key) const {
    return const_cast<BaseModel*>(this)->Item(key);
}

void BaseModel::Item(const std::string& key, nlohmann::json value) {
    nlohmann::json& document = Document();
    // Without this check, operator[] would silently turn a null document into an object.
    if (!document.is_object()) throw std::logic_error("the model's document is not an object");
    document[key] = std::move(value);
}

std::optional<std::string> BaseModel::Id() const {
    // Only a JSON string counts: an "id" stored as the number 5 gives none.
    return GetString(Schema::BaseSchema::Id);
}

// The pointer leads into the document itself. A key holding JSON null is found, so GetInt throws
// for it instead of returning 0.
const nlohmann::json* BaseModel::Find(const std::string& key) const {
    if (!record || !record->is_object()) return nullptr;
    const auto it = record->find(key);
    return it == record->end() ? nullptr : &*it;
}

const nlohmann::json* BaseModel::FindArray(const std::string& key) const {
    const nlohmann::json* value = Find(key);
    return value && value->is_array() ? value : nullptr;
}

JsonDoc BaseModel::Share(const nlohmann::json& value) const {
    // The result shares ownership of the whole document but points at the nested value. It keeps
    // the document alive, yet is valid only while that value stays in its container.
    return JsonDoc(record, const_cast<nlohmann::json*>(&value));
}

JsonDoc BaseModel::GetDictionary(const std::string& key) const {
    const nlohmann::json* value = Find(key);
    return value && value->is_object() ? Share(*value) : nullptr;
}

std::string BaseModel::GetAsString(const std::string& key) const {
    const nlohmann::json* value = Find(key);
    return value ? TextForm(*value) : std::string();
}

std::int32_t BaseModel::GetInt(const std::string& key) const {
    const nlohmann::json* value = Find(key);
    return value ? ParseTextForm<std::int32_t>(*value, Where(key)) : 0;
}

std::int64_t BaseModel::GetLong(const std::string& key) const {
    const nlohmann::json* value = Find(key);
    return value ? ParseTextForm<std::int64_t>(*value, Where(key)) : 0;
}

float BaseModel::GetFloat(const std::string& key) const {
    const nlohmann::json* value = Find(key);
    return value ? ParseTextForm<float>(*value, Where(key)) : 0.0f;
}

double BaseModel::GetDouble(const std::string& key) const {
    const nlohmann::json* value = Find(key);
    return value ? ParseTextForm<double>(*value, Where(key)) : 0.0;
}

bool BaseModel::GetBool(const std::string& key) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    // No conversion here, unlike the numeric getters: 1, "true" and null all throw.
    if (!value->is_boolean())
        throw std::invalid_argument(Where(key) + ": " + Shown(*value) + " is not true or false");
    return value->get<bool>();
}

std::vector<std::string> BaseModel::GetStringList(const std::string& key) const {
    std::vector<std::string> out;
    if (const nlohmann::json* array = FindArray(key)) {
        for (const nlohmann::json& element : *array) {
            if (element.is_string()) out.push_back(element.get<std::string>());
        }
    }
    return out;
}

std::vector<std::int32_t> BaseModel::GetIntList(const std::string& key) const {
    std::vector<std::int32_t> out;
    if (const nlohmann::json* array = FindArray(key)) {
        out.reserve(array->size());
        for (size_t i = 0; i < array->size(); ++i) {
            const nlohmann::json& element = (*array)[i];
            // The index is the position in the source array, nulls included. [1, null, "x"] fails
            // naming element 2, though only one number has been stored by then.
            if (!element.is_null()) out.push_back(ParseTextForm<std::int32_t>(element, Where(key, i)));
        }
    }
    return out;
}

std::vector<std::string> BaseModel::GetIntStringList(const std::string& key) const {
    std::vector<std::string> out;
    if (const nlohmann::json* array = FindArray(key)) {
        for (const nlohmann::json& element : *array) {
            // Booleans and nested lists are kept as text too: [7, null, true] gives "7" and
            // "true".
            if (!element.is_null()) out.push_back(TextForm(element));
        }
    }
    return out;
}

void BaseModel::Set(const std::string& key, nlohmann::json value) {
    // Returns silently where the two-argument Item would throw, so a caller cannot tell that
    // nothing was stored.
    if (!record || !record->is_object()) return;
    (*record)[key] = std::move(value);
}

}  // namespace varn
