/*
 * Checks the parts of Util that touch the disk: XML records written through cereal, JSON documents
 * passed through a replaceable text transform, lookup of game resources, and two helpers for paths
 * and device identity. Tests built on the fixture work in a temporary folder of their own, whose
 * data subfolder is given to the engine as the writable one. The log listener, the JSON transform
 * and the working folder belong to the whole process, so whatever a test changes there must be put
 * back before the next one runs.
 */
#include <gtest/gtest.h>

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/Util.h"
#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

namespace fs = std::filesystem;

// Sample record with a number, a string and a list; the defaulted comparison covers all three, so
// one equality check proves a whole round trip.
struct Loadout {
    int gunId = 0;
    std::string name;
    std::vector<float> spread;
    bool operator==(const Loadout&) const = default;

    template <class Archive>
    void serialize(Archive& archive) {
        // Saving and loading share this call, and CEREAL_NVP names each XML element after its
        // member, which is why a test can look for <gunId>23</gunId> in the file.
        archive(CEREAL_NVP(gunId), CEREAL_NVP(name), CEREAL_NVP(spread));
    }
};

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the stored bytes as they are; a file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

class UtilFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so tests of this fixture do not share
        // files.
        folder =
            fs::temp_directory_path() /
            ("varn-util-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since stale files would spoil the
        // checks on absent ones.
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        test::TestEngine().SetFolders({folder / "assets", folder / "data"});
        // The listener captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed. Each line is copied into a string because a view does not own its text.
        Util::SetLogListener([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        Util::SetLogListener({});
        // One test swaps this transform; without the reset, later tests would read and write with
        // the wrong one.
        Util::JSON_ENCODER_DECODER = &Util::ROT47Str;
        fs::remove_all(folder);
    }

    fs::path folder;
    std::vector<std::string> logLines;
    // The name holds characters that XML must escape, and the floats have exact binary forms, so
    // comparing with == after a trip through text is sound.
    const Loadout loadout{23, "Rifle <M1> & \"scope\"", {0.5f, -1.25f, 3}};
};

TEST_F(UtilFilesTest, XmlRoundTripsThroughAFile) {
    const std::string path = (folder / "loadout.xml").string();
    Util::SerializeToXML(loadout, path);
    EXPECT_NE(ReadFile(path).find("<gunId>23</gunId>"), std::string::npos);
    EXPECT_EQ(Util::DeSerializeFromFile<Loadout>(path), loadout);
    EXPECT_EQ(Util::DeSerializeFromResource<Loadout>(path), loadout);
    // Exactly two lines after one write and two reads: the writer logs its start and end, the
    // readers log nothing.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_EQ(logLines[0], "Starting XML Serialization");
    EXPECT_EQ(logLines[1], "XML Serialization Complete - " + path);

    // Writing again replaces the file.
    const Loadout other{5, "Pistol", {}};
    // This record gives a shorter text than the first, so leftover bytes of the old file would
    // show up when it is read back.
    Util::SerializeToXML(other, path);
    EXPECT_EQ(Util::DeSerializeFromFile<Loadout>(path), other);
}

// The two readers differ on a missing file: one returns a default record, the other throws.
// Damaged content is an error that carries the path.
TEST_F(UtilFilesTest, XmlReadersGiveTheDefaultForAMissingFileAndNameABrokenOne) {
    EXPECT_EQ(Util::DeSerializeFromFile<Loadout>((folder / "absent.xml").string()), Loadout{});
    EXPECT_THROW(Util::DeSerializeFromResource<Loadout>((folder / "absent.xml").string()),
                 std::runtime_error);

    const fs::path broken = folder / "broken.xml";
    // The text stops inside the gunId element, so the parser meets the end of the file with tags
    // still open.
    WriteFile(broken, "<?xml version=\"1.0\"?><cereal><value0><gunId>2");
    try {
        Util::DeSerializeFromFile<Loadout>(broken.string());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(broken.string()), std::string::npos) << e.what();
    }
    // The writer does not create a missing parent folder; it throws.
    EXPECT_THROW(Util::SerializeToXML(loadout, (folder / "no-such-folder" / "x.xml").string()),
                 std::runtime_error);
}

TEST_F(UtilFilesTest, GameResourceObjectPrefersTheWritableCopy) {
    // The resource is read by its name, from the working folder.
    const fs::path previous = fs::current_path();
    fs::create_directories(folder / "work" / "Loadouts");
    // Relative names resolve against the working folder, so both the write below and the lookup by
    // name meet at work/Loadouts/Default.xml.
    fs::current_path(folder / "work");
    Util::SerializeToXML(loadout, "Loadouts/Default.xml");
    EXPECT_EQ(Util::DeSerializeGameResourceObject<Loadout>("Loadouts/Default.xml"), loadout);

    // The same relative name under the data folder, with other values, so the result shows which
    // of the two files was read.
    const Loadout saved{90, "Saved", {1}};
    fs::create_directories(folder / "data" / "Loadouts");
    Util::SerializeToXML(saved, (folder / "data" / "Loadouts" / "Default.xml").string());
    EXPECT_EQ(Util::DeSerializeGameResourceObject<Loadout>("Loadouts/Default.xml"), saved);
    // TearDown deletes this tree, so the process has to leave it first.
    fs::current_path(previous);

    // A name that climbs out with .. or starts at the root is refused as a bad argument, whether
    // or not such a file exists.
    EXPECT_THROW(Util::DeSerializeGameResourceObject<Loadout>("../outside.xml"), std::invalid_argument);
    EXPECT_THROW(Util::DeSerializeGameResourceObject<Loadout>("/etc/passwd"), std::invalid_argument);
}

TEST_F(UtilFilesTest, JsonFilesAreRot47EncodedByDefault) {
    const std::string path = (folder / "save.json").string();
    const auto doc = std::make_shared<nlohmann::json>(nlohmann::json{{"coins", 120}, {"name", "Sgt. Varn"}});
    ASSERT_TRUE(Util::SerializeJsonDocToFile(path, doc));
    const std::string stored = ReadFile(path);
    EXPECT_EQ(stored, Util::ROT47Str(doc->dump()));
    // Every letter is moved by 47 places within the printable range, so coins is stored as 4@:?D.
    EXPECT_EQ(stored.find("coins"), std::string::npos);

    const JsonDoc back = Util::DeSerializeJsonDocFromFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, *doc);
    // Without the decoder the stored text is not JSON.
    EXPECT_ANY_THROW(Util::DeSerializeJsonDocFromFile(path, nullptr));
}

TEST_F(UtilFilesTest, TheDefaultTransformCanBeReplaced) {
    const std::string path = (folder / "plain.json").string();
    // With an identity transform the file holds the bare JSON. Neither call below names a
    // transform, so both pick up the replacement.
    Util::JSON_ENCODER_DECODER = [](const std::string& text) { return text; };
    const auto doc = std::make_shared<nlohmann::json>(nlohmann::json{{"a", 1}});
    ASSERT_TRUE(Util::SerializeJsonDocToFile(path, doc));
    EXPECT_EQ(ReadFile(path), R"({"a":1})");
    EXPECT_EQ(*Util::DeSerializeJsonDocFromFile(path), *doc);
}

TEST_F(UtilFilesTest, JsonFileReaderAndWriterEdges) {
    EXPECT_EQ(Util::DeSerializeJsonDocFromFile((folder / "absent.json").string()), nullptr);
    WriteFile(folder / "empty.json", "");
    EXPECT_EQ(Util::DeSerializeJsonDocFromFile((folder / "empty.json").string()), nullptr);
    // Encoded first, so that the default decoder turns it back into the JSON value null, which the
    // reader reports like an absent file.
    WriteFile(folder / "null.json", Util::ROT47Str("null"));
    EXPECT_EQ(Util::DeSerializeJsonDocFromFile((folder / "null.json").string()), nullptr);

    EXPECT_FALSE(Util::SerializeJsonDocToFile((folder / "none.json").string(), nullptr));
    const auto doc = std::make_shared<nlohmann::json>(nlohmann::json{{"a", 1}});
    EXPECT_FALSE(Util::SerializeJsonDocToFile((folder / "no-such-folder" / "x.json").string(), doc));
    ASSERT_FALSE(logLines.empty());
    // Looks at the last line only, the one left by the most recent call, which had no folder to
    // write into.
    EXPECT_TRUE(logLines.back().starts_with("[Util] Error in persisting file: ")) << logLines.back();
}

TEST_F(UtilFilesTest, FileUpdateLocationIsUnderTheWritableFolder) {
    EXPECT_EQ(Util::FileUpdateLocation(), (folder / "data").string() + "/njfu");
    // With an empty writable folder there is nothing to build the path on, and the call throws
    // instead of returning a relative path.
    test::TestEngine().SetFolders({folder / "assets", {}});
    EXPECT_THROW(Util::FileUpdateLocation(), std::logic_error);
}

TEST(UtilDeviceTest, DeviceIdIsStableAndDoesNotExposeTheMachineId) {
    const std::string id = Util::DeviceId();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id, Util::DeviceId());
    std::ifstream machineIdFile("/etc/machine-id");
    std::string machineId;
    std::getline(machineIdFile, machineId);
    // Where the file is missing or empty the check must be skipped: searching for an empty string
    // finds it at position 0, which would count as a match.
    if (!machineId.empty()) {
        EXPECT_EQ(id.find(machineId), std::string::npos);
    }
    EXPECT_FALSE(Util::DeviceModel().empty());
}

}  // namespace
}  // namespace varn
