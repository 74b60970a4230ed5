/*
 * Checks an index that answers which files lie under a folder. The fixture lays out a small tree,
 * and the tests ask for exact paths with Has and for listings with Under. The tree is read at the
 * first question, so later changes on disk stay unseen.
 */
#include "platform/content/FileIndex.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/Files.h"

namespace varn {
namespace {

namespace fs = std::filesystem;

class FileIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names are near misses: Gunsmith.prefab.json begins with the letters of Guns but lies
        // beside that folder, and Audio/Guns has the same folder name further down.
        for (const char* file : {"Guns/Gun5.prefab.json", "Guns/Gun5.svg", "Guns/Heavy/Gun9.prefab.json",
                                 "Gunsmith.prefab.json", "Audio/Guns/Shot.sfx.json"}) {
            fs::create_directories((folder.path / file).parent_path());
            test::WriteFile(folder.path / file, "{}");
        }
        fs::create_directories(folder.path / "Empty");
    }
    test::TempFolder folder;
};

TEST_F(FileIndexTest, FindsEachFileByItsPathWithinTheFolder) {
    const FileIndex index(folder.path);
    EXPECT_TRUE(index.Has("Guns/Gun5.prefab.json"));
    EXPECT_TRUE(index.Has("Guns/Heavy/Gun9.prefab.json"));
    EXPECT_FALSE(index.Has("Guns/Gun5"));  // the extension is part of the name
    EXPECT_FALSE(index.Has("Guns"));       // a folder is no file
    EXPECT_FALSE(index.Has("Empty"));
}

TEST_F(FileIndexTest, ListsAFolderAndBelowItInNameOrderAndNothingBeside) {
    const FileIndex index(folder.path);
    const std::vector<std::string> guns = {"Guns/Gun5.prefab.json", "Guns/Gun5.svg",
                                           "Guns/Heavy/Gun9.prefab.json"};
    EXPECT_EQ(index.Under("Guns"), guns);  // not Gunsmith, beside the folder
    EXPECT_EQ(index.Under("Guns/"), guns);
    // Five files; the Empty folder adds nothing.
    EXPECT_EQ(index.Under("").size(), 5u);
    EXPECT_TRUE(index.Under("Empty").empty());
    EXPECT_TRUE(index.Under("Nowhere").empty());
}

TEST_F(FileIndexTest, TheFolderIsReadOnceAtTheFirstLookUp) {
    const FileIndex index(folder.path);
    EXPECT_TRUE(index.Has("Gunsmith.prefab.json"));
    // Written after the first Has, so a second reading of the folder would show up here.
    test::WriteFile(folder.path / "Late.prefab.json", "{}");
    EXPECT_FALSE(index.Has("Late.prefab.json"));
}

TEST(FileIndexWithoutFolderTest, AMissingFolderHasNoFiles) {
    // A missing folder must not throw; it acts as an empty one.
    const FileIndex index("/nonexistent/resources");
    EXPECT_FALSE(index.Has("Guns/Gun5.prefab.json"));
    EXPECT_TRUE(index.Under("").empty());
}

}  // namespace
}  // namespace varn
