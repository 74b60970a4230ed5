// docs/ART.md lists every picture of the game with its size: the list and the files agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "ArtFiles.h"

namespace {

struct BraceCase {
    std::string pattern;
    std::vector<std::string> expected;
};

class ExpandBracesCases : public ::testing::TestWithParam<BraceCase> {};

// Whole vectors are compared, so order counts as well as content: the last group varies fastest,
// as in "Lvl{0,1}/{A,B}", where both Lvl0 names come before the first Lvl1 name. A pattern without
// braces must come back as a single name, because plain rows of the list take the same path.
TEST_P(ExpandBracesCases, GivesEveryNameInOrder) {
    EXPECT_EQ(art::ExpandBraces(GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Patterns, ExpandBracesCases,
                         ::testing::Values(BraceCase{"Guns/Gun23", {"Guns/Gun23"}},
                                           BraceCase{"Player/{Idle,Fire}", {"Player/Idle", "Player/Fire"}},
                                           BraceCase{"Lvl{0,1}/{A,B}",
                                                     {"Lvl0/A", "Lvl0/B", "Lvl1/A", "Lvl1/B"}},
                                           BraceCase{"Ground/Gates/EntryGate{0,1,2}",
                                                     {"Ground/Gates/EntryGate0", "Ground/Gates/EntryGate1",
                                                      "Ground/Gates/EntryGate2"}}));

TEST(ArtListRows, ReadOnlyThePictureSection) {
    // Rows with a size stand before and after the section, so the headings must both open and
    // close the reading. The column titles and the dashes carry no size and must not become rows.
    // One size is written with × and the other with the letter x, and both have to be read.
    const std::string md =
        "## Conventions\n| `Idle` | standing | 128×128 | x |\n"
        "## Every picture\n| file | what | size | used by |\n|---|---|---|---|\n"
        "| `Guns/{Gun1,Gun5}` | pistols | 32×128 | guns |\n| `Icon/Varn` | icon | 512x512 | window |\n"
        "## After\n| `Other` | other | 8×8 | x |\n";
    const auto rows = art::ListedPictures(md);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].pattern, "Guns/{Gun1,Gun5}");
    EXPECT_EQ(rows[0].width, 32);
    EXPECT_EQ(rows[0].height, 128);
    EXPECT_EQ(rows[1].pattern, "Icon/Varn");
    EXPECT_EQ(rows[1].width, 512);
}

class ArtList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(art::ArtListFile())) << art::ArtListFile();
        rows = art::ListedPictures(art::ReadText(art::ArtListFile()));
        // A fatal failure in SetUp keeps the test body from running. Without this check an empty
        // list would let the loops over rows pass with nothing compared.
        ASSERT_FALSE(rows.empty()) << "no picture rows in " << art::ArtListFile();
    }
    std::vector<art::ListedPicture> rows;
};

TEST_F(ArtList, EveryListedPathExistsAtTheListedSize) {
    for (const auto& row : rows) {
        for (const auto& picture : art::ExpandBraces(row.pattern)) {
            const auto file = art::ResourceRoot() / (picture + ".svg");
            // A missing file is recorded and skipped, so one run names all the missing pictures
            // instead of stopping at the first.
            if (!std::filesystem::exists(file)) {
                ADD_FAILURE() << "docs/ART.md:" << row.line << ": " << picture << " does not exist";
                continue;
            }
            const auto tags = art::Tags(art::ReadText(file));
            ASSERT_FALSE(tags.empty()) << file;
            // Sizes are compared as text: a row of 32×128 needs width="32" exactly, and "32px" or
            // "32.0" would fail.
            EXPECT_EQ(art::Attribute(tags.front(), "width"), std::to_string(row.width))
                << "docs/ART.md:" << row.line << ": width of " << picture;
            EXPECT_EQ(art::Attribute(tags.front(), "height"), std::to_string(row.height))
                << "docs/ART.md:" << row.line << ": height of " << picture;
        }
    }
}

TEST_F(ArtList, EveryPictureIsListedOnce) {
    // Maps each picture to the line of the row that first named it. A repeat is reported with the
    // later row's line, even when both names come from one pattern.
    std::map<std::string, int> listed;
    for (const auto& row : rows)
        for (const auto& picture : art::ExpandBraces(row.pattern))
            if (listed.count(picture))
                ADD_FAILURE() << "docs/ART.md:" << row.line << ": " << picture << " is listed twice";
            else
                listed[picture] = row.line;
    // The other direction of the check: the test above goes from list to files, this one from
    // files to list.
    for (const auto& picture : art::AllPictures())
        EXPECT_TRUE(listed.count(picture)) << picture << " is missing from docs/ART.md";
}

// Paths the code builds from the mission index must exist for every mission.
TEST_F(ArtList, EveryMissionHasItsGroundGatesSideObjectsAndMaps) {
    for (int mission = 0; mission < 3; ++mission) {
        const std::string n = std::to_string(mission);
        for (const std::string& picture :
             {"Ground/Ground" + n, "Ground/Gates/EntryGate" + n, "Ground/Gates/ExitGate" + n,
              "Ground/Gates/ExitGateOpen" + n, "UI/Maps/Lvl" + n + "/Map", "UI/Maps/Lvl" + n + "/GateUI"})
            EXPECT_TRUE(std::filesystem::exists(art::ResourceRoot() / (picture + ".svg"))) << picture;
        const auto sideObjects = art::ResourceRoot() / "Ground" / "SideObjs" / ("Lvl" + n);
        // Must be fatal, because is_empty throws when the folder does not exist.
        ASSERT_TRUE(std::filesystem::is_directory(sideObjects)) << sideObjects;
        EXPECT_FALSE(std::filesystem::is_empty(sideObjects)) << sideObjects;
    }
}

}  // namespace
