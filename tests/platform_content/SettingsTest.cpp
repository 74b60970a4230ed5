/*
 * Checks how a player's settings file is laid over the packaged defaults. LoadWith writes the
 * player's file into a temporary folder and loads the two together; the tests then read values by
 * dotted keys and look at the captured log. A file that cannot be read or parsed leaves the
 * defaults in force, while a bad value costs only its own key.
 */
#include "platform/content/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/Files.h"

namespace varn {
namespace {

using test::LogCapture;
using test::TempFolder;
using test::WriteFile;

// The real packaged file, not a fixture: a change to its window size or ping address has to be
// made in these tests too.
const std::filesystem::path DefaultsFile =
    std::filesystem::path(VARN_SOURCE_DIR) / "assets/settings/defaults.json";

// Loading is what logs the problems, so a test that checks the log has to create its LogCapture
// before calling this.
Settings LoadWith(const TempFolder& data, const std::string& text) {
    WriteFile(data.path / Settings::FileName, text);
    return Settings::Load(DefaultsFile, data.path / Settings::FileName);
}

void ExpectDefaultWindow(const Settings& settings) {
    EXPECT_EQ(settings.GetInt("window.width"), 540);
    EXPECT_EQ(settings.GetInt("window.height"), 960);
    // The fallback is true, the opposite of the expected value, so a missing key cannot pass for
    // the default.
    EXPECT_FALSE(settings.GetBool("window.fullscreen", true));
}

TEST(SettingsTest, PackagedDefaultsWithoutAPlayerFile) {
    TempFolder data;
    LogCapture log;
    const Settings settings = Settings::Load(DefaultsFile, data.path / Settings::FileName);
    // Having no player file is normal and must not log even a warning.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(settings.GetString("pingAddress"), "8.8.8.8");
    EXPECT_EQ(settings.GetString("adAvailability"), "ready");
    EXPECT_FALSE(settings.GetString("adAppKey").empty());
    EXPECT_FALSE(settings.GetString("socialPageUrl").empty());
    ExpectDefaultWindow(settings);
    EXPECT_FLOAT_EQ(settings.GetFloat("window.width"), 540.0f);
}

TEST(SettingsTest, PlayerFileOverridesKeyByKey) {
    TempFolder data;
    LogCapture log;
    const Settings settings = LoadWith(data, R"({"pingAddress": "1.1.1.1", "window": {"width": 720}})");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(settings.GetString("pingAddress"), "1.1.1.1");
    EXPECT_EQ(settings.GetInt("window.width"), 720);
    // Objects are merged member by member: giving only a width leaves the packaged height in
    // place.
    EXPECT_EQ(settings.GetInt("window.height"), 960);
    EXPECT_EQ(settings.GetString("adAvailability"), "ready");
}

TEST(SettingsTest, AbsentKeysAndWrongTypeGettersGiveTheCallersDefault) {
    const Settings settings =
        Settings::FromJson({{"name", "x"}, {"ratio", 0.5}, {"count", 3}, {"on", true}}, {});
    EXPECT_EQ(settings.GetInt("missing", 7), 7);
    // The value of name is a string, so there is nothing below it to step into; the key counts as
    // absent.
    EXPECT_EQ(settings.GetString("name.deeper", "d"), "d");
    EXPECT_FALSE(settings.Has("missing.key"));
    // A whole number may be read as a float, but further down the fraction 0.5 may not be read as
    // an int.
    EXPECT_FLOAT_EQ(settings.GetFloat("count"), 3.0f);
    EXPECT_FLOAT_EQ(settings.GetFloat("ratio"), 0.5f);
    // Created only now, so the errors found below come from the three getters that follow.
    LogCapture log;
    EXPECT_EQ(settings.GetInt("ratio", 9), 9);
    EXPECT_EQ(settings.GetBool("name", true), true);
    EXPECT_EQ(settings.GetString("on", "s"), "s");
    EXPECT_TRUE(log.HasAll(LogLevel::Error, {"\"ratio\""}));
    EXPECT_TRUE(log.HasAll(LogLevel::Error, {"\"name\""}));
    EXPECT_TRUE(log.HasAll(LogLevel::Error, {"\"on\""}));
}

TEST(SettingsTest, BrokenPlayerFileFallsBackWithAnErrorNamingFileAndKey) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> logged;  // besides the file's path
    };
    // The first four rows spoil the file as a whole, the others a single value. On the range rows:
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if forced
    // into a signed one, and -2147483649 is one below the smallest 32-bit int.
    const Case cases[] = {
        {"bad JSON", R"({"window": {"width": 720,, })", {"not valid JSON"}},
        {"nested without end", std::string(200000, '[') + std::string(200000, ']'), {"nested deeper than"}},
        {"number beyond a double", R"({"window": {"width": 1e400}})", {"beyond the range of a double"}},
        {"not an object", R"([1, 2, 3])", {"JSON object"}},
        {"string for a number", R"({"window": {"width": "wide"}})", {"\"window.width\""}},
        {"fraction for a whole number", R"({"window": {"height": 960.5}})", {"\"window.height\""}},
        {"number for a flag", R"({"window": {"fullscreen": 1}})", {"\"window.fullscreen\""}},
        {"value for an object", R"({"window": 5})", {"\"window\""}},
        {"whole number beyond an int",
         R"({"window": {"width": 244444444444444440}})",
         {"\"window.width\"", "out of range"}},
        {"whole number beyond a signed 64 bits",
         R"({"window": {"width": 18446744073709551615}})",
         {"\"window.width\"", "out of range"}},
        {"negative beyond an int",
         R"({"window": {"width": -2147483649}})",
         {"\"window.width\"", "out of range"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        LogCapture log;
        const Settings settings = LoadWith(data, c.text);
        std::vector<std::string> logged = c.logged;
        // Added to each row's list, since every one of these errors must also name the player's
        // file.
        logged.push_back((data.path / Settings::FileName).string());
        EXPECT_TRUE(log.HasAll(LogLevel::Error, logged));
        ExpectDefaultWindow(settings);
        EXPECT_EQ(settings.GetString("pingAddress"), "8.8.8.8");
    }
}

TEST(SettingsTest, ASettingsFileThatIsNotARegularFileGivesTheDefaults) {
    TempFolder data;
    const std::filesystem::path file = data.path / Settings::FileName;
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "/dev/zero");
        // Clears the FIFO of the first turn, as a link cannot be made over an existing name. On
        // the first turn there is nothing to remove, which is no error.
        std::filesystem::remove(file);
        if (fifo) {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", file);
        }
        LogCapture log;
        const Settings settings = Settings::Load(DefaultsFile, file);
        // The kind of file has to be checked before reading: a FIFO without a writer would block
        // and /dev/zero would never end.
        EXPECT_TRUE(log.HasAll(LogLevel::Error, {file.string(), "not a regular file"}));
        ExpectDefaultWindow(settings);
    }
}

TEST(SettingsTest, GoodKeysSurviveABadNeighbourAndUnknownKeysAreIgnored) {
    TempFolder data;
    LogCapture log;
    // Three fates in one file: good values are kept, the null width falls back to 540 with an
    // error, and the misspelt key is dropped with only a warning.
    const Settings settings = LoadWith(
        data, R"({"pingAddress": "9.9.9.9", "window": {"width": null, "height": 800}, "pingAdress": "x"})");
    EXPECT_EQ(settings.GetString("pingAddress"), "9.9.9.9");
    EXPECT_EQ(settings.GetInt("window.height"), 800);
    EXPECT_EQ(settings.GetInt("window.width"), 540);
    EXPECT_FALSE(settings.Has("pingAdress"));
    EXPECT_TRUE(log.HasAll(LogLevel::Error, {"\"window.width\""}));
    EXPECT_TRUE(log.HasAll(LogLevel::Warning, {"\"pingAdress\""}));
}

TEST(SettingsTest, TheAdvertKeyNeverReachesTheLog) {
    const std::string secret = "k3y5ecret";
    // Three ways for the value to slip into a message: as a bad value for another key, in a string
    // that never ends, and just before a missing comma. The JSON library's parse errors quote the
    // text last read, so they cannot be logged as they are.
    const std::string texts[] = {
        R"({"adAppKey": ")" + secret + R"(", "window": {"width": ")" + secret + R"("}})",
        R"({"adAppKey": ")" + secret,
        R"({"adAppKey": ")" + secret + R"(" "pingAddress": 1})",
    };
    for (const std::string& text : texts) {
        TempFolder data;
        LogCapture log;
        const Settings settings = LoadWith(data, text);
        // Asking for the key as an int is a type error, which may name the key but not show its
        // value.
        settings.GetInt("adAppKey");
        // An empty log would make the two checks below pass without proving anything.
        EXPECT_FALSE(log.lines.empty());
        EXPECT_FALSE(log.Mentions(secret)) << text;
        // The first four characters alone are looked for too, so a shortened quote also fails.
        EXPECT_FALSE(log.Mentions(secret.substr(0, 4))) << text;
    }
}

}  // namespace
}  // namespace varn
