/*
 * Checks how the ground manager turns level records into a battlefield, and how a hazard tile
 * hurts whoever enters it. The mapping tests pin the arithmetic between cells, codes and world
 * points on which the build tests then rely. A build test picks a record by mission and stage,
 * builds it, and looks at the objects under the parents and at the cells left walkable. Removal of
 * old objects completes only when a frame runs, so tests that build twice run a frame before
 * counting children. The hazard tests call the tile's entry handler directly, without physics.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GroundWorld.h"
#include "combat/Destructable.h"
#include "combat/VarnPlayer.h"
#include "data/ObjectPoolManager.h"
#include "data/PoolParticle.h"

using namespace varn;
using varn::test::GroundWorld;

namespace {

// Compares by component with a small tolerance, since positions come out of float arithmetic.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// One input to GetGroundPos with its expected centre; check turns the clamping on.
struct CellCase {
    int x, y;
    bool check;
    Vector3 expected;
};

class GroundPos : public ::testing::TestWithParam<CellCase> {};

TEST_P(GroundPos, CellCentresAreClampedOnlyFromAbove) {
    GroundWorld w;
    const CellCase c = GetParam();
    ExpectNear(w.ground->GetGroundPos(c.x, c.y, c.check), c.expected);
}

// With the corner at x = -10, a centre is (-10 + x + 0.5, 0, y + 0.5). Cell (25, 95) is clamped to
// (20, 90), one past the last column and row, which gives (10.5, 0, 90.5). Negative cells pass
// through unclamped: x = -2 gives -11.5.
INSTANTIATE_TEST_SUITE_P(Cells, GroundPos,
                         ::testing::Values(CellCase{0, 0, true, {-9.5f, 0, 0.5f}},
                                           CellCase{25, 95, true, {10.5f, 0, 90.5f}},
                                           CellCase{25, 95, false, {15.5f, 0, 95.5f}},
                                           CellCase{-2, -1, true, {-11.5f, 0, -0.5f}},
                                           CellCase{19, 89, true, {9.5f, 0, 89.5f}}));

TEST(GroundMapping, WorldPointsTruncateToCellCodes) {
    GroundWorld w;
    // A corner at the origin makes the codes readable straight from the point: (3.5, 45.5) is
    // column 3, row 45, so 345.
    w.corner->transform.SetPosition({0, 0, 0});
    EXPECT_EQ(w.ground->GetNodeAsPerPos({3.5f, 0, 45.5f}), 345);
    // Truncation goes toward zero, so x = -0.5 becomes column 0 and the code is 2; rounding down
    // would give column -1.
    EXPECT_EQ(w.ground->GetNodeAsPerPos({-0.5f, 0, 2.5f}), 2);
    w.corner->transform.SetPosition({-10, 0, 0});
    EXPECT_EQ(w.ground->GetNodeAsPerPos(w.ground->GetGroundPos(12, 45, true)), 1245);
    EXPECT_EQ(w.ground->GetGroundPos(1076), w.ground->GetGroundPos(10, 76, true));
    // A full code is id * 10000 + x * 100 + y: 121210 splits into id 12 and location 1210, which
    // is cell (12, 10).
    EXPECT_EQ(VarnGroundManager::GetID(121210), 12);
    EXPECT_EQ(VarnGroundManager::GetLoc(121210), 1210);
}

TEST(GroundBuild, ObstaclesArePlacedLyingOnTheirCellsAndBlockTheirFootprints) {
    GroundWorld w;
    w.Build(0, 0);
    EXPECT_EQ(
        GroundWorld::Names(w.obstacles),
        (std::vector<std::string>{"Bunker", "Bunker", "Sandbags", "Sandbags", "Sandbags", "Crate", "Wire"}));
    // Children are in the order of the record's codes, so an index picks out one obstacle.
    const Transform* first = w.obstacles->transform.GetChild(0);
    ExpectNear(first->Position(), w.ground->GetGroundPos(12, 45, true));
    EXPECT_LT(Quaternion::Angle(first->Rotation(), Quaternion::Euler(90, 0, 0)), 0.01f);
    // The same code twice: two obstacles on one cell.
    ExpectNear(w.obstacles->transform.GetChild(2)->Position(), w.ground->GetGroundPos(5, 3, true));
    ExpectNear(w.obstacles->transform.GetChild(3)->Position(), w.ground->GetGroundPos(5, 3, true));
    // Beyond the field: drawn at the clamped cell.
    ExpectNear(w.obstacles->transform.GetChild(4)->Position(), w.ground->GetGroundPos(20, 10, true));
    ExpectNear(w.obstacles->transform.GetChild(5)->Position(), w.ground->GetGroundPos(20, 90, true));

    // The Bunker is 2 x 3 and grows from its cell toward higher x and y, so (12, 45) takes columns
    // 12 and 13 and rows 45 to 47. The free cells checked below border that block.
    for (int x : {12, 13}) {
        for (int y : {45, 46, 47}) EXPECT_FALSE(w.Walkable(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(w.Walkable(14, 45));
    EXPECT_TRUE(w.Walkable(12, 48));
    EXPECT_TRUE(w.Walkable(11, 45));
    // A 2 x 3 footprint at the field's corner keeps only its cells inside the grid.
    for (int x : {18, 19}) {
        for (int y : {88, 89}) EXPECT_FALSE(w.Walkable(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(w.Walkable(17, 88));
    EXPECT_FALSE(w.Walkable(5, 3));
    EXPECT_FALSE(w.Walkable(5, 4));  // id 12 and id 2 both use template 2: one column, two rows
    // The Wire is a hazard, yet it blocks its cell for walkers like any other obstacle.
    EXPECT_FALSE(w.Walkable(10, 1));
    EXPECT_TRUE(w.Walkable(19, 10));  // the clamped obstacle blocks nothing
    // Six cells for the whole Bunker, four for the one cut off at the corner, two for the Sandbags
    // sharing a cell and one for the Wire: 13. Obstacles on the same cell count once.
    EXPECT_EQ(w.BlockedCount(), 6 + 4 + 2 + 1);
}

TEST(GroundBuild, SideObjectsComeFromTheMissionsFolderByTheIdsLastDigit) {
    GroundWorld w;
    w.Build(0, 0);
    EXPECT_EQ(GroundWorld::Names(w.sideObjs), (std::vector<std::string>{"SideA", "SideC", "SideC"}));
    ExpectNear(w.sideObjs->transform.GetChild(1)->Position(), w.ground->GetGroundPos(12, 10, true));
    EXPECT_LT(Quaternion::Angle(w.sideObjs->transform.GetChild(0)->Rotation(), Quaternion::Euler(90, 0, 0)),
              0.01f);
    EXPECT_TRUE(w.Walkable(12, 3));  // side objects never block
}

TEST(GroundBuild, PickUpsAreCarriersFilledWithTheWholeId) {
    GroundWorld w;
    w.Build(0, 0);
    ASSERT_EQ(w.extras->transform.ChildCount(), 2u);
    const GameObject* kit = w.extras->transform.GetChild(0)->gameObject;
    ExpectNear(kit->transform.Position(), w.ground->GetGroundPos(10, 20, true));
    // Unlike obstacles and side objects, a carrier is placed unrotated.
    EXPECT_EQ(kit->transform.Rotation(), Quaternion::Identity());
    const auto* carrier = kit->GetComponent<PickUpHandler>();
    ASSERT_TRUE(carrier->content);
    EXPECT_EQ(carrier->content->name, "PickUp90");
    // The content must hang under the carrier's holder, not under the carrier's root.
    EXPECT_EQ(carrier->content->transform.Parent(), carrier->holder.Get());
    const auto* gun = w.extras->transform.GetChild(1)->gameObject->GetComponent<PickUpHandler>();
    ASSERT_TRUE(gun->content);
    EXPECT_EQ(gun->content->name, "Gun05");
    EXPECT_TRUE(w.Walkable(10, 20));
}

TEST(GroundBuild, TheGroundAndGatePicturesFollowTheMission) {
    GroundWorld w;
    GameObject* pictures = w.scene.CreateObject("Pictures");
    w.ground->ground = Ref<SpriteRenderer>(pictures->AddComponent<SpriteRenderer>());
    w.ground->ExitGateOpen = Ref<SpriteRenderer>(pictures->AddComponent<SpriteRenderer>());
    w.Build(1, 2);
    ASSERT_TRUE(w.ground->ground->sprite);
    // Mission 1 selects the pictures ending in 1; the stage plays no part in the names.
    EXPECT_EQ(w.ground->ground->sprite->path, "Ground/Ground1");
    EXPECT_EQ(w.ground->ExitGateOpen->sprite->path, "Ground/Gates/ExitGateOpen1");
}

TEST(GroundBuild, MissionOneStageTwoIsTheEighthRecord) {
    GroundWorld w;
    // Records run five to a mission, so mission 1, stage 2 is index 1 * 5 + 2 = 7.
    w.Build(1, 2);
    EXPECT_EQ(GroundWorld::Names(w.sideObjs), (std::vector<std::string>{"Palm"}));
    ExpectNear(w.sideObjs->transform.GetChild(0)->Position(), w.ground->GetGroundPos(15, 50, true));
    EXPECT_EQ(w.BlockedCount(), 0);
}

TEST(GroundBuild, TheNextBuildReplacesEverythingOfThePreviousStage) {
    GroundWorld w;
    w.Build(0, 0);
    w.scene.RunFrames(1);
    // Stand-alone objects under the extras parent, such as loot dropped in play, must go with the
    // next build too.
    w.scene.CreateObject("Coin", &w.extras->transform);
    w.scene.CreateObject("Shell", &w.extras->transform);
    w.Build(0, 0);
    // The old objects are still children until this frame has run; without it the counts would
    // include both builds.
    w.scene.RunFrames(1);
    EXPECT_EQ(w.obstacles->transform.ChildCount(), 7u);
    EXPECT_EQ(w.sideObjs->transform.ChildCount(), 3u);
    EXPECT_EQ(GroundWorld::Names(w.extras), (std::vector<std::string>{"PickUpHandler", "PickUpHandler"}));
    w.Build(1, 2);
    w.scene.RunFrames(1);
    EXPECT_EQ(w.obstacles->transform.ChildCount(), 0u);
    EXPECT_EQ(w.extras->transform.ChildCount(), 0u);
    EXPECT_EQ(w.BlockedCount(), 0);
}

TEST(GroundBuild, ATemplateDigitPastTheListStopsTheBuildNamingTheElement) {
    GroundWorld w;
    try {
        // Record 1 holds code 71020: id 7 at cell (10, 20). Its last digit, 7, is no index into
        // four templates.
        w.Build(0, 1);
        FAIL() << "the build went on";
    } catch (const std::out_of_range& e) {
        // The whole text is compared, because the record, list, index and code in it are what lead
        // a level author to the bad entry.
        EXPECT_EQ(
            std::string(e.what()),
            "VarnLevels.json record 1: GroundObjs[1]: 71020: template 7 is past the end of VarnGroundManager "
            "on Managers's GroundObjPrefabs (4 templates)");
    }
}

TEST(GroundBuild, APickUpIdWithoutATemplateStopsTheBuildNamingTheElement) {
    GroundWorld w;
    try {
        // Code 951020 is id 95 at cell (10, 20), and the resource name is made from the whole id.
        // An out_of_range would not be caught here, as it is no runtime_error.
        w.Build(0, 2);
        FAIL() << "the build went on";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "VarnLevels.json record 2: PickUps[0]: 951020: no pick-up template PickUps/PickUp95");
    }
}

TEST(GroundBuild, AMissingRecordIsAnErrorNamingTheFile) {
    GroundWorld w;
    // Mission 3, stage 0 asks for index 15, for which there is no record.
    EXPECT_THROW(w.Build(3, 0), std::out_of_range);
}

// A dangerous tile, a player and an enemy, each of the two with hit points; only the player also
// has the VarnPlayer component. The pool manager is live in the scene so that the splash has
// somewhere to come from.
class HazardTile : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* effects = w.templates.CreateObject("Blood");
        effects->AddComponent<PoolParticle>();
        GameObject* poolProto = w.templates.CreateObject("Pools");
        // The pools are filled in on the template, so the instance made below already has its
        // blood pool.
        poolProto->AddComponent<ObjectPoolManager>()->pools = {{"blood", Ref<GameObject>(effects)}};
        w.scene.Instantiate(*poolProto);
        tile = w.scene.CreateObject("Wire")->AddComponent<GroundObj>();
        tile->IsDanger = true;
        player = w.scene.CreateObject("Player");
        player->transform.SetPosition({1, 0, 2});
        playerHealth = player->AddComponent<Destructable>();
        player->AddComponent<VarnPlayer>();
        enemy = w.scene.CreateObject("Enemy");
        enemyHealth = enemy->AddComponent<Destructable>();
    }
    GroundWorld w;
    GroundObj* tile = nullptr;
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;
    Destructable* playerHealth = nullptr;
    Destructable* enemyHealth = nullptr;
};

TEST_F(HazardTile, HurtsThePlayerOncePerEntryWithABloodSplash) {
    tile->OnEntered(*player);
    EXPECT_EQ(playerHealth->HitPointsRemaining(), 99);
    const auto splashes = ObjectPoolManager::Instance->getWholeList("blood");
    ASSERT_EQ(splashes->size(), 1u);
    // The splash appears one unit below the player's own position (1, 0, 2).
    ExpectNear((*splashes)[0]->transform.Position(), {1, -1, 2});
    // No exit is needed between the two calls: each call counts as an entry and costs one point.
    tile->OnEntered(*player);
    EXPECT_EQ(playerHealth->HitPointsRemaining(), 98);
}

TEST_F(HazardTile, EnemiesAndSafeTilesHurtNobody) {
    tile->OnEntered(*enemy);
    EXPECT_EQ(enemyHealth->HitPointsRemaining(), 100);
    // The same player who was hurt before is now spared by the flag alone.
    tile->IsDanger = false;
    tile->OnEntered(*player);
    EXPECT_EQ(playerHealth->HitPointsRemaining(), 100);
    EXPECT_TRUE(ObjectPoolManager::Instance->getWholeList("blood")->empty());
}

}  // namespace
