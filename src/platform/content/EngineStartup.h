// Start-up of the engine's persistent pieces: folders, the log file, preferences and settings.
#pragma once

#include <filesystem>

#include "platform/content/DataFolders.h"

namespace varn {
class EngineContext;
class LogOutput;
}  // namespace varn

namespace varn {

class EngineStartup {
public:
    // Resolves the folders, logs to varn.log in the data folder, opens the preferences store and
    // reads the settings, installing them all in engine.
    // False (error logged) when there is no usable data folder, or another game holds it (its
    // store is the one game's).
    // The assets are those engine was handed when the program started.
    static bool Start(EngineContext& engine, const std::filesystem::path& dataDirOption);
    // The same start on folders already known.
    static bool Start(EngineContext& engine, const DataFolders& folders);
    // Sends log to varn.log in dataFolder as well as to stderr.
    static void StartLogFile(LogOutput& log, const std::filesystem::path& dataFolder);
};

}  // namespace varn
