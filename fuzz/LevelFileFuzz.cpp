#include "LevelFileFuzz.h"

#include <exception>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "app/GameWorld.h"
#include "app/LevelsCheckCommand.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/VarnEnemyManager.h"
#include "data/LevelRules.h"
#include "data/VarnLevels.h"
#include "data/VarnLevelsChecker.h"
#include "flow/VarnLevelManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipStore.h"
#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"

namespace varn::fuzz {

namespace {

const std::string kFile = std::string(VarnLevels::FileName) + ".json";

// The scratch folder as the game's folders: assets/ with packaged/ and the shipped settings/, and
// data/. The assets carry no resources, so `varn levels check` skips the template checks (they are
// run below against the shipped templates, whose folders are listed once).
void InstallFolders() {
    const std::filesystem::path root = FuzzInput::Folder();
    static const bool made = [&] {
        std::filesystem::create_directories(root / "assets" / "packaged");
        std::filesystem::copy(std::filesystem::path(VARN_SOURCE_DIR) / "assets" / "settings",
                              root / "assets" / "settings");
        std::filesystem::create_directories(root / "data");
        return true;
    }();
    (void)made;
    // The regression tests run each input in a test's context; the fuzzer has one for its run.
    static EngineContext* fuzzer = nullptr;
    if (!EngineContext::IsRunning() && !fuzzer) fuzzer = new EngineContext();
    EngineContext::Running().SetFolders({root / "assets", root / "data"});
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

// The game's scene, loaded once from the shipped scene file with the shipped templates. Its sounds
// stand in as silence: the level file does not touch them, and rendering the songs takes a minute
// under the sanitizers.
Scene& GameScene() {
    static Scene* scene = [] {
        auto* made = new Scene();
        made->Engine().SetResources(
            std::make_unique<ResourceStore>(std::filesystem::path(VARN_SOURCE_DIR) / "assets" / "resources"));
        GameWorld::AddSystems(*made, nullptr);
        made->Engine().Resources().AddLoader<AudioClip>(
            {AudioClipStore::kRecipeSuffix, AudioClipStore::kSongSuffix},
            [](const std::filesystem::path& file) {
                return std::make_shared<const AudioClip>(AudioClip::FromFloats(file.stem().string(), 1, {0}));
            });
        made->Engine().Resources().LoadScene(
            std::filesystem::path(VARN_SOURCE_DIR) / "assets/scenes/main.scene.json", *made);
        made->RunFrames(2);
        return made;
    }();
    return *scene;
}

// Every stage of every mission built from the file as the level manager starts it: the battlefield
// (pictures, side objects, obstacles, pick-ups, walkable cells), then the enemies.
void BuildAsTheBattlefieldDoes(FuzzCheck& check) {
    Scene& scene = GameScene();
    VarnLevelManager* levels = VarnLevelManager::Instance();
    VarnGroundManager* ground = VarnGroundManager::Instance();
    VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    if (!levels || !ground || !enemies)
        FuzzCheck::Fail("the game's scene has no level, ground or enemy manager");
    check.Running("record ");
    for (int mission = 0; mission < VarnLevels::TotalLevels; ++mission) {
        for (int stage = 0; stage < VarnLevels::levelSize; ++stage) {
            levels->LevelIndex = mission;
            levels->LevelSubIndex = stage;
            Guarded(check, [&] { ground->SetLevelGround(); });
            Guarded(check, [&] { enemies->CreateLevelEnemies(); });
            scene.RunFrames(1);
        }
    }
    enemies->ClearLevelEnemies();
    scene.RunFrames(1);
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

void LevelFileFuzz::Prepare() {
    InstallFolders();
    GameScene();
}

void LevelFileFuzz::Run(const uint8_t* data, size_t size) {
    Prepare();  // once, before the checks start
    FuzzCheck check(kFile);
    const std::filesystem::path packaged =
        FuzzInput::Write(std::filesystem::path("assets/packaged") / kFile, data, size);
    ReadAsTheGameDoes(check);
    // A copy in the data folder is read instead of the packaged file.
    const std::filesystem::path copy = FuzzInput::Write(std::filesystem::path("data") / kFile, data, size);
    ReadAsTheGameDoes(check);
    std::filesystem::remove(copy);
    CheckAsTheToolDoes(packaged, std::string(reinterpret_cast<const char*>(data), size), check);
    BuildAsTheBattlefieldDoes(check);
}

}  // namespace varn::fuzz
