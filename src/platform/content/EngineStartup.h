// Start-up of the engine's persistent pieces: folders, the log file, preferences and settings.
#pragma once

#include <filesystem>

#include "platform/content/DataFolders.h"

namespace varn {
class EngineContext;
}

namespace varn {

class EngineStartup {
public:
    // Resolves the folders, logs to varn.log in the data folder, opens the preferences store and
    // reads the settings, installing the store in engine and the rest as the game's main ones.
    // False (error logged) when there is no usable data folder, or another game holds it (its
    // store is the one game's).
    static bool Start(EngineContext& engine, const std::filesystem::path& dataDirOption,
                      const std::filesystem::path& assetsOverride = {});
    // The same start on folders already known.
    static bool Start(EngineContext& engine, const DataFolders& folders);
    // Sends the log to varn.log in dataFolder as well as to stderr.
    static void StartLogFile(const std::filesystem::path& dataFolder);
};

}  // namespace varn
