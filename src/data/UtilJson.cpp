/*
 * Moves JSON documents between text and shared objects. The readers get their text through
 * ReadTextFromResource, parse it, and let AsDocument decide whether the root is acceptable;
 * DeSerializeJSON skips the reading step. File readers and writers can pass the text through a
 * transform, which has to be the same on both sides for a file to read back. Some failures give
 * null and others throw, so callers need to handle both.
 */
#include "data/UtilJson.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "data/UtilDevice.h"
#include "data/UtilLog.h"
#include "data/UtilText.h"
#include "platform/content/DataFolders.h"
#include "platform/content/JsonFile.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/net/UrlFetch.h"

namespace varn {

// One function serves both directions, so a replacement must undo itself when applied twice. The
// short overloads look it up at each call, so files written before a change no longer decode after
// it.
TextTransform UtilJson::JSON_ENCODER_DECODER = &UtilText::ROT47Str;

JsonDoc UtilJson::DeSerializeJsonDocFromFile(const std::string& filePath) {
    return DeSerializeJsonDocFromFile(filePath, JSON_ENCODER_DECODER);
}

bool UtilJson::SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc) {
    return SerializeJsonDocToFile(filePath, jsonDoc, JSON_ENCODER_DECODER);
}

namespace {

std::string TrimmedText(const std::string& text) {
    constexpr const char* kWhite = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kWhite);
    if (first == std::string::npos) return {};
    // For two spaces, "ab", a space and a newline, first is 2 and the last kept index is 3, so the
    // length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// A parsed root becomes a document; null stays none; any other root is an error naming where.
JsonDoc AsDocument(nlohmann::json value, const std::string& where) {
    // A JSON null maps to a null pointer, while an empty object {} still yields a document, so
    // callers can tell the two apart.
    if (value.is_null()) return nullptr;
    if (!value.is_object()) {
        throw std::invalid_argument(where + ": the root is a JSON " + value.type_name() + ", not an object");
    }
    return std::make_shared<nlohmann::json>(std::move(value));
}

// A resource name that stays inside the folder it is joined to.
void RequirePlainName(const std::string& name) {
    const std::filesystem::path relative(name);
    // Subfolders such as "a/b" are allowed, but any ".." part is refused wherever it stands. The
    // name is later joined to the packaged folder as plain text, so nothing further on would catch
    // it.
    const bool climbs = std::ranges::any_of(relative, [](const auto& part) { return part == ".."; });
    if (name.empty() || relative.has_root_path() || climbs) {
        throw std::invalid_argument("\"" + name + "\" is not a plain resource name");
    }
}

}  // namespace

std::string UtilJson::ReadTextFromResource(const std::string& filePath) {
    // The marker counts anywhere in the text, not just after a scheme at the start. Only fetched
    // text is trimmed; text from disk is returned as read.
    if (filePath.find("://") != std::string::npos) {
        return TrimmedText(UrlFetch::Text(filePath).value_or(std::string()));
    }
    std::string error;
    std::optional<std::string> text = varn::JsonFile::ReadText(filePath, error);
    if (!text) throw std::runtime_error(error);
    return std::move(*text);
}

JsonDoc UtilJson::DeSerializeJsonDocFromResource(const std::string& resourceName) {
    const std::string text = ReadTextFromResource(resourceName);
    if (text.empty()) {
        // These failures go to the engine log because UtilLog drops its lines when no listener is
        // set.
        varn::Log::Error(resourceName + ": no document (the text is empty or could not be fetched)");
        return nullptr;
    }
    std::string error;
    std::optional<nlohmann::json> value = varn::JsonFile::Parse(text, resourceName, error);
    if (!value) {
        varn::Log::Error(error);
        return nullptr;
    }
    return AsDocument(std::move(*value), resourceName);
}

JsonDoc UtilJson::DeSerializeJsonDocFromFile(const std::string& filePath, const TextTransform& decodeMethod) {
    // This check has to come before the read, since ReadTextFromResource throws for a missing
    // plain file.
    if (!std::filesystem::exists(filePath)) return nullptr;
    std::string text = ReadTextFromResource(filePath);
    if (decodeMethod && !text.empty()) text = decodeMethod(text);
    if (text.empty()) return nullptr;
    return AsDocument(varn::JsonFile::ParseOrThrow(text, filePath), filePath);
}

JsonDoc UtilJson::DeSerializeJsonDocFromCacheOrResource(const std::string& resourceName) {
    RequirePlainName(resourceName);
    const DataFolders& folders = EngineContext::Running().Folders();
    if (!folders.data.empty()) {
        const std::filesystem::path path = UtilDevice::InWritableDataFolder(resourceName + ".json");
        if (std::filesystem::exists(path)) {
            UtilLog::Log("[DE-SERIALIZE] OPENING FILE :" + path.string());
            // The null transform means the copy in the data folder must be plain JSON, not the
            // encoded form that the two-argument writer produces. An empty copy, or one holding
            // null, falls through to the packaged file; a malformed one throws.
            if (JsonDoc doc = DeSerializeJsonDocFromFile(path.string(), nullptr)) return doc;
        }
    }
    UtilLog::Log("[DE-SERIALIZE] OPENING RESOURCE :" + resourceName);
    return DeSerializeJsonDocFromResource(folders.Packaged().string() + "/" + resourceName + ".json");
}

bool UtilJson::SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc,
                                      const TextTransform& encodeMethod) {
    if (!jsonDoc) return false;
    try {
        // The whole text is composed before the file is opened, because opening truncates it: an
        // exception from dump or the transform leaves the previous contents in place.
        std::string text = jsonDoc->dump();
        if (text.empty()) return false;
        if (encodeMethod) text = encodeMethod(text);
        if (text.empty()) return false;
        std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot open " + filePath + " for writing");
        file << text;
        // Closing flushes the buffered text, so the check after it also catches write errors that
        // appear only then, such as a full disk.
        file.close();
        if (!file) throw std::runtime_error("cannot write " + filePath);
        return true;
    } catch (const std::exception& e) {
        UtilLog::Log(std::string("[Util] Error in persisting file: ") + e.what());
        return false;
    }
}

JsonDoc UtilJson::DeSerializeJSON(const std::string& jsonStr) {
    return AsDocument(varn::JsonFile::ParseOrThrow(jsonStr, "the JSON text"), "the JSON text");
}

JsonDoc UtilJson::NickNamesJson() {
    return DeSerializeJsonDocFromResource(EngineContext::Running().Folders().Packaged().string() +
                                          "/NickNames.json");
}

}  // namespace varn
