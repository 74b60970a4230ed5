// A typed view over one JSON object of a document: getters convert values as they are read.
// The object is shared with whoever handed it in, never copied.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Util.h"

namespace varn {

class BaseModel {
public:
    BaseModel() = default;
    explicit BaseModel(JsonDoc doc) : record(std::move(doc)) {}
    BaseModel(const BaseModel&) = default;
    BaseModel& operator=(const BaseModel&) = default;
    virtual ~BaseModel() = default;

    // The value under key, to read or change in place; a missing key is an error naming it.
    nlohmann::json& Item(const std::string& key);
    const nlohmann::json& Item(const std::string& key) const;
    // Replaces the value under key, or adds the key.
    void Item(const std::string& key, nlohmann::json value);

    // GetString of "id".
    virtual std::optional<std::string> Id() const;
    // The document is replaced by doc (which may be none).
    virtual void UpdateDoc(JsonDoc doc) { record = std::move(doc); }
    const JsonDoc& GetRaw() const { return record; }

    // The value under key when it is present and of type T (std::string, bool, std::int64_t,
    // double for a number with a fraction, or nlohmann::json for any value); else none.
    template <class T>
    std::optional<T> Get(const std::string& key) const {
        const nlohmann::json* value = Find(key);
        if (!value || !Is<T>(*value)) return std::nullopt;
        return value->get<T>();
    }
    // The object under key, shared with this document; null when absent or not an object.
    JsonDoc GetDictionary(const std::string& key) const;

    std::optional<std::string> GetString(const std::string& key) const { return Get<std::string>(key); }
    // The text form of the value (integers in decimal, a fraction in its shortest round-trip
    // form, strings as they are); empty when absent.
    std::string GetAsString(const std::string& key) const;
    // The text form parsed; 0 when absent. A text that is not a number of that kind is an error
    // (std::invalid_argument), one beyond the type's range std::out_of_range.
    std::int32_t GetInt(const std::string& key) const;
    std::int64_t GetLong(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    double GetDouble(const std::string& key) const;
    // False when absent; any value but a JSON boolean is an error.
    bool GetBool(const std::string& key) const;

    // GetString parsed as one of the names (case-sensitive); a missing value or another name is
    // an error.
    template <class T>
    T GetEnum(const std::string& key, std::span<const std::pair<std::string_view, T>> names) const {
        const std::optional<std::string> name = GetString(key);
        if (!name) throw std::invalid_argument(Quoted(key) + ": no name to read");
        for (const auto& [text, value] : names) {
            if (text == *name) return value;
        }
        throw std::invalid_argument(Quoted(key) + ": \"" + *name + "\" is not a known name");
    }

    // New lists from the array under key; empty when the key is absent or not an array.
    // The strings of the array, others skipped.
    std::vector<std::string> GetStringList(const std::string& key) const;
    // Each non-null element's text form parsed as a 32-bit integer: 12 and "12" read the same;
    // 7.0 reads as 7; 7.5, a word or a boolean is an error naming the key and the element.
    std::vector<std::int32_t> GetIntList(const std::string& key) const;
    // The text form of each non-null element.
    std::vector<std::string> GetIntStringList(const std::string& key) const;

    // converter applied to the object under key (null when absent).
    template <class T>
    T GetModel(const std::string& key, const std::function<T(JsonDoc)>& converter) const {
        return converter(GetDictionary(key));
    }
    // converter applied to every element of the array under key that is a JType, in order; none
    // when there is no converter or no array.
    template <class T, class JType>
    std::optional<std::vector<T>> GetModelListFromArray(
        const std::string& key, const std::function<T(const JType&)>& converter) const {
        const nlohmann::json* array = FindArray(key);
        if (!converter || !array) return std::nullopt;
        std::vector<T> out;
        for (const nlohmann::json& element : *array) {
            if (Is<JType>(element)) out.push_back(converter(element.get<JType>()));
        }
        return out;
    }
    // The same over the objects of the array, each shared with this document.
    template <class T>
    std::optional<std::vector<T>> GetModelListFromArray(const std::string& key,
                                                        const std::function<T(JsonDoc)>& converter) const {
        const nlohmann::json* array = FindArray(key);
        if (!converter || !array) return std::nullopt;
        std::vector<T> out;
        for (const nlohmann::json& element : *array) {
            if (element.is_object()) out.push_back(converter(Share(element)));
        }
        return out;
    }

    // Replaces or adds the value under key; nothing when there is no document.
    void Set(const std::string& key, nlohmann::json value);

    // The text form of a value (empty for null).
    static std::string TextForm(const nlohmann::json& value);
    // The value as JSON text, for error messages; a list or object nested deeper than any record
    // needs is only named, since writing it out would overflow the stack.
    static std::string Shown(const nlohmann::json& value);

protected:
    // A document pointing at value, which lies inside this model's document, sharing its lifetime.
    JsonDoc Share(const nlohmann::json& value) const;

    JsonDoc record;

private:
    template <class T>
    static bool Is(const nlohmann::json& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            return value.is_string();
        } else if constexpr (std::is_same_v<T, bool>) {
            return value.is_boolean();
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return value.is_number_integer();
        } else if constexpr (std::is_same_v<T, double>) {
            return value.is_number_float();
        } else {
            static_assert(std::is_same_v<T, nlohmann::json>,
                          "Get reads strings, bools, integers, doubles or JSON");
            return true;
        }
    }
    static std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

    const nlohmann::json* Find(const std::string& key) const;
    const nlohmann::json* FindArray(const std::string& key) const;
    nlohmann::json& Document() const;
};

}  // namespace varn
