// The game installs like any other program: `cmake --install` into a scratch prefix, then the
// installed `varn` runs from an unrelated folder, finds its own assets under the prefix and writes
// nothing beside itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/content/DataFolders.h"
#include "platform/core/Version.h"

namespace varn {
namespace {

namespace fs = std::filesystem;

// Makes a fresh temporary folder and deletes it with its contents when the test ends, even if an
// ASSERT returns early. The path is const, so the folder deleted is the one that was made.
class ScratchFolder {
public:
    ScratchFolder() : path(*DataFolders::MakeTemporary("varn-install-test")) {}
    ~ScratchFolder() {
        // The error_code overload keeps remove_all from throwing file errors; an exception that
        // leaves a destructor would end the whole test program.
        std::error_code error;
        fs::remove_all(path, error);
    }
    const fs::path path;
};

// Appended rather than concatenated: g++ 12 warns falsely about literal + std::string chains.
std::string Quote(const fs::path& p) {
    std::string quoted = "'";
    quoted += p.string();
    quoted += "'";
    return quoted;
}

// The code stays -1 for a command that did not exit normally; real exit codes run from 0 to 255,
// so no expected code can match it.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs command in folder with a scratch home, so that no player's files are read or written.
Outcome RunIn(const fs::path& folder, const std::string& command) {
    const fs::path out = folder / "out.txt", err = folder / "err.txt";
    // HOME points into the folder, and the two emptied variables keep the caller's own values from
    // reaching the command.
    const std::string line = "cd " + Quote(folder) + " && HOME=" + Quote(folder / "home") +
                             " XDG_DATA_HOME= VARN_DATA_DIR= " + command + " >" + Quote(out) + " 2>" +
                             Quote(err);
    const int status = std::system(line.c_str());
    Outcome run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (auto [file, text] : {std::pair{out, &run.out}, std::pair{err, &run.err}}) {
        std::ifstream in(file);
        std::ostringstream all;
        all << in.rdbuf();
        *text = all.str();
        // The capture files sit in the folder the command ran in, so they must go before Files
        // lists that folder.
        fs::remove(file);
    }
    return run;
}

// Lists folders as well as files, relative to root, so that a new empty folder shows up in a
// comparison too.
std::set<std::string> Files(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        files.insert(fs::relative(entry.path(), root).generic_string());
    }
    return files;
}

TEST(InstallTest, TheInstalledGameRunsFromAnyFolderOnItsOwnAssets) {
    const ScratchFolder scratch;
    const fs::path prefix = scratch.path / "prefix", elsewhere = scratch.path / "elsewhere";
    // The home must exist beforehand, because it is the one entry the last check expects to find
    // here.
    fs::create_directories(elsewhere / "home");
    const Outcome install = RunIn(scratch.path, Quote(VARN_CMAKE_COMMAND) + " --install " +
                                                    Quote(VARN_BUILD_DIR) + " --prefix " + Quote(prefix));
    ASSERT_EQ(install.code, 0) << install.err;

    for (const char* file :
         {"bin/varn", "share/varn/assets/packaged/VarnLevels.json",
          "share/varn/assets/settings/defaults.json", "share/varn/assets/scenes/main.scene.json",
          "share/applications/varn.desktop", "share/icons/hicolor/scalable/apps/varn.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    // Taken after the install and before the game first runs, so that any difference at the end
    // comes from the game.
    const std::set<std::string> installed = Files(prefix);
    const fs::path varn = prefix / "bin" / "varn";

    const Outcome version = RunIn(elsewhere, Quote(varn) + " --version");
    EXPECT_EQ(version.code, 0) << version.err;
    EXPECT_EQ(version.out, std::string(VersionString()) + "\n");

    const Outcome check = RunIn(elsewhere, Quote(varn) + " levels check");
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    const fs::path levels = prefix / "share" / "varn" / "assets" / "packaged" / "VarnLevels.json";
    EXPECT_NE(check.err.find(levels.lexically_normal().string() + ": "), std::string::npos)
        << "the installed file is checked: " << check.err;

    EXPECT_EQ(Files(prefix), installed) << "nothing is written beside the installed game";
    // Entries below home would be listed as "home/...", so this also shows that the game left
    // nothing in its home folder.
    EXPECT_EQ(Files(elsewhere), (std::set<std::string>{"home"})) << "nor in the folder it ran from";
}

// Reads the entry from the source tree, not from an installed copy. Whole lines are compared and
// their order does not matter, but an added space or a changed word fails.
TEST(InstallTest, TheDesktopEntryStartsTheGameWithItsIcon) {
    std::ifstream in(fs::path(VARN_SOURCE_DIR) / "packaging" / "varn.desktop");
    ASSERT_TRUE(in);
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.insert(line);
    EXPECT_TRUE(lines.count("[Desktop Entry]"));
    EXPECT_TRUE(lines.count("Type=Application"));
    EXPECT_TRUE(lines.count("Exec=varn play"));
    EXPECT_TRUE(lines.count("Icon=varn"));
    EXPECT_TRUE(lines.count("Categories=Game;ActionGame;"));
}

}  // namespace
}  // namespace varn
