#include "platform/content/EngineStartup.h"

#include "platform/core/Device.h"

#include "platform/content/Settings.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

namespace varn {

bool EngineStartup::Start(const std::filesystem::path& dataDirOption,
                          const std::filesystem::path& assetsOverride) {
    const std::optional<DataFolders> folders = DataFolders::Resolve(dataDirOption, assetsOverride);
    if (!folders) return false;
    Start(*folders);
    return true;
}

void EngineStartup::Start(const DataFolders& folders) {
    StartLogFile(folders.data);
    DataFolders::SetMain(folders);
    Device::SetIdentifierFolder(folders.data);
    PrefsStore::SetMain(PrefsStore::Open(folders.data));
    Settings::SetMain(
        Settings::Load(folders.SettingsFolder() / "defaults.json", folders.data / Settings::FileName));
}

void EngineStartup::StartLogFile(const std::filesystem::path& dataFolder) {
    const std::string file = (dataFolder / "varn.log").string();
    if (!Log::SetFile(file)) Log::Warning("Log file " + file + " cannot be opened; logging to stderr only");
}

}  // namespace varn
