/*
 * Checks how the level file is found, read, decoded and reported on when it is faulty. Each
 * fixture test gets temporary folders with a fixture file as the packaged copy, and may add a copy
 * in the data folder before its first lookup. Levels are kept in one object for the whole process
 * and read on demand, so a test has to start with that object cleared or it would see the records
 * of an earlier one. The final test instead loads the shipped file into an object of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/LevelCodes.h"
#include "data/Util.h"
#include "data/VarnLevels.h"
#include "support/TempFolders.h"

namespace varn {
namespace {

const std::string kFixture = std::string(VARN_SOURCE_DIR) + "/tests/fixtures/levels/valid.json";
const std::string kPackaged = std::string(VARN_SOURCE_DIR) + "/assets/packaged/VarnLevels.json";

std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The level file is kept for the life of the process: each test starts from an unloaded one.
void ForgetLevels() {
    try {
        VarnLevels::Instance();
    } catch (const std::exception&) {
        // a configuration that failed to load stays; it is cleared below all the same
    }
    // Once emptied, the object reads the file again at the next lookup, which lets a test swap
    // files after SetUp.
    VarnLevels::Instance()->Clear();
}

class VarnLevelsTest : public testing::Test {
protected:
    void SetUp() override {
        // Written before the reset, because fetching the instance may already read the file.
        TempFolders::Write(folders.Packaged("VarnLevels.json"), ReadText(kFixture));
        ForgetLevels();
    }
    // Drops this test's records so that they do not reach tests that run later in the process.
    void TearDown() override { ForgetLevels(); }

    TempFolders folders;
};

TEST_F(VarnLevelsTest, ListsEveryRecordInFileOrder) {
    const auto levels = VarnLevels::LevelsList();
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), 15u);  // the number before the records takes no position
    EXPECT_EQ((*levels)[0]->Id(), "m0s0");
    EXPECT_EQ((*levels)[14]->Id(), "m2s4");
    EXPECT_EQ((*levels)[0]->GroundObjs(), (std::vector<int32_t>{10300, 21420}));
}

// The index is 1 * 5 + 2 = 7, counted from zero. The lookup returns the very object held in the
// list, not an equal copy.
TEST_F(VarnLevelsTest, MissionOneStageTwoIsTheEighthRecord) {
    const auto level = VarnLevels::Level(1 * VarnLevels::levelSize + 2);
    EXPECT_EQ(level->Id(), "m1s2");
    EXPECT_EQ(level, (*VarnLevels::LevelsList())[7]);
}

// Codes may be written as numbers or as digit strings; a null leaves no gap or zero in the result.
TEST_F(VarnLevelsTest, DigitStringsReadAsNumbersAndNullIsSkipped) {
    const auto level = VarnLevels::Level(7);
    EXPECT_EQ(level->GroundObjs(), (std::vector<int32_t>{31245, 615, 20530}));
    EXPECT_EQ(level->SideObjs(), (std::vector<int32_t>{205, 1810}));
    EXPECT_EQ(level->PickUps(), (std::vector<int32_t>{900845, 110633, 930650}));
    EXPECT_EQ(level->Enemies(), (std::vector<int32_t>{10618, 740, 21265, 1580}));
    EXPECT_EQ(level->EffectID(), (std::vector<int32_t>{3, 4}));
}

TEST_F(VarnLevelsTest, MissingListsAreEmpty) {
    const auto level = VarnLevels::Level(9);
    EXPECT_TRUE(level->GroundObjs().empty());
    EXPECT_TRUE(level->SideObjs().empty());
    EXPECT_TRUE(level->PickUps().empty());
    EXPECT_TRUE(level->Enemies().empty());
    EXPECT_TRUE(level->EffectID().empty());
}

// The code is 31245: object 3 in cell 1245, which splits into x 12 and y 45.
TEST_F(VarnLevelsTest, ObjectCodesDecodeToIdTemplateAndCell) {
    const int code = VarnLevels::Level(7)->GroundObjs()[0];
    EXPECT_EQ(LevelCodes::ObjectId(code), 3);
    EXPECT_EQ(LevelCodes::TemplateIndex(code), 3);
    EXPECT_EQ(LevelCodes::CellX(LevelCodes::ObjectCell(code)), 12);
    EXPECT_EQ(LevelCodes::CellY(LevelCodes::ObjectCell(code)), 45);
    EXPECT_EQ(LevelCodes::TemplateIndex(LevelCodes::Object(13, 518)), 3);  // only the last digit counts
    // The pick-up range is 90 to 99 with both ends included.
    EXPECT_TRUE(LevelCodes::IsPickUpTemplateId(90));
    EXPECT_TRUE(LevelCodes::IsPickUpTemplateId(99));
    EXPECT_FALSE(LevelCodes::IsPickUpTemplateId(89));
    EXPECT_FALSE(LevelCodes::IsPickUpTemplateId(100));
}

// Records count from zero, so with 15 of them 14 is the last valid index and 15 the first bad one.
TEST_F(VarnLevelsTest, ARecordBeyondTheLastIsAnErrorNamingFileAndRecord) {
    try {
        VarnLevels::Level(15);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "VarnLevels.json: record 15 is beyond the last record (the file holds 15)");
    }
}

TEST_F(VarnLevelsTest, ABadElementIsAnErrorNamingFileRecordAndKey) {
    TempFolders::Write(folders.Data("VarnLevels.json"),
                       R"({"VarnLevels": [{"id": "a"}, {"GroundObjs": [1, 7.5]}]})");
    // Looking up the record succeeds; its lists are checked only when asked for, so one bad
    // element does not block the other records.
    const auto level = VarnLevels::Level(1);
    try {
        level->GroundObjs();
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "VarnLevels.json record 1: GroundObjs[1]: 7.5 is not a 32-bit whole number");
    }
}

// The copy is stored as bare JSON, without the ROT47 encoding that Util applies to JSON files by
// default, and replaces the packaged list as a whole.
TEST_F(VarnLevelsTest, APlainCopyInTheDataFolderTakesPrecedence) {
    TempFolders::Write(folders.Data("VarnLevels.json"), R"({"VarnLevels": [{"id": "copy"}]})");
    ASSERT_EQ(VarnLevels::LevelsList()->size(), 1u);
    EXPECT_EQ(VarnLevels::Level(0)->Id(), "copy");
}

// An empty file counts as no copy at all, not as an empty list.
TEST_F(VarnLevelsTest, AnEmptyCopyFallsBackToThePackagedFile) {
    TempFolders::Write(folders.Data("VarnLevels.json"), "");
    EXPECT_EQ(VarnLevels::LevelsList()->size(), 15u);
}

// The list call answers unreadable content with null, while a lookup throws. The error is a
// runtime_error, which the out_of_range of a bad index is not, so callers can tell the two apart.
TEST_F(VarnLevelsTest, AFileWithoutRecordsGivesNoListAndAClearErrorOnLookup) {
    TempFolders::Write(folders.Packaged("VarnLevels.json"), "{ not json");
    EXPECT_EQ(VarnLevels::LevelsList(), nullptr);
    try {
        VarnLevels::Level(0);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "VarnLevels.json: no level records could be read");
    }
}

TEST_F(VarnLevelsTest, TheFileIsReadOnceForTheProcess) {
    const auto first = VarnLevels::LevelsList();
    TempFolders::Write(folders.Data("VarnLevels.json"), R"({"VarnLevels": []})");
    // The same list object comes back, so the copy written after the first read has no effect.
    EXPECT_EQ(VarnLevels::LevelsList(), first);
    EXPECT_EQ(VarnLevels::LevelsList()->size(), 15u);
}

TEST_F(VarnLevelsTest, AddedAndRemovedRecordsKeepTheirPositionsInMessages) {
    const auto config = VarnLevels::Instance();
    // Adding does not check the list, so the bad enemy code is reported only when Enemies is
    // called.
    config->Add({{"id", "extra"}, {"Enemies", {"x"}}});
    config->Remove(VarnLevels::Level(0));
    // The new record went in at index 15 and moved to 14 when record 0 was removed; the message
    // has to follow that move.
    const auto extra = VarnLevels::Level(14);
    EXPECT_EQ(extra->Id(), "extra");
    EXPECT_EQ(extra->where, "VarnLevels.json record 14");
    EXPECT_THROW(extra->Enemies(), std::invalid_argument);
}

TEST(VarnLevelsPackagedTest, ThePackagedFileHoldsEveryStage) {
    // Built straight from the document, leaving the process-wide object alone. The null transform
    // is needed because the shipped file is bare JSON.
    VarnLevels levels(Util::DeSerializeJsonDocFromFile(kPackaged, nullptr));
    const auto records = levels.Items();
    ASSERT_TRUE(records);
    // A lower bound only: the file may hold more records than the stages in play, and the loop
    // checks those as well.
    ASSERT_GE(records->size(), static_cast<size_t>(VarnLevels::TotalLevels * VarnLevels::levelSize));
    for (size_t i = 0; i < records->size(); ++i) {
        const auto& record = (*records)[i];
        EXPECT_FALSE(record->GroundObjs().empty()) << record->where;
        // Every stage has soldiers; on the boss stage they are his escorts.
        EXPECT_FALSE(record->Enemies().empty()) << record->where;
    }
}

}  // namespace
}  // namespace varn
