// Where the game's files live: the assets shipped with the install and the player's writable data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace varn {

struct DataFolders {
    std::filesystem::path assets;  // the assets root: resources/, scenes/, settings/, packaged/
    std::filesystem::path data;    // the player's writable folder: prefs, settings.json, varn.log

    std::filesystem::path Packaged() const { return assets / "packaged"; }
    std::filesystem::path Resources() const { return assets / "resources"; }
    std::filesystem::path Scenes() const { return assets / "scenes"; }
    std::filesystem::path SettingsFolder() const { return assets / "settings"; }

    // The assets root: overridePath when given, else beside the executable (an install's
    // <prefix>/share/varn/assets, a build tree's <exe dir>/../../assets). Empty, with an error
    // naming where it looked, when there is none.
    static std::filesystem::path FindAssets(const std::filesystem::path& overridePath,
                                            const std::filesystem::path& exeDir);
    // The data folder: dataDirOption (--data-dir) when given, else $VARN_DATA_DIR, else
    // $XDG_DATA_HOME/varn, else ~/.local/share/varn. Empty when no home folder is known.
    static std::filesystem::path FindData(const std::filesystem::path& dataDirOption);
    // The assets found at start with the data folder, created when missing; nullopt (error
    // logged) when there are no assets or the data folder cannot be made.
    static std::optional<DataFolders> Resolve(const std::filesystem::path& dataDirOption,
                                              const std::filesystem::path& assets);
    // The folder holding the running executable; empty when the platform cannot tell.
    static std::filesystem::path ExecutableDir();
    // A new empty folder under the system's temporary folder (a run that must not touch saves).
    static std::optional<std::filesystem::path> MakeTemporary(const std::string& prefix = "varn-data");
};

}  // namespace varn
