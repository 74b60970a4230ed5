// Util's JSON documents: reading a text from a file or a packaged asset, parsing it into a document,
// preferring a copy in the writable data folder over the packaged one, and writing a document back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace varn {

// A JSON object document; null when there is none. Shared, not copied, by whoever holds it.
using JsonDoc = std::shared_ptr<nlohmann::json>;
using TextTransform = std::function<std::string(const std::string&)>;

class UtilJson {
public:
    // What the file reader and writer below apply when given no transform: ROT47Str.
    static TextTransform JSON_ENCODER_DECODER;

    // The file decoded with JSON_ENCODER_DECODER.
    static JsonDoc DeSerializeJsonDocFromFile(const std::string& filePath);
    // The document encoded with JSON_ENCODER_DECODER; false on any failure, which is logged.
    static bool SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc);

    // A plain path is read from disk whole (a missing file is an error naming it); an address
    // containing "://" is fetched, trimmed of white space, and gives the empty text when the fetch
    // fails.
    static std::string ReadTextFromResource(const std::string& filePath);
    // The object parsed from ReadTextFromResource; null when the text is empty or does not parse
    // (reported on the engine log) or is null. Another root (an array, a number) is an error.
    static JsonDoc DeSerializeJsonDocFromResource(const std::string& resourceName);
    // Null when the file is missing, empty or null; decodeMethod (when given) is applied to a
    // non-empty text first. Malformed JSON and a root other than an object are errors naming the
    // file.
    static JsonDoc DeSerializeJsonDocFromFile(const std::string& filePath, const TextTransform& decodeMethod);
    // resourceName + ".json" from the writable data folder when a readable copy is there, else
    // from the packaged assets folder. The name must be plain: it may not climb out of the folder.
    static JsonDoc DeSerializeJsonDocFromCacheOrResource(const std::string& resourceName);
    // Replaces the file with the document's text (encodeMethod applied when given). False on any
    // failure, which goes to the logging sink.
    static bool SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc,
                                       const TextTransform& encodeMethod);
    // Null for the text "null"; malformed JSON and a root other than an object are errors.
    static JsonDoc DeSerializeJSON(const std::string& jsonStr);
    // The packaged "NickNames.json".
    static JsonDoc NickNamesJson();
};

}  // namespace varn
