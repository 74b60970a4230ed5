#include "LevelFileFuzz.h"

#include <exception>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "app/LevelsCheckCommand.h"
#include "data/LevelRules.h"
#include "data/VarnLevels.h"
#include "data/VarnLevelsChecker.h"
#include "platform/content/DataFolders.h"

namespace varn::fuzz {

namespace {

const std::string kFile = std::string(VarnLevels::FileName) + ".json";

// The scratch folder as the game's folders: assets/ with packaged/ and settings/, and data/. The
// assets carry no resources, so `varn levels check` skips the template checks (they are run below
// against the shipped templates, whose folders are listed once).
void InstallFolders() {
    static const bool installed = [] {
        const std::filesystem::path root = FuzzInput::Folder();
        std::filesystem::create_directories(root / "assets" / "packaged");
        std::filesystem::create_directories(root / "assets" / "settings");
        std::filesystem::create_directories(root / "data");
        DataFolders::SetMain({root / "assets", root / "data"});
        return true;
    }();
    (void)installed;
}

const VarnLevelsChecker& ShippedChecker() {
    static const VarnLevelsChecker checker(
        LevelRules::FromResources(std::filesystem::path(VARN_SOURCE_DIR) / "assets" / "resources"));
    return checker;
}

// A value read in the game either is good or says what is wrong, naming the file.
template <class Read>
void Guarded(const FuzzCheck& check, Read read) {
    try {
        read();
    } catch (const std::exception& e) {
        check.Error(e.what());
    }
}

// What the level manager and the battlefield read of a stage: the record by position, and its lists.
void ReadAsTheGameDoes(const FuzzCheck& check) {
    Guarded(check, [] { VarnLevels::Instance(); });
    Guarded(check, [&] {
        const auto records = VarnLevels::LevelsList();
        const int count = records ? static_cast<int>(records->size()) : 0;
        const int played = VarnLevels::TotalLevels * VarnLevels::levelSize;
        for (int i = -1; i <= std::max(count, played); ++i) {
            Guarded(check, [&] {
                const std::shared_ptr<VarnLevel> level = VarnLevels::Level(i);
                if (!level) FuzzCheck::Fail("record " + std::to_string(i) + " is null");
                Guarded(check, [&] { level->GroundObjs(); });
                Guarded(check, [&] { level->SideObjs(); });
                Guarded(check, [&] { level->PickUps(); });
                Guarded(check, [&] { level->Enemies(); });
                Guarded(check, [&] { level->EffectID(); });
                Guarded(check, [&] { level->Id(); });
            });
        }
    });
    // Loaded once and kept, as in the game; dropped so the next input is read afresh.
    VarnLevels::Instance()->Clear();
}

void CheckAsTheToolDoes(const std::filesystem::path& file, const std::string& text, const FuzzCheck& check) {
    std::ostringstream out, err;
    const int code = LevelsCheckCommand::Run({file.string()}, out, err);
    if (code != 0 && code != 1 && code != 2)
        FuzzCheck::Fail("varn levels check exited " + std::to_string(code));
    if (code == 1 && out.str().empty()) FuzzCheck::Fail("varn levels check found problems but listed none");
    check.Error(err.str());

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return;  // the command said so above
    }
    try {
        ShippedChecker().Check(root);
    } catch (const std::invalid_argument&) {
        // Not a level file: the command reported it, naming the file.
    }
}

}  // namespace

void LevelFileFuzz::Run(const uint8_t* data, size_t size) {
    InstallFolders();
    const FuzzCheck check(kFile);
    const std::filesystem::path packaged =
        FuzzInput::Write(std::filesystem::path("assets/packaged") / kFile, data, size);
    ReadAsTheGameDoes(check);
    // A copy in the data folder is read instead of the packaged file.
    const std::filesystem::path copy = FuzzInput::Write(std::filesystem::path("data") / kFile, data, size);
    ReadAsTheGameDoes(check);
    std::filesystem::remove(copy);
    CheckAsTheToolDoes(packaged, std::string(reinterpret_cast<const char*>(data), size), check);
}

}  // namespace varn::fuzz
