/*
 * Checks how a layer table is read from JSON and answered back as names, indices and a symmetric
 * record of which layers meet. The game's own file, loaded through GameLayers, is compared with a
 * table written out here, while small inline documents go straight to Layers::Parse to test its
 * errors and one-sided pairs. A failure comes back as an empty result plus a message in the error
 * string, so the failure tests check both.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "PhysicsFixture.h"

namespace varn::test {
namespace {

TEST(LayersTest, GameFileHoldsTheNamesAndMatrixOfTheTable) {
    const Layers layers = GameLayers();
    const std::pair<int, const char*> names[] = {
        {0, "Default"},   {1, "PlayerBlast"}, {2, "EnemyBlast"}, {3, "BigBlast"}, {4, "WarCry"},
        {5, "Debris"},    {8, "Player"},      {9, "Enemy"},      {10, "Cover"},   {11, "PlayerZone"},
        {12, "MineZone"}, {13, "PlayerShot"}, {14, "EnemyShot"}};
    for (const auto& [index, name] : names) {
        EXPECT_EQ(layers.Name(index), name);
        EXPECT_EQ(layers.IndexOf(name), index);
    }
    // Pairs are stored lower index first and the loops below visit both orders, so a missing
    // mirror entry fails too: Meets(9, 1) looks up {1, 9}. Pairs absent from this set must not
    // meet, which covers unnamed layers such as 6 and 7.
    const std::set<std::pair<int, int>> meets = {{1, 9},  {2, 8},  {3, 8},   {3, 9},  {4, 9},
                                                 {5, 10}, {8, 10}, {8, 11},  {8, 12}, {8, 14},
                                                 {9, 12}, {9, 13}, {10, 13}, {10, 14}};
    for (int a = 0; a < Layers::kCount; ++a) {
        for (int b = 0; b < Layers::kCount; ++b) {
            const bool expected = meets.count({std::min(a, b), std::max(a, b)}) > 0;
            EXPECT_EQ(layers.Meets(a, b), expected) << a << " and " << b;
        }
    }
    // Row 13 of the matrix holds 9 and 10, which are Enemy and Cover, so the mask by index must
    // equal the mask by names.
    EXPECT_EQ(layers.Mask(13), layers.MaskOf({"Enemy", "Cover"}));
}

TEST(LayersTest, DefaultLayersMeetEverything) {
    const Layers layers;
    EXPECT_TRUE(layers.Meets(0, 15));
    EXPECT_EQ(layers.Mask(7), Layers::kAll);
    // Index 16 is one past the last layer and is answered with false, even though these layers all
    // meet.
    EXPECT_FALSE(layers.Meets(0, 16));
}

struct BadFile {
    const char* json;
    // Compared whole with the reported error, so a change of wording in the parser must be made
    // here too.
    const char* message;
};

class LayersBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(LayersBadFileTest, NamesTheFileAndField) {
    std::string error;
    const auto doc = nlohmann::json::parse(GetParam().json);
    EXPECT_FALSE(Layers::Parse(doc, "layers.json", error).has_value());
    EXPECT_EQ(error, GetParam().message);
}

// The number in brackets is the entry's place in the list, not its layer index: two entries with
// index 1 are reported at layers[1], the second of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayersBadFileTest,
    ::testing::Values(BadFile{R"({"layer": []})", "layers.json: \"layers\" must be a list"},
                      BadFile{R"({"layers": [{"name": "A"}]})",
                              "layers.json: layers[0].index: must be a whole number"},
                      BadFile{R"({"layers": [{"index": 16, "name": "A"}]})",
                              "layers.json: layers[0].index: 16 is outside 0..15"},
                      BadFile{R"({"layers": [{"index": 1, "name": "A"}, {"index": 1, "name": "B"}]})",
                              "layers.json: layers[1].index: layer 1 is listed twice"},
                      BadFile{R"({"layers": [{"index": 1, "name": "A"}, {"index": 2, "name": "A"}]})",
                              "layers.json: layers[1].name: \"A\" is used twice"},
                      BadFile{R"({"layers": [{"index": 1, "name": ""}]})",
                              "layers.json: layers[0].name: must be a non-empty text"},
                      BadFile{R"({"layers": [{"index": 1, "name": "A", "meets": ["B"]}]})",
                              "layers.json: layers[0].meets[0]: \"B\" is not a layer name"},
                      BadFile{R"({"layers": [{"index": 1, "name": "A", "meets": "A"}]})",
                              "layers.json: layers[0].meets: must be a list of layer names"}));

TEST(LayersTest, MissingOrBrokenFileIsReported) {
    std::string error;
    EXPECT_FALSE(Layers::Load("/nonexistent/layers.json", error).has_value());
    EXPECT_EQ(error, "cannot read /nonexistent/layers.json: No such file or directory");
}

// A names B but B does not name A, and the question is asked from B's side. A layer does not meet
// itself unless listed, and layer 0, absent from the document, does not meet A.
TEST(LayersTest, OneSidedPairStillMeets) {
    std::string error;
    const auto doc = nlohmann::json::parse(R"({"layers": [{"index": 1, "name": "A", "meets": ["B"]},
                                                          {"index": 2, "name": "B"}]})");
    const auto layers = Layers::Parse(doc, "layers.json", error);
    ASSERT_TRUE(layers.has_value()) << error;
    EXPECT_TRUE(layers->Meets(2, 1));
    EXPECT_FALSE(layers->Meets(1, 1));
    EXPECT_FALSE(layers->Meets(0, 1));
}

}  // namespace
}  // namespace varn::test
