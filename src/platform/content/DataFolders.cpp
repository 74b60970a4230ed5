/*
 * Locates the assets and the player's writable folder by trying sources in a fixed order and
 * taking the first that gives an answer. Resolve takes an assets root found earlier, pairs it with
 * FindData's answer and creates the data folder. An empty path stands for "not found" between
 * these steps.
 */
#include "platform/content/DataFolders.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

namespace varn {

namespace {

// An assets root is recognised by its settings folder, which every install carries.
bool IsAssetsRoot(const std::filesystem::path& folder) {
    // The error_code overload makes a missing or unreadable folder count as "no" instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_directory(folder / "settings", error);
}

// An unset variable and an empty one both give an empty path, so callers need only one test.
std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    std::filesystem::path home = EnvPath("HOME");
    if (!home.empty()) return home;
    // Without HOME, the user database is asked; it may have no entry for this user.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataFolders::FindAssets(const std::filesystem::path& overridePath,
                                              const std::filesystem::path& exeDir) {
    // Taken as given, without a look at the disk; Resolve later warns if it has no settings
    // folder.
    if (!overridePath.empty()) return overridePath;
    if (exeDir.empty()) {
        Log::Error("No assets folder: the running program's folder is unknown");
        return {};
    }
    // An install's own layout first: its prefix may sit beside some other "assets" folder.
    const std::filesystem::path candidates[] = {exeDir / ".." / "share" / "varn" / "assets",
                                                exeDir / ".." / ".." / "assets"};
    for (const std::filesystem::path& candidate : candidates) {
        // From /opt/varn/bin the first candidate normalises to /opt/varn/share/varn/assets and the
        // second to /opt/assets.
        if (IsAssetsRoot(candidate)) return candidate.lexically_normal();
    }
    Log::Error("No assets folder: looked in " + candidates[0].lexically_normal().string() + " and " +
               candidates[1].lexically_normal().string());
    return {};
}

std::filesystem::path DataFolders::FindData(const std::filesystem::path& dataDirOption) {
    if (!dataDirOption.empty()) return dataDirOption;
    if (std::filesystem::path dir = EnvPath("VARN_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (std::filesystem::path xdg = EnvPath("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "varn";
    if (std::filesystem::path home = HomeFolder(); !home.empty()) return home / ".local" / "share" / "varn";
    return {};
}

std::optional<DataFolders> DataFolders::Resolve(const std::filesystem::path& dataDirOption,
                                                const std::filesystem::path& assets) {
    DataFolders folders{assets, FindData(dataDirOption)};
    if (folders.assets.empty()) {
        Log::Error("No assets folder was found when the program started");
        return std::nullopt;
    }
    if (!IsAssetsRoot(folders.assets)) {
        Log::Warning("Assets folder " + folders.assets.string() + " has no settings folder");
    }
    if (folders.data.empty()) {
        Log::Error("No data folder: give --data-dir or set VARN_DATA_DIR (HOME is not set)");
        return std::nullopt;
    }
    std::error_code error;
    // The error is tested, not the result, which is also false when the folder already exists.
    std::filesystem::create_directories(folders.data, error);
    if (error || !std::filesystem::is_directory(folders.data)) {
        Log::Error("Data folder " + folders.data.string() + " cannot be created: " + error.message());
        return std::nullopt;
    }
    return folders;
}

std::filesystem::path DataFolders::ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    // SDL allocated the string, so it is freed here, after the path has copied it.
    SDL_free(base);
    return dir;
}

std::optional<std::filesystem::path> DataFolders::MakeTemporary(const std::string& prefix) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so from here pattern holds the real folder's name. A
    // failed lookup of the temporary folder is tested first and creates nothing.
    if (error || !mkdtemp(pattern.data())) {
        Log::Error("Temporary data folder " + pattern + " cannot be created");
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

}  // namespace varn
