// The game's own battlefield templates and level file: every template loads, obstacles cover
// their footprints, standing pictures stand on the ground, and every stage builds with the cells
// blocked that the level tools lay out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/LevelContent.h"
#include "audio/SoundElement.h"
#include "battlefield/GroundObj.h"
#include "battlefield/VarnGroundManager.h"
#include "data/StageLayout.h"
#include "data/VarnLevel.h"
#include "data/VarnLevels.h"
#include "flow/VarnLevelManager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClipStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/DataFolders.h"
#include "platform/content/PrefabLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(VARN_SOURCE_DIR) / "assets";
// World units, so a thousandth of a cell.
constexpr float kTolerance = 1e-3f;
// A quarter turn about x, which lays an upright picture flat; the builder places obstacles and
// side objects this way.
const Quaternion kLyingFlat = Quaternion::Euler(90, 0, 0);

// The game's assets as the test's folders and store, with the level file read afresh.
class ShippedBattlefieldTest : public testing::Test {
protected:
    // The audio loader goes in after the store is replaced, because it is added to that particular
    // store. Clearing the levels makes the next access read the shipped file instead of records an
    // earlier test left cached.
    void SetUp() override {
        test::TestEngine().SetFolders({kAssets, {}});
        test::TestEngine().SetResources(std::make_unique<ResourceStore>(kAssets / "resources"));
        AudioClipStore::AddLoaderTo(test::TestEngine().Resources());
        VarnLevels::Instance()->Clear();
        Log::SetListener([this](LogLevel level, std::string_view line) {
            // Warnings and errors are collected here, so a load that succeeds but complains still
            // fails the tests that check this list.
            if (level != LogLevel::Info) problems.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetListener({});
        // Cleared again so that later tests in the same process do not see the shipped levels.
        VarnLevels::Instance()->Clear();
    }
    static ResourceStore& Store() { return test::TestEngine().Resources(); }
    // Paths of the prefabs found under a folder, in the form LoadPrefab takes.
    std::vector<std::string> Templates(const std::string& folder) const {
        return Store().ListFolder(folder, {ResourceStore::PrefabExtension});
    }

    std::vector<std::string> problems;
};

// World-space bounds. The limits start inverted, so the first corner added sets both ends of every
// axis.
struct Span {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};

// Folds the picture's world corners into bounds, so rotation and the parents' transforms are
// already accounted for.
Span Corners(const SpriteRenderer& sprite) {
    Span s;
    for (const Vector3& c : sprite.WorldCorners()) {
        s.minX = std::min(s.minX, c.x), s.maxX = std::max(s.maxX, c.x);
        s.minY = std::min(s.minY, c.y), s.maxY = std::max(s.maxY, c.y);
        s.minZ = std::min(s.minZ, c.z), s.maxZ = std::max(s.maxZ, c.z);
    }
    return s;
}

TEST_F(ShippedBattlefieldTest, EveryBattlefieldTemplateAndControllerLoadsCleanly) {
    const std::vector<std::string> paths = Templates("Ground");
    // A lower bound, so new templates can be added freely while an empty or wrong folder still
    // fails.
    EXPECT_GE(paths.size(), 40u);
    for (const std::string& path : paths) EXPECT_NE(Store().LoadPrefab(path), nullptr) << path;
    // Controllers are not prefabs and do not turn up in the listing above, so they are named by
    // hand.
    for (const char* controller : {"Ground/Hazards/Fire"})
        EXPECT_NE(Store().Load<AnimatorController>(controller), nullptr) << controller;
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Placed as the builder places it, on cell (4, 30), a template's picture covers its footprint, its
// colliders lie inside it, and its layer and parts fit what it is.
TEST_F(ShippedBattlefieldTest, ObstacleTemplatesCoverTheirFootprints) {
    Scene scene;
    int checked = 0;
    for (const std::string& path : Templates("Ground")) {
        const GameObject* t = Store().LoadPrefab(path);
        // Gates, side objects and grounds have no GroundObj and are covered by the next test.
        if (!t || !t->GetComponent<GroundObj>()) continue;
        ++checked;
        const GroundObj& g = *t->GetComponent<GroundObj>();
        // Column 4 from the corner at -10 gives x = -5.5, and row 30 gives z = 30.5.
        const Vector3 cellCentre{-10 + 4 + 0.5f, 0, 30 + 0.5f};
        GameObject* o = scene.Instantiate(*t, cellCentre, kLyingFlat, nullptr);
        // The footprint starts at the cell's lower corner, not at its centre, and grows toward +x
        // and +z. A 2 x 3 obstacle therefore spans x from -6 to -4 and z from 30 to 33.
        const float left = -6, right = left + float(g.GridX), near = 30, far = near + float(g.GridY);
        const SpriteRenderer* sprite = o->GetComponentInChildren<SpriteRenderer>(true);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_TRUE(sprite->LiesOnGround()) << path;
        const Span s = Corners(*sprite);
        // Mines are told apart by their folder, as their picture is meant to be smaller than the
        // cell.
        const bool mine = path.starts_with("Ground/Mines/");
        if (mine) {  // a small picture in the middle of its cell
            EXPECT_NEAR((s.minX + s.maxX) / 2, left + 0.5f, kTolerance) << path;
            EXPECT_NEAR((s.minZ + s.maxZ) / 2, near + 0.5f, kTolerance) << path;
        } else {
            // All four edges must match: a picture too large would hide free cells, and one too
            // small would leave blocked cells looking free.
            EXPECT_NEAR(s.minX, left, kTolerance) << path;
            EXPECT_NEAR(s.maxX, right, kTolerance) << path;
            EXPECT_NEAR(s.minZ, near, kTolerance) << path;
            EXPECT_NEAR(s.maxZ, far, kTolerance) << path;
        }
        // Every box, seen on the ground, lies within the footprint.
        for (const BoxCollider* box : o->GetComponentsInChildren<BoxCollider>(true)) {
            // The three bits of the counter pick the sign on each axis, which visits all eight
            // corners: 5 is binary 101, so +x, -y, +z.
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 half = box->Size() * 0.5f;
                const Vector3 local =
                    box->Center() + Vector3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                            corner & 4 ? half.z : -half.z);
                // The corner goes through the box's own transform because the obstacle lies
                // rotated, so a local axis may point elsewhere in the world. Height is left
                // unchecked; only x and z matter for the footprint.
                const Vector3 world = box->GetTransform()->TransformPoint(local);
                EXPECT_GE(world.x, left - kTolerance) << path;
                EXPECT_LE(world.x, right + kTolerance) << path;
                EXPECT_GE(world.z, near - kTolerance) << path;
                EXPECT_LE(world.z, far + kTolerance) << path;
            }
        }
        // One and the same collider must have both the trigger flag and the layer; two colliders
        // with one each do not count.
        const auto hasCollider = [&](bool trigger, int layer) {
            for (const Collider* c : o->GetComponentsInChildren<Collider>(true)) {
                if (c->IsTrigger() == trigger && c->GetGameObject()->Layer() == layer) return true;
            }
            return false;
        };
        // A hazard is judged as a hazard first; the mine and cover rules apply only to templates
        // that are not dangerous.
        if (g.IsDanger) {
            // The trigger is on the root, beside the GroundObj that hurts the player.
            const BoxCollider* own = o->GetComponent<BoxCollider>();
            EXPECT_EQ(o->Layer(), 11) << path;  // PlayerZone
            ASSERT_NE(own, nullptr) << path;
            EXPECT_TRUE(own->IsTrigger()) << path;
            EXPECT_NE(o->GetComponent<SoundElement>(), nullptr) << path;
            // This one must stop the test, as the next line dereferences the source.
            ASSERT_NE(o->GetComponent<AudioSource>(), nullptr) << path;
            EXPECT_NE(o->GetComponent<AudioSource>()->clip, nullptr) << path;
            EXPECT_GT(g.damage, 0) << path;
        } else if (mine) {
            EXPECT_TRUE(hasCollider(true, 12)) << path;  // MineZone
        } else {
            EXPECT_TRUE(hasCollider(false, 10)) << path;  // solid, on Cover
        }
    }
    // An exact count, so a template that loses its GroundObj and is skipped above cannot go
    // unnoticed. Adding an obstacle template means raising it: 10 + 1 + 4 + 1 = 16.
    EXPECT_EQ(checked, 16);  // ten kinds of cover, the nest, four hazards and the land mine
}

TEST_F(ShippedBattlefieldTest, SideObjectsAndGatesStandOnTheGroundAndTheGroundsLie) {
    Scene scene;
    std::vector<std::string> standing;
    // One folder for each of the three missions, Lvl0 to Lvl2.
    for (int mission = 0; mission < 3; ++mission) {
        const auto side = Templates("Ground/SideObjs/Lvl" + std::to_string(mission));
        EXPECT_GE(side.size(), 6u) << mission;
        standing.insert(standing.end(), side.begin(), side.end());
    }
    for (const std::string& path : standing) {
        // Placed lying, as the builder places every side object.
        GameObject* o = scene.Instantiate(*Store().LoadPrefab(path), {3, 0, 7}, kLyingFlat, nullptr);
        const SpriteRenderer* sprite = o->GetComponentInChildren<SpriteRenderer>(true);
        ASSERT_NE(sprite, nullptr) << path;
        // The root is laid flat, yet the picture must still stand, so the template has to make up
        // for that rotation itself.
        EXPECT_FALSE(sprite->LiesOnGround()) << path;
        const Span s = Corners(*sprite);
        // The picture's foot touches the ground at the placed point: its lowest edge is at y = 0,
        // centred on x = 3, with its nearest edge at z = 7.
        EXPECT_NEAR(s.minY, 0, kTolerance) << path;
        EXPECT_NEAR((s.minX + s.maxX) / 2, 3, kTolerance) << path;
        EXPECT_NEAR(s.minZ, 7, kTolerance) << path;
    }
    for (const char* gate :
         {"Ground/Gates/EntryGate", "Ground/Gates/ExitGate", "Ground/Gates/ExitGateOpen"}) {
        // The scene puts a gate's picture at the picture's own height above the gate.
        GameObject* o = scene.Instantiate(*Store().LoadPrefab(gate), nullptr);
        ASSERT_NE(o->GetComponent<SpriteRenderer>(), nullptr) << gate;
        const Span s = Corners(*o->GetComponent<SpriteRenderer>());
        EXPECT_NEAR(s.minY, 0, kTolerance) << gate;
        // Gates are checked for width as well: five units, the same for the entry gate and both
        // states of the exit.
        EXPECT_NEAR(s.maxX - s.minX, 5, kTolerance) << gate;
    }
    for (int mission = 0; mission < 3; ++mission) {
        const std::string path = "Ground/Ground" + std::to_string(mission);
        GameObject* o = scene.Instantiate(*Store().LoadPrefab(path), nullptr);
        const SpriteRenderer* sprite = o->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_TRUE(sprite->LiesOnGround()) << path;
        const Span s = Corners(*sprite);
        // The ground matches the 20 columns exactly from side to side, and reaches five units past
        // the 90 rows at either end, from z = -5 to 95.
        EXPECT_NEAR(s.minX, -10, kTolerance) << path;
        EXPECT_NEAR(s.maxX, 10, kTolerance) << path;
        EXPECT_NEAR(s.minZ, -5, kTolerance) << path;
        EXPECT_NEAR(s.maxZ, 95, kTolerance) << path;
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The scene's obstacle list, loaded from the game's store.
std::vector<Ref<GameObject>> SceneObstacleTemplates() {
    // The list is taken from the shipped scene rather than written out here, so the test follows
    // changes to it. Its order is kept, since obstacle ids index into it.
    const nlohmann::json scene = PrefabLoader::ReadJsonFile(kAssets / "scenes/main.scene.json");
    std::vector<Ref<GameObject>> out;
    for (const nlohmann::json& o : scene["objects"]) {
        for (const nlohmann::json& c : o.value("components", nlohmann::json::array())) {
            // Objects without components yield an empty array and components without a name an
            // empty string, so neither gets past this check.
            if (c.value("component", "") != "VarnGroundManager") continue;
            for (const nlohmann::json& t : c["GroundObjPrefabs"])
                out.emplace_back(test::TestEngine().Resources().LoadPrefab(t["prefab"].get<std::string>()));
        }
    }
    return out;
}

// Builds all shipped stages with the real manager and compares every cell with the layout worked
// out by the level tools. The two must agree, or a stage the tools accept could play differently
// in the game.
TEST_F(ShippedBattlefieldTest, EveryStageBuildsWithTheCellsTheLevelToolsLayOut) {
    const LevelContent content =
        LevelContent::Load(kAssets / "resources", kAssets / "scenes/main.scene.json");
    // Must stop here when absent, because the obstacle rules are dereferenced below.
    ASSERT_TRUE(content.rules.obstacles);
    Scene scene;
    GameObject* field = scene.CreateObject("Field");
    GameObject* corner = scene.CreateObject("Corner", &field->transform);
    corner->transform.SetPosition({-10, 0, 0});
    GameObject* obstacles = scene.CreateObject("Obstacles", &field->transform);
    GameObject* sideObjs = scene.CreateObject("SideObjs", &field->transform);
    GameObject* managers = scene.CreateObject("Managers");
    auto* levels = managers->AddComponent<VarnLevelManager>();
    auto* ground = managers->AddComponent<VarnGroundManager>();
    ground->disRef = Ref<Transform>(&corner->transform);
    ground->obstacleParent = Ref<Transform>(&obstacles->transform);
    ground->sideObjsParent = Ref<Transform>(&sideObjs->transform);
    ground->GroundObjPrefabs = SceneObstacleTemplates();
    // Both sides must know the same number of templates before their cells can be compared; a
    // different list would make the same id mean another footprint.
    ASSERT_EQ(ground->GroundObjPrefabs.size(), content.rules.obstacles->size());
    // The ground manager makes its path finder once it starts, so a frame has to run before the
    // first stage.
    scene.RunFrames(1);

    for (int index = 0; index < 15; ++index) {
        // Three missions of five stages make 15 records; index 7 is mission 1, stage 2.
        levels->LevelIndex = index / 5;
        levels->LevelSubIndex = index % 5;
        const std::shared_ptr<VarnLevel> record = VarnLevels::Level(index);
        // The build steps are called one by one instead of through SetLevelGround, so the pick-ups
        // and the pictures, which this scene does not set up, are left out.
        ground->PlaceSideObjs(*record);
        ground->SetGroundObtacles(*record);
        ground->SetNodeTraversal(*record);
        scene.RunFrames(1);  // the previous stage's objects go
        // One object for each code in the record. Without the frame above, the previous stage's
        // objects would still be counted.
        EXPECT_EQ(obstacles->transform.Children().size(), record->GroundObjs().size()) << index;
        EXPECT_EQ(sideObjs->transform.Children().size(), record->SideObjs().size()) << index;
        const StageLayout layout(content.rules, index % 5, StageLayout::CodesOf(*record));
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 90; ++y) {
                // Stops at the first differing cell and names it, since one shifted obstacle could
                // otherwise fill the output from a field of 1800 cells.
                ASSERT_EQ(ground->PathFinder()->GetNode(x, y)->isWalkable, layout.Field().WalkerCanPass(x, y))
                    << "record " << index << " cell " << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace varn
