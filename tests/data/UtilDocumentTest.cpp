#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/Util.h"
#include "support/TempFolders.h"

namespace varn {
namespace {

using nlohmann::json;

TEST(UtilDocumentTest, ACopyInTheDataFolderIsReadBeforeThePackagedFile) {
    TempFolders folders;
    TempFolders::Write(folders.Packaged("Levels.json"), R"({"from": "packaged"})");
    TempFolders::Write(folders.Data("Levels.json"), R"({"from": "copy"})");
    // Both files exist with different contents, so the value shows which one was read.
    EXPECT_EQ(*Util::DeSerializeJsonDocFromCacheOrResource("Levels"), (json{{"from", "copy"}}));
}

TEST(UtilDocumentTest, AnEmptyOrNullCopyFallsThroughToThePackagedFile) {
    TempFolders folders;
    TempFolders::Write(folders.Packaged("Levels.json"), R"({"from": "packaged"})");
    // An empty file and a JSON null both hold no document, so the packaged file is used in their
    // place.
    for (const char* copy : {"", "null"}) {
        TempFolders::Write(folders.Data("Levels.json"), copy);
        EXPECT_EQ(*Util::DeSerializeJsonDocFromCacheOrResource("Levels"), (json{{"from", "packaged"}}))
            << copy;
    }
    // The third way to have no copy: the file is not there at all.
    std::filesystem::remove(folders.Data("Levels.json"));
    EXPECT_EQ(*Util::DeSerializeJsonDocFromCacheOrResource("Levels"), (json{{"from", "packaged"}}));
}

TEST(UtilDocumentTest, AMalformedCopyIsAnErrorNamingIt) {
    TempFolders folders;
    TempFolders::Write(folders.Packaged("Levels.json"), R"({"from": "packaged"})");
    // The copy breaks off in the middle of an object. Unlike an empty one it is not skipped,
    // although a good packaged file is at hand: the error must name the broken copy.
    TempFolders::Write(folders.Data("Levels.json"), R"({"from": )");
    try {
        Util::DeSerializeJsonDocFromCacheOrResource("Levels");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(folders.Data("Levels.json").string() + ": not valid JSON"),
                  std::string::npos)
            << e.what();
    }
}

TEST(UtilDocumentTest, AMissingPackagedFileIsAnErrorNamingIt) {
    TempFolders folders;
    try {
        Util::DeSerializeJsonDocFromCacheOrResource("Levels");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // With neither file present, the error names the packaged path, the last place searched.
        EXPECT_EQ(std::string(e.what()),
                  "cannot read " + folders.Packaged("Levels.json").string() + ": No such file or directory");
    }
}

TEST(UtilDocumentTest, AMalformedPackagedFileGivesNoDocument) {
    TempFolders folders;
    TempFolders::Write(folders.Packaged("Levels.json"), "{ broken");
    // A broken packaged file gives null, whereas a broken copy in the data folder throws, so
    // callers have to handle both.
    EXPECT_EQ(Util::DeSerializeJsonDocFromCacheOrResource("Levels"), nullptr);
}

TEST(UtilDocumentTest, ARootOtherThanAnObjectIsAnError) {
    TempFolders folders;
    TempFolders::Write(folders.Packaged("Levels.json"), "[1, 2]");
    EXPECT_THROW(Util::DeSerializeJsonDocFromCacheOrResource("Levels"), std::invalid_argument);
    EXPECT_THROW(Util::DeSerializeJSON("12"), std::invalid_argument);
    // A null root is no error but means that there is no document; the array and the number above
    // are refused.
    EXPECT_EQ(Util::DeSerializeJSON("null"), nullptr);
}

TEST(UtilDocumentTest, ResourceNamesMayNotLeaveTheirFolder) {
    TempFolders folders;
    // The exception is invalid_argument and not the runtime_error of a missing file, so it is the
    // name itself that is refused.
    EXPECT_THROW(Util::DeSerializeJsonDocFromCacheOrResource("../secret"), std::invalid_argument);
    EXPECT_THROW(Util::DeSerializeJsonDocFromCacheOrResource("/etc/passwd"), std::invalid_argument);
}

TEST(UtilDocumentTest, TheFileReaderAppliesItsDecoder) {
    TempFolders folders;
    const std::string file = folders.Data("coded.json").string();
    // As stored, the text is not valid JSON; only reversed does it become "{}". The test therefore
    // passes only if the decoder runs before the parser.
    TempFolders::Write(file, "}{");
    const TextTransform reverse = [](const std::string& text) {
        return std::string(text.rbegin(), text.rend());
    };
    EXPECT_EQ(*Util::DeSerializeJsonDocFromFile(file, reverse), json::object());
    // A missing file gives null here, not an exception as in the lookup by name. The null decoder
    // means the text is taken as it is.
    EXPECT_EQ(Util::DeSerializeJsonDocFromFile(folders.Data("none.json").string(), nullptr), nullptr);
}

TEST(UtilDocumentTest, AWrittenDocumentReadsBack) {
    TempFolders folders;
    const std::string file = folders.Data("saved.json").string();
    // The number 1 and the string "2" side by side show that value types survive writing and
    // reading.
    const JsonDoc doc = std::make_shared<json>(json{{"a", json::array({1, "2"})}});
    ASSERT_TRUE(Util::SerializeJsonDocToFile(file, doc, nullptr));
    EXPECT_EQ(*Util::DeSerializeJsonDocFromFile(file, nullptr), *doc);
    // Failed writes are reported by the return value: first with no document to write, then with a
    // folder that does not exist and is not created.
    EXPECT_FALSE(Util::SerializeJsonDocToFile(file, nullptr, nullptr));
    EXPECT_FALSE(
        Util::SerializeJsonDocToFile((folders.root / "no" / "such" / "x.json").string(), doc, nullptr));
}

TEST(UtilDocumentTest, AnAddressIsFetchedAndTrimmed) {
    TempFolders folders;
    TempFolders::Write(folders.Packaged("Levels.json"), "\n  {\"fetched\": true}  \n");
    const std::string address = "file://" + folders.Packaged("Levels.json").string();
    // Only the blanks and line breaks around the text go; the space after the colon stays.
    EXPECT_EQ(Util::ReadTextFromResource(address), "{\"fetched\": true}");
    EXPECT_EQ(*Util::DeSerializeJsonDocFromResource(address), (json{{"fetched", true}}));
}

TEST(UtilDocumentTest, AFailedFetchGivesEmptyTextAndNoDocument) {
    TempFolders folders;
    const std::string address = "file://" + folders.Packaged("missing.json").string();
    // A failed fetch and an empty file look the same to a caller of the text reader, as no
    // exception is thrown.
    EXPECT_EQ(Util::ReadTextFromResource(address), "");
    EXPECT_EQ(Util::DeSerializeJsonDocFromResource(address), nullptr);
    // An address of an unsupported kind ends the same way, with empty text.
    EXPECT_EQ(Util::ReadTextFromResource("gopher://localhost/x"), "");
}

}  // namespace
}  // namespace varn
