/*
 * Reads typed fields from one JSON object and turns a wrong value into an exception giving the
 * file, the field's path and what was expected. Object and Objects hand out readers for nested
 * objects, each carrying the file name and a longer path, so an error deep inside still says where
 * it is. Scalar getters return their fallback only when the key is absent; a key that is present
 * must have the right type, and null does not count as absent.
 */
#include "platform/audio/AudioFieldReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/content/JsonFile.h"

namespace varn {

namespace {
std::string Range(float min, float max) {
    std::ostringstream text;
    text << "from " << min << " to " << max;
    return text.str();
}
}  // namespace

AudioFieldReader::AudioFieldReader(const nlohmann::json& object_, std::string file_, std::string path_)
    : object(object_), file(std::move(file_)), path(std::move(path_)) {
    // Checked once here, so the other methods can look up keys without asking again whether this
    // is an object. An empty path is shown as "(root)".
    if (!object.is_object()) {
        throw std::runtime_error(file + ": " + (path.empty() ? std::string("(root)") : path) +
                                 ": expected an object");
    }
}

nlohmann::json AudioFieldReader::LoadFile(const std::string& file) {
    return JsonFile::ReadOrThrow(file);
}

bool AudioFieldReader::Has(const char* key) const {
    return object.contains(key);
}

float AudioFieldReader::Number(const char* key, float fallback, float min, float max) const {
    // The fallback is returned as given, without being held to min and max.
    if (!Has(key)) return fallback;
    const nlohmann::json& value = object.at(key);
    if (!value.is_number()) Fail(key, "expected a number " + Range(min, max));
    const float number = value.get<float>();
    // NaN would pass both comparisons, since each is false for it, so finiteness is tested as
    // well.
    if (!std::isfinite(number) || number < min || number > max) {
        Fail(key, "expected a number " + Range(min, max));
    }
    return number;
}

int AudioFieldReader::Integer(const char* key, int fallback, int min, int max) const {
    if (!Has(key)) return fallback;
    const nlohmann::json& value = object.at(key);
    // The test is on how the number is written: 3 is accepted, but 3.0 is stored as floating point
    // and refused.
    if (!value.is_number_integer()) Fail(key, "expected a whole number " + Range(min, max));
    // Read as 64 bits so that a value such as 3000000000 meets the range check whole; narrowing to
    // int first could bring it back into range.
    const int64_t number = value.get<int64_t>();
    if (number < min || number > max) Fail(key, "expected a whole number " + Range(min, max));
    return static_cast<int>(number);
}

bool AudioFieldReader::Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!object.at(key).is_boolean()) Fail(key, "expected true or false");
    return object.at(key).get<bool>();
}

std::string AudioFieldReader::String(const char* key, const std::string& fallback) const {
    if (!Has(key)) return fallback;
    if (!object.at(key).is_string()) Fail(key, "expected a string");
    return object.at(key).get<std::string>();
}

AudioFieldReader AudioFieldReader::Object(const char* key) const {
    // A nested object is required, so a missing key fails here, while Objects takes a missing
    // array to be an empty one.
    if (!Has(key) || !object.at(key).is_object()) Fail(key, "expected an object");
    return AudioFieldReader(object.at(key), file, FieldPath(key));
}

std::vector<AudioFieldReader> AudioFieldReader::Objects(const char* key) const {
    std::vector<AudioFieldReader> items;
    if (!Has(key)) return items;
    const nlohmann::json& array = object.at(key);
    if (!array.is_array()) Fail(key, "expected an array of objects");
    for (size_t i = 0; i < array.size(); ++i) {
        // The index becomes part of the path: the second element of "notes" within "tracks[0]" is
        // reported as "tracks[0].notes[1]".
        const std::string element = std::string(key) + "[" + std::to_string(i) + "]";
        if (!array[i].is_object()) Fail(element, "expected an object");
        items.emplace_back(array[i], file, FieldPath(element));
    }
    return items;
}

// Returns the raw value for callers that check its type themselves; only its presence is ensured
// here.
const nlohmann::json& AudioFieldReader::Value(const char* key) const {
    if (!Has(key)) Fail(key, "missing");
    return object.at(key);
}

// Catches a misspelt optional key, which would otherwise go unnoticed because its getter would
// just return the fallback.
void AudioFieldReader::RejectUnknown(std::initializer_list<const char*> known) const {
    for (const auto& item : object.items()) {
        const bool found =
            std::any_of(known.begin(), known.end(), [&](const char* name) { return item.key() == name; });
        if (!found) Fail(item.key(), "unknown field");
    }
}

std::string AudioFieldReader::FieldPath(const std::string& key) const {
    // An empty key stands for the object itself, so its own path is returned without a trailing
    // dot.
    if (key.empty()) return path.empty() ? std::string("(root)") : path;
    return path.empty() ? key : path + "." + key;
}

void AudioFieldReader::Fail(const std::string& key, const std::string& problem) const {
    throw std::runtime_error(file + ": " + FieldPath(key) + ": " + problem);
}

}  // namespace varn
