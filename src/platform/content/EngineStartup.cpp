#include "platform/content/EngineStartup.h"

#include "platform/core/Device.h"
#include "platform/core/EngineContext.h"

#include "platform/content/Settings.h"
#include "platform/core/Log.h"
#include "platform/services/JsonLinesAnalyticsSink.h"
#include "platform/store/PrefsStore.h"

namespace varn {

bool EngineStartup::Start(EngineContext& engine, const std::filesystem::path& dataDirOption) {
    const std::optional<DataFolders> folders = DataFolders::Resolve(dataDirOption, engine.Folders().assets);
    if (!folders) return false;
    return Start(engine, *folders);
}

bool EngineStartup::Start(EngineContext& engine, const DataFolders& folders) {
    // Two games on one store would each write over the other's coins: the second one stops here.
    std::string refusal;
    engine.SetPrefs(nullptr);  // a store this context had open lets go of its folder first
    std::unique_ptr<PrefsStore> prefs = PrefsStore::OpenExclusive(folders.data, refusal);
    if (!prefs) {
        Log::Error(refusal);
        return false;
    }
    StartLogFile(engine.Logs(), folders.data);
    engine.SetFolders(folders);
    Device::SetIdentifierFolder(folders.data);
    engine.SetPrefs(std::move(prefs));
    engine.SetAnalytics(std::make_unique<JsonLinesAnalyticsSink>(folders.data / AnalyticsSink::FileName));
    engine.SetSettings(
        Settings::Load(folders.SettingsFolder() / "defaults.json", folders.data / Settings::FileName));
    return true;
}

void EngineStartup::StartLogFile(LogOutput& log, const std::filesystem::path& dataFolder) {
    const std::string file = (dataFolder / "varn.log").string();
    if (!log.SetFile(file)) Log::Warning("Log file " + file + " cannot be opened; logging to stderr only");
}

}  // namespace varn
