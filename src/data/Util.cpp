#include "data/Util.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/content/DataFolders.h"
#include "platform/core/Log.h"
#include "platform/net/UrlFetch.h"

namespace varn {

// ---- JSON documents (configuration loading) -----------------------------------------------------

namespace {

std::string Trimmed(const std::string& text) {
    constexpr const char* kWhite = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kWhite);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// A parsed root becomes a document; null stays none; any other root is an error naming where.
JsonDoc AsDocument(nlohmann::json value, const std::string& where) {
    if (value.is_null()) return nullptr;
    if (!value.is_object()) {
        throw std::invalid_argument(where + ": the root is a JSON " + value.type_name() + ", not an object");
    }
    return std::make_shared<nlohmann::json>(std::move(value));
}

// A name that stays inside the folder it is joined to.
void RequirePlainName(const std::string& name) {
    const std::filesystem::path relative(name);
    bool climbs = false;
    for (const auto& part : relative) climbs = climbs || part == "..";
    if (name.empty() || relative.has_root_path() || climbs) {
        throw std::invalid_argument("\"" + name + "\" is not a plain resource name");
    }
}

}  // namespace

std::string Util::ReadTextFromResource(const std::string& filePath) {
    if (filePath.find("://") != std::string::npos) {
        return Trimmed(UrlFetch::Text(filePath).value_or(std::string()));
    }
    std::ifstream file(filePath, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + filePath + ": " + std::strerror(errno));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

JsonDoc Util::DeSerializeJsonDocFromResource(const std::string& resourceName) {
    const std::string text = ReadTextFromResource(resourceName);
    if (text.empty()) {
        Log::Error(resourceName + ": no document (the text is empty or could not be fetched)");
        return nullptr;
    }
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(resourceName + ": not valid JSON: " + e.what());
        return nullptr;
    }
    return AsDocument(std::move(value), resourceName);
}

JsonDoc Util::DeSerializeJsonDocFromFile(const std::string& filePath, const TextTransform& decodeMethod) {
    if (!std::filesystem::exists(filePath)) return nullptr;
    std::string text = ReadTextFromResource(filePath);
    if (decodeMethod && !text.empty()) text = decodeMethod(text);
    if (text.empty()) return nullptr;
    try {
        return AsDocument(nlohmann::json::parse(text), filePath);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(filePath + ": not valid JSON: " + e.what());
    }
}

JsonDoc Util::DeSerializeJsonDocFromCacheOrResource(const std::string& resourceName) {
    RequirePlainName(resourceName);
    const DataFolders& folders = DataFolders::Main();
    if (!folders.data.empty()) {
        const std::filesystem::path path = folders.data / (resourceName + ".json");
        if (std::filesystem::exists(path)) {
            Log("[DE-SERIALIZE] OPENING FILE :" + path.string());
            if (JsonDoc doc = DeSerializeJsonDocFromFile(path.string(), nullptr)) return doc;
        }
    }
    Log("[DE-SERIALIZE] OPENING RESOURCE :" + resourceName);
    return DeSerializeJsonDocFromResource(folders.Packaged().string() + "/" + resourceName + ".json");
}

bool Util::SerializeJsonDocToFile(const std::string& filePath, const JsonDoc& jsonDoc,
                                  const TextTransform& encodeMethod) {
    if (!jsonDoc) return false;
    try {
        std::string text = jsonDoc->dump();
        if (text.empty()) return false;
        if (encodeMethod) text = encodeMethod(text);
        if (text.empty()) return false;
        std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot open " + filePath + " for writing");
        file << text;
        file.close();
        if (!file) throw std::runtime_error("cannot write " + filePath);
        return true;
    } catch (const std::exception& e) {
        Log(std::string("[Util] Error in persisting file: ") + e.what());
        return false;
    }
}

JsonDoc Util::DeSerializeJSON(const std::string& jsonStr) {
    return AsDocument(nlohmann::json::parse(jsonStr), "the JSON text");
}

JsonDoc Util::NickNamesJson() {
    return DeSerializeJsonDocFromResource(DataFolders::Main().Packaged().string() + "/NickNames.json");
}

// ---- Logging sink -------------------------------------------------------------------------------

void Util::Log(std::string_view) {}

void Util::Log(std::string_view, const Object*) {}

void Util::LogError(std::string_view) {}

}  // namespace varn
