// Reads the fields of a sound recipe or song file, so every error names the file and the field.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varn {

class AudioFieldReader {
public:
    // `file` is shown in errors as given; `path` is the field path of `object` inside the file ("" at the
    // root).
    AudioFieldReader(const nlohmann::json& object, std::string file, std::string path = "");

    // Parses a whole file; a missing file or broken JSON is an error naming the file.
    static nlohmann::json LoadFile(const std::string& file);

    bool Has(const char* key) const;
    float Number(const char* key, float fallback, float min, float max) const;
    int Integer(const char* key, int fallback, int min, int max) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key, const std::string& fallback) const;
    AudioFieldReader Object(const char* key) const;
    std::vector<AudioFieldReader> Objects(const char* key) const;  // an array of objects
    const nlohmann::json& Value(const char* key) const;            // the raw value, which must exist

    // Any key outside `known` is an error: a misspelt field would otherwise be ignored silently.
    void RejectUnknown(std::initializer_list<const char*> known) const;

    std::string FieldPath(const std::string& key) const;
    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;

    const nlohmann::json& Json() const { return object; }
    const std::string& File() const { return file; }
    const std::string& Path() const { return path; }

private:
    const nlohmann::json& object;
    std::string file;
    std::string path;
};

}  // namespace varn
