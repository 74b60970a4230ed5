// What the game may know of the machine it runs on: an identifier for this install, the model
// name, and the browser it can send the player to.
#pragma once

#include <filesystem>
#include <string>

namespace varn {

class Device {
public:
    // A random id made on the first run and kept in the data folder, so it stays the same for an
    // install and tells nothing about the machine. Before a folder is set: an id for this run.
    static std::string UniqueIdentifier();
    static void SetIdentifierFolder(const std::filesystem::path& dataFolder);
    // The hardware's product name, else the system and processor names.
    static std::string Model();
    // Opens an http or https address in the system's browser; false (warning logged) otherwise.
    static bool OpenURL(const std::string& url);
};

}  // namespace varn
