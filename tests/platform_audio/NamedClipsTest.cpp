/*
 * Searches the project's own data and source files for quoted clip paths and fails with a list of
 * those that have no sound file. It reads text alone and loads no clip, so it neither parses the
 * files nor builds a scene. Each folder is scanned for its own file endings, and the misses from
 * all the scans are gathered into one report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The project's top folder, set by the build as a macro, so the test does not depend on where it
// is started.
const fs::path kRoot = VARN_SOURCE_DIR;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ClipExists(const std::string& path) {
    const fs::path base = kRoot / "assets/resources" / path;
    // A clip may be a single sound or a song; either file will do.
    return fs::exists(base.string() + ".sfx.json") || fs::exists(base.string() + ".song.json");
}

// Every "Audio/..." string in the templates, the scene and the game's code names a clip that exists
// (a typo would otherwise be a silent gun).
TEST(NamedClips, EveryClipNamedByATemplateTheSceneOrTheCodeExists) {
    // The part in brackets is the path without its quotes. A string with a dot, space or hyphen in
    // the path does not match and is not checked.
    const std::regex named("\"(Audio/[A-Za-z0-9_/]+)\"");
    std::set<std::string> missing;
    int seen = 0;
    auto scan = [&](const fs::path& folder, const std::set<std::string>& extensions) {
        // The directory iterator would throw on a folder that is not there.
        if (!fs::exists(folder)) return;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            bool wanted = false;
            for (const std::string& ext : extensions) wanted |= name.ends_with(ext);
            if (!wanted) continue;
            // Kept in a variable because the matches point into this text while the loop runs.
            const std::string text = ReadAll(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
                ++seen;
                const std::string clip = (*it)[1];
                if (!ClipExists(clip))
                    missing.insert(fs::relative(entry.path(), kRoot).string() + ": " + clip);
            }
        }
    };
    scan(kRoot / "assets/resources", {".prefab.json", ".anim.json"});
    scan(kRoot / "assets/scenes", {".scene.json"});
    scan(kRoot / "src", {".cpp", ".h"});
    std::string report;
    for (const std::string& m : missing) report += m + "\n";
    EXPECT_TRUE(missing.empty()) << "clips named but not made:\n" << report;
    RecordProperty("clips_named", seen);
}

}  // namespace
