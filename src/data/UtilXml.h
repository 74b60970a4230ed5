// Util's XML files: objects written and read back with cereal's XML archive.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <cereal/archives/xml.hpp>

#include "data/UtilDevice.h"
#include "data/UtilJson.h"
#include "data/UtilLog.h"

namespace varn {

class UtilXml {
public:
    // The type needs a cereal `serialize` function (and a default constructor to read it back).

    // Replaces the file. File and archive errors pass to the caller once the file is closed.
    template <class T>
    static void SerializeToXML(const T& object, const std::string& filePath) {
        UtilLog::Log("Starting XML Serialization");
        {
            std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
            if (!file) throw std::runtime_error("cannot create the XML file " + filePath);
            cereal::XMLOutputArchive archive(file);
            archive(object);
        }
        UtilLog::Log("XML Serialization Complete - " + filePath);
    }

    // The default of T when the file does not exist; broken XML is an error naming the file.
    template <class T>
    static T DeSerializeFromFile(const std::string& filePath) {
        if (!std::filesystem::exists(filePath)) return T{};
        std::istringstream file(UtilJson::ReadTextFromResource(filePath));  // a regular file of bounded size
        return FromXml<T>(file, filePath);
    }

    // The default of T when the resource gives no text (a failed fetch).
    template <class T>
    static T DeSerializeFromResource(const std::string& resourceName) {
        const std::string text = UtilJson::ReadTextFromResource(resourceName);
        if (text.empty()) return T{};
        std::istringstream stream(text);
        return FromXml<T>(stream, resourceName);
    }

    // A copy of that name in the writable data folder wins over the resource. The name must be a
    // plain relative path: it may not climb out of the folder.
    template <class T>
    static T DeSerializeGameResourceObject(const std::string& resourceName) {
        const std::filesystem::path cached = UtilDevice::InWritableDataFolder(resourceName);
        if (std::filesystem::exists(cached)) return DeSerializeFromFile<T>(cached.string());
        return DeSerializeFromResource<T>(resourceName);
    }

private:
    template <class T, class Stream>
    static T FromXml(Stream& stream, const std::string& source) {
        T value{};
        try {
            cereal::XMLInputArchive archive(stream);
            archive(value);
        } catch (const cereal::Exception& e) {
            throw std::runtime_error("cannot read XML from " + source + ": " + e.what());
        }
        return value;
    }
};

}  // namespace varn
