/*
 * Drives a grid walker over a headless battlefield and checks when it moves, stands, turns and
 * calls back. The fixture puts the walker on cell (10, 10). Each test orders a walk by cell code
 * and then advances the scene's frames, which is when movement and callbacks happen. The callback
 * leaves its count and the scene time in the fixture, so a test can tell both whether and when a
 * walk ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GroundWorld.h"
#include "battlefield/GridWalker.h"

using namespace varn;
using varn::test::GroundWorld;

namespace {

class GridWalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetListener([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        walkerObject = w.scene.CreateObject("General");
        walker = walkerObject->AddComponent<GridWalker>();
        Place(10, 10);
        w.scene.RunFrames(1);
    }
    // The listener captures this fixture, so it has to be dropped before the fixture's members are
    // destroyed.
    void TearDown() override { Log::SetListener({}); }

    void Place(int x, int y) { walkerObject->transform.SetPosition(w.ground->GetGroundPos(x, y, true)); }
    // Packs the target as x * 100 + y, so (10, 27) becomes 1027. Returns what MoveToPos returns;
    // the arrival itself shows only in arrivals and arrivedAt.
    bool Walk(int x, int y) {
        return walker->MoveToPos(x * 100 + y, [this] {
            ++arrivals;
            arrivedAt = w.scene.time.time;
        });
    }
    int Cell() const { return w.ground->GetNodeAsPerPos(walkerObject->transform.Position()); }
    float DistanceTo(int x, int y) const {
        return Vector3::Distance(walkerObject->transform.Position(), w.ground->GetGroundPos(x, y, true));
    }

    GroundWorld w;
    GameObject* walkerObject = nullptr;
    GridWalker* walker = nullptr;
    int arrivals = 0;
    // Scene time of the latest arrival; -1 until a walk has ended.
    double arrivedAt = -1;
    std::vector<std::string> lines;
};

TEST_F(GridWalkerTest, AWalkToTheCellItStandsOnCallsBackOnTheNextFrameWithoutMoving) {
    const Vector3 before = walkerObject->transform.Position();
    ASSERT_TRUE(Walk(10, 10));
    EXPECT_EQ(arrivals, 0);
    w.scene.RunFrames(1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(walkerObject->transform.Position(), before);
}

TEST_F(GridWalkerTest, ATargetOutsideTheGridIsNotWalkable) {
    const Vector3 before = walkerObject->transform.Position();
    // Row 95 lies past the last row, 89, so the order is refused and its callback must not run
    // either.
    EXPECT_FALSE(Walk(10, 95));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Target pos is not walkable"), lines.end());
    w.scene.RunSeconds(1);
    EXPECT_EQ(walkerObject->transform.Position(), before);
    EXPECT_EQ(arrivals, 0);
}

TEST_F(GridWalkerTest, AStraightWalkOfSeventeenCellsTakesItsDistanceAtFourUnitsASecond) {
    const double start = w.scene.time.time;
    ASSERT_TRUE(Walk(10, 27));
    w.scene.RunSeconds(4.0);
    EXPECT_EQ(arrivals, 0);
    // The column stays 10, so codes grow with the row and a smaller code means a cell short of the
    // target.
    EXPECT_LT(Cell(), 1027);  // still on the way
    w.scene.RunSeconds(1.0);
    ASSERT_EQ(arrivals, 1);
    const double took = arrivedAt - start;
    // 17 units of movement, one standing frame at each of the 17 cells reached, and the callback's.
    EXPECT_GT(took, 4.25 - 0.2);
    // 17 units at 4 a second take 4.25 s. With 17 standing frames, the callback's and one to
    // spare, 19 / 60 s, plus 0.05 the limit is about 4.62 s.
    EXPECT_LT(took, 4.25 + 19.0 / 60 + 0.05);
    EXPECT_LE(DistanceTo(10, 27), 0.1f);
    EXPECT_EQ(Cell(), 1027);
}

TEST_F(GridWalkerTest, ItStandsOneFrameOnReachingEachCellCentre) {
    ASSERT_TRUE(Walk(10, 13));
    std::vector<float> z;
    // The cap of 200 frames ends the loop if the callback never comes.
    while (arrivals == 0 && z.size() < 200) {
        w.scene.RunFrames(1);
        z.push_back(walkerObject->transform.Position().z);
    }
    int standing = 0;
    // Two equal z values in a row mean a frame without movement; exact comparison works because a
    // standing walker's position is not touched.
    for (size_t i = 1; i < z.size(); ++i) standing += z[i] == z[i - 1] ? 1 : 0;
    EXPECT_EQ(standing, 3 + 1);  // one at each of the three cells reached, and the callback's frame
}

TEST_F(GridWalkerTest, ItWalksAroundBlockedCellsAndTurnsTheWayItGoes) {
    // A wall five cells wide across row 12, centred on the walker's column, rules out the straight
    // way to (10, 14).
    for (int x = 8; x <= 12; ++x) w.ground->PathFinder()->GetNode(x, 12)->SetIsWalkable(false);
    ASSERT_TRUE(Walk(10, 14));
    w.scene.RunSeconds(5);
    ASSERT_EQ(arrivals, 1);
    EXPECT_EQ(Cell(), 1014);
    ASSERT_TRUE(Walk(15, 14));
    w.scene.RunSeconds(0.8);
    // The second walk runs along +x, so a forward vector with x near 1 shows that the walker has
    // turned to face it.
    EXPECT_GT(walkerObject->transform.Forward().x, 0.95f);
}

TEST_F(GridWalkerTest, AFailedCallStillReplacesTheCallbackOfTheWalkUnderWay) {
    ASSERT_TRUE(Walk(10, 12));
    int replaced = 0;
    // Code 1095 is off the grid, so the call fails, yet the walk to (10, 12) goes on and ends by
    // running this callback instead of the first.
    EXPECT_FALSE(walker->MoveToPos(1095, [&replaced] { ++replaced; }));
    w.scene.RunSeconds(1);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(replaced, 1);
}

TEST_F(GridWalkerTest, DeactivatingTheWalkerMidWalkMeansTheCallbackNeverComes) {
    ASSERT_TRUE(Walk(10, 20));
    w.scene.RunSeconds(0.5);
    walkerObject->SetActive(false);
    w.scene.RunSeconds(0.1);
    walkerObject->SetActive(true);
    // Ten cells need about 2.5 s, so 5 s would be ample for the walk to finish had it resumed.
    w.scene.RunSeconds(5);
    EXPECT_EQ(arrivals, 0);
    EXPECT_NE(Cell(), 1020);
}

}  // namespace
