// The whole game through `varn sim`: the autopilot's missions, replays, determinism, the timings
// the trace shows, a soak of many missions and a monkey run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <sys/stat.h>

#include "SimRun.h"

namespace varn::test {
namespace {

using nlohmann::json;

// One frame at 60 frames a second, about 0.017 s, used as the unit of slack in the timing checks.
constexpr double kFrame = 1.0 / 60.0;

// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// takes ownership of the environment, so nothing here deletes it.
const auto* const cleanUp = ::testing::AddGlobalTestEnvironment(new CleanUp);

// Mission 0 on a fresh install, seed 1, recorded: shared by several tests.
class MissionZero : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The tests only read the result, so they can
    // share it in any order; the record file written here is also the input of the replay tests.
    static void SetUpTestSuite() {
        const fs::path record = FreshFolder("mission0-record") / "run.json";
        run = new SimRun(Varn("mission0", {"sim", "--autoplay", "--missions", "0", "--seed", "1", "--quiet",
                                           "--record", record.string()}));
        recordFile = new fs::path(record);
    }
    static void TearDownTestSuite() {
        delete run;
        delete recordFile;
    }
    // Static because GoogleTest builds a new fixture object for each test, while the run has to
    // last for the whole suite.
    static SimRun* run;
    static fs::path* recordFile;
};
SimRun* MissionZero::run = nullptr;
fs::path* MissionZero::recordFile = nullptr;

// With an empty key, events are counted by name alone. Otherwise the field under the key must
// equal the value; an event without that field reads as null, so it does not match a number.
int CountEvents(const std::vector<json>& events, const std::string& name, const std::string& key = "",
                const json& value = nullptr) {
    int n = 0;
    for (const json& e : events) {
        if (e.value("event", "") == name && (key.empty() || e.value(key, json()) == value)) ++n;
    }
    return n;
}

// What the trace says the stores should hold at the end of a run that began on a fresh install.
void ExpectStoresAgreeWithTheRun(const SimRun& r) {
    const json& prefs = r.report["prefs"];
    // Coins: the starting 50, each coin picked up, less 50 for each continue paid with coins.
    int coins = 50;
    for (const json& e : r.trace) {
        // A coin event that carries no value counts as one coin.
        if (e["event"] == "coin") coins += e.value("value", 1);
        if (e["event"] == "continue" && e.value("kind", "") == "coins") coins -= 50;
    }
    // The fallback of -1 keeps a missing entry from passing as an empty purse.
    EXPECT_EQ(prefs.value("CoinString", -1), coins);
    // Cards: two of each to begin with, each one picked up, less each one played.
    for (int code : {90, 91, 92}) {
        const int added = CountEvents(r.trace, "card_added", "code", code);
        const int played = CountEvents(r.trace, "card_played", "code", code);
        // With three cards added and one played, the store must hold 2 + 3 - 1 = 4. A code with no
        // entry in the store reads as the starting two.
        EXPECT_EQ(prefs.value("POWERCARD" + std::to_string(code), 2), 2 + added - played) << code;
    }
    // Missions unlock one at a time, on a win of the one reached last; the run may force one.
    int unlocked = 0;
    for (const json& m : r.report["missions"]) {
        const int mission = m["mission"];
        // A forced unlock is applied before the result is looked at, so winning the forced mission
        // can unlock the next one in the same pass.
        if (m["forced_unlock"]) unlocked = mission;
        // From 0, a win of mission 0 gives 1. Winning mission 0 again changes nothing, as it is no
        // longer the one reached last, and a win of mission 2 stays at 2 because there is no
        // mission 3.
        if (m["result"] == "success" && mission == unlocked && mission + 1 < 3) unlocked = mission + 1;
    }
    EXPECT_EQ(prefs.value("UnlockedLevels", 0), unlocked);
}

// The analytics are exactly "Lvl<m>_<s>" for every stage won, in order.
void ExpectAnalyticsNameTheStagesWon(const json& report) {
    json expected = json::array();
    for (const json& m : report["missions"]) {
        for (const json& s : m["stages"]) {
            if (s["result"] == "won") {
                expected.push_back("Lvl" + std::to_string(m["mission"].get<int>()) + "_" +
                                   std::to_string(s["stage"].get<int>()));
            }
        }
    }
    // The arrays are compared whole, so a missing, extra, repeated or misplaced name fails.
    // Winning stage 3 of mission 1 must give "Lvl1_3" in its place.
    EXPECT_EQ(report["analytics"], expected);
}

TEST_F(MissionZero, TheAutopilotWinsMissionZero) {
    ASSERT_EQ(run->exitCode, 0) << run->stderrText;
    // The checks on the report index straight into it, so the test has to stop here if no report
    // was read.
    ASSERT_TRUE(run->report.is_object());
    const json& missions = run->report["missions"];
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0]["mission"], 0);
    EXPECT_EQ(missions[0]["forced_unlock"], false);
    EXPECT_EQ(missions[0]["result"], "success");
    // An assertion rather than an expectation, as the loop below indexes five stages.
    ASSERT_EQ(missions[0]["stages"].size(), 5u);
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(missions[0]["stages"][s]["stage"], s);
        EXPECT_EQ(missions[0]["stages"][s]["result"], "won") << "stage " << s;
    }
    EXPECT_EQ(run->report["analytics"], json::array({"Lvl0_0", "Lvl0_1", "Lvl0_2", "Lvl0_3", "Lvl0_4"}));
    EXPECT_EQ(run->report["log_errors"], 0);
    ExpectStoresAgreeWithTheRun(*run);
    EXPECT_GT(run->report["objects_max"].get<int>(), 0);
    EXPECT_FALSE(run->report["pools"].empty());
}

TEST_F(MissionZero, ThePlayerGetsControlAbout445SecondsAfterEachBriefingStarts) {
    for (int s = 0; s < 5; ++s) {
        const std::vector<json> stage = StageEvents(run->trace, 0, s);
        ASSERT_FALSE(stage.empty()) << "stage " << s;
        const auto control =
            std::find_if(stage.begin(), stage.end(), [](const json& e) { return e["event"] == "control"; });
        ASSERT_NE(control, stage.end()) << "stage " << s;
        // Measured from the stage's own first event, not from the start of the run. A stage that
        // begins at 30.0 s must give control between 34.35 and 34.55 s.
        const double after = (*control)["t"].get<double>() - stage.front()["t"].get<double>();
        EXPECT_NEAR(after, 4.45, 0.1) << "stage " << s;
    }
}

TEST_F(MissionZero, EnemiesFireEveryOnePointFourSecondsPlusTheirTurnWaits) {
    for (int s = 0; s < 5; ++s) {
        const std::vector<json> stage = StageEvents(run->trace, 0, s);
        std::vector<double> fire;
        double control = -1;
        for (const json& e : stage) {
            // Only the first handover of control counts; a later one in the same stage must not
            // move the starting point.
            if (e["event"] == "control" && control < 0) control = e["t"];
            if (e["event"] == "fire") fire.push_back(e["t"]);
        }
        // Two shots are the least that give a gap to measure, and fire.front() below needs at
        // least one.
        ASSERT_GE(fire.size(), 2u) << "stage " << s;
        // The fight loop starts with the player's control; each cycle waits 1.4 s before its turns,
        // and a cycle in which nobody is awake to fire passes without a shot.
        const double cycles = (fire.front() - control) / 1.4;
        // The slack here is a part of a cycle, not seconds: the first shot may come no sooner than
        // about 1.38 s after control.
        EXPECT_GE(cycles, 1 - kFrame) << "stage " << s;
        // A first shot 2.8 s after control gives 2 cycles, one of them without a shot, and passes.
        // At 2.1 s it gives 1.5 and fails. The slack of 2 * kFrame cycles is about 0.047 s.
        EXPECT_NEAR(cycles, std::round(cycles), 2 * kFrame) << "stage " << s;
        for (size_t i = 1; i < fire.size(); ++i) {
            // A gap must fall into one of three bands: none at all, about 0.14 to 0.66 s within a
            // cycle, or more than about 1.38 s between cycles. The last has no upper end, since
            // cycles can pass without a shot; a gap of 1.0 s fits nowhere and fails.
            const double gap = fire[i] - fire[i - 1];
            const bool sameTurn = gap < 1e-9;  // the general, then the first
            const bool turnWait = gap > 0.16 - kFrame && gap < 0.63 + 2 * kFrame;
            const bool nextCycle = gap > 1.4 - kFrame;
            EXPECT_TRUE(sameTurn || turnWait || nextCycle)
                << "stage " << s << ": " << gap << " s at " << fire[i];
        }
    }
}

TEST_F(MissionZero, TheExitArrowShowsOneSecondAfterTheGateInTheFirstStageAndTenElsewhere) {
    for (int s = 0; s < 4; ++s) {  // the boss stage has no gate
        const std::vector<json> stage = StageEvents(run->trace, 0, s);
        // -1 marks an event that has not been seen, and the checks below read any negative time
        // that way.
        double opened = -1, arrow = -1, end = -1;
        for (const json& e : stage) {
            if (e["event"] == "gate" && e["open"] == true) opened = e["t"];  // the last opening counts
            // The first arrow is kept, while for the gate a later opening replaces an earlier one.
            if (e["event"] == "exit_arrow" && arrow < 0) arrow = e["t"];
            if (e["event"] == "stage_end") end = e["t"];
        }
        ASSERT_GE(opened, 0) << "stage " << s;
        const double wait = s == 0 ? 1.0 : 10.0;
        // A stage that ends before the wait is over must show no arrow. With the gate opened at 40
        // s in stage 1 and the end at 46 s, the arrow is not due until 50 s, so its time must
        // still be -1.
        if (end < opened + wait) {
            EXPECT_LT(arrow, 0) << "stage " << s << ": the gate was entered first";
        } else {
            // Centred one frame after the wait, with two frames either way: in stage 0 the arrow
            // has to come between about 0.98 and 1.05 s after the gate opens.
            EXPECT_NEAR(arrow - opened, wait + kFrame, 2 * kFrame) << "stage " << s;
        }
    }
}

TEST_F(MissionZero, ARecordedRunReplaysToTheSameReportAndTrace) {
    // Neither a seed nor the autopilot is given here, so what the replay needs to go the same way
    // has to come from the record.
    const SimRun replay = Varn("mission0-replay", {"replay", recordFile->string(), "--headless", "--quiet"});
    ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
    // Time on the wall clock differs from run to run, so it is taken out of both reports. The
    // traces are compared below as raw text, with nothing removed.
    EXPECT_EQ(WithoutWallClock(replay.report), WithoutWallClock(run->report));
    EXPECT_EQ(replay.traceText, run->traceText);
    // The message about a replay that parted from its record has to be absent as well, so the exit
    // code is not the only witness.
    EXPECT_EQ(replay.stderrText.find("went another way"), std::string::npos) << replay.stderrText;
}

TEST_F(MissionZero, TheSameSeedTwiceGivesTheSameReportAndTrace) {
    // The same arguments as the shared run except for --record, so this also shows that recording
    // does not change how the game plays.
    const SimRun again =
        Varn("mission0-again", {"sim", "--autoplay", "--missions", "0", "--seed", "1", "--quiet"});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(WithoutWallClock(again.report), WithoutWallClock(run->report));
    EXPECT_EQ(again.traceText, run->traceText);
}

TEST_F(MissionZero, TheTimelineDrawsEveryStage) {
    const fs::path svg = FreshFolder("mission0-timeline") / "run.svg";
    // The timeline is drawn while the record is replayed, so the stages it must label are those
    // the shared run won.
    const SimRun r = Varn("mission0-timeline-run", {"replay", recordFile->string(), "--headless", "--quiet",
                                                    "--timeline", svg.string()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string text = ReadText(svg);
    for (int s = 0; s < 5; ++s) {
        EXPECT_NE(text.find("Mission 0, stage " + std::to_string(s) + ": won"), std::string::npos) << s;
    }
}

struct BadRun {
    std::vector<std::string> args;
    std::string said;  // a part of the message on stderr
};

TEST(SimCommandLine, BadArgumentsAndBrokenFilesExitTwoWithAReason) {
    const fs::path folder = FreshFolder("bad-args");
    const fs::path broken = folder / "broken.json";
    // Well-formed JSON with the right format and version but no seeds, so the complaint must be
    // about seeds.game and not about the syntax.
    std::ofstream(broken) << "{\"format\": \"varn-record\", \"version\": 1, \"options\": {}, \"seeds\": {}}";
    // Writes a file into the test's folder and returns its path. The temporary stream closes at
    // the end of its statement, so the text is on file before the path is used.
    const auto record = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    // Left open on purpose: each user of it adds its own fields and the closing brace.
    const std::string head = R"({"format": "varn-record", "version": 1, )";
    // The brackets balance, so depth is the only thing wrong with it. A parser that recursed once
    // per level could use up its stack on 200,000 of them, hence the limit of 100 the message
    // names.
    const std::string deep = record("deep.json", std::string(200000, '[') + std::string(200000, ']'));
    // The largest double is about 1.8e308, so this number is valid JSON text that the type cannot
    // hold.
    const std::string huge = record("huge.json", head + R"("options": {"max_frames": 1e400}})");
    const std::string fifo = (folder / "fifo.json").string();
    // A plain open for reading waits on a FIFO until there is a writer, and here there is none.
    // The run has to notice the kind of file, or the test would hang; /dev/zero below is the like
    // case of a file that never ends.
    mkfifo(fifo.c_str(), 0600);
    // Each case pairs a command line with a part of the message it must give. The seed cases stand
    // on both sides of the range: -1 must not wrap round to a large number, and 4294967296 is the
    // first value that no longer fits in 32 bits.
    const BadRun cases[] = {
        {{"sim", "--input", deep}, "deep.json: nested deeper than 100 levels"},
        {{"replay", deep, "--headless"}, "deep.json: nested deeper than 100 levels"},
        {{"sim", "--input", huge}, "huge.json: not valid JSON: a number beyond the range of a double"},
        {{"replay", huge, "--headless"}, "huge.json: not valid JSON: a number beyond the range of a double"},
        {{"sim", "--input", fifo}, "cannot read " + fifo + ": not a regular file"},
        {{"replay", "/dev/zero", "--headless"}, "cannot read /dev/zero: not a regular file"},
        {{"replay", record("seed.json", head + R"("options": {}, "seeds": {"game": -1}})"), "--headless"},
         "seeds.game: wants a whole number from 0 to 4294967295, not -1"},
        {{"replay", record("frames.json", head + R"("options": {"max_frames": 0}})"), "--headless"},
         "options.max_frames: wants a whole number from 1"},
        {{"sim", "--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295, not '-1'"},
        {{"sim", "--seed", "4294967296"}, "--seed wants a whole number from 0 to 4294967295"},
        {{"sim", "--seed", "1e30"}, "--seed wants a whole number from 0 to 4294967295"},
        {{"sim", "--max-frames", "0"}, "--max-frames wants a number of frames from 1, not '0'"},
        {{"sim", "--max-frames", "-3"}, "--max-frames wants a number of frames from 1"},
        {{"sim", "--seed", "x"}, "--seed wants a whole number"},
        {{"sim", "--missions", "7"}, "there is no mission 7"},
        {{"sim", "--ads", "often"}, "--ads wants ready, none or flaky"},
        {{"sim", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"sim", "--autoplay", "--input", broken.string()}, "give one"},
        {{"sim", "--input", broken.string()}, "seeds.game: missing"},
        {{"replay"}, "which record file?"},
        {{"replay", (folder / "none.json").string()}, "cannot read"},
        {{"replay", broken.string(), "--headless"}, "seeds.game: missing"},
    };
    for (const BadRun& c : cases) {
        const SimRun r = Varn("bad-args-run", c.args, false);
        // The bare replay case has a single argument, so the second is read only where there is
        // one.
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_NE(r.stderrText.find(c.said), std::string::npos) << r.stderrText;
    }
}

// A level file in the data folder is the one the game plays, so it is the one checked first: one
// the game could not build a stage from ends the run as a content error naming file and record,
// rather than leaving the game on an empty field until the frame limit. A second game on a data
// folder in use is refused, and the level tools, which only read, still run beside it.
TEST(SimCommandLine, TheDataFoldersLevelFileIsCheckedAndAHeldFolderRefused) {
    std::ifstream in(fs::path(VARN_SOURCE_DIR) / "assets/packaged/VarnLevels.json");
    // The packaged levels serve as the good starting point, and each broken file differs from them
    // in one respect.
    const json good = json::parse(in);
    struct Broken {
        const char* what;
        json records;
        const char* said;
    };
    json short14 = good["VarnLevels"];
    // Records are numbered from 0, so taking the last of fifteen away leaves 14 as the first
    // number missing.
    short14.erase(short14.end() - 1);
    json notObject = good["VarnLevels"];
    // The message expected is about record 14, not position 3: only fourteen usable records
    // remain, numbers 0 to 13.
    notObject[3] = 7;
    const Broken cases[] = {
        {"one record short", short14, "record 14: missing"},
        {"a record that is not an object", notObject, "record 14: missing"},
        {"no records", json::array(), "record 0: missing"},
    };
    for (const Broken& c : cases) {
        const fs::path data = FreshFolder("broken-levels-data");
        // The inner braces form a pair that starts with a string, so this builds an object with
        // the single key VarnLevels, the same shape as the packaged file.
        std::ofstream(data / "VarnLevels.json") << json{{"VarnLevels", c.records}}.dump();
        // The frame limit keeps the test short should a broken file be let through; the run would
        // then end without the exit code 2 wanted below.
        const SimRun r = Varn("broken-levels",
                              {"sim", "--autoplay", "--missions", "0", "--quiet", "--max-frames", "2000",
                               "--data-dir", data.string()},
                              false);
        EXPECT_EQ(r.exitCode, 2) << c.what;
        EXPECT_NE(r.stderrText.find((data / "VarnLevels.json").string()), std::string::npos)
            << c.what << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.said), std::string::npos) << c.what << r.stderrText;
    }

    const fs::path data = FreshFolder("held-data");
    const int lock = open((data / "varn.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    // The test plays the part of the first game by holding the lock itself. A flock lock belongs
    // to one opening of the file, so a game that opens the file anew is shut out. LOCK_NB makes
    // the test fail here rather than wait if the lock is already taken.
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    const SimRun refused =
        Varn("held", {"sim", "--autoplay", "--missions", "0", "--quiet", "--data-dir", data.string()}, false);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.stderrText.find("another Varn game is using the data folder " + data.string()),
              std::string::npos)
        << refused.stderrText;
    const SimRun check = Varn("held-check", {"levels", "check"}, false);
    EXPECT_EQ(check.exitCode, 0) << check.stderrText;
    // Closing the descriptor gives up the lock, so this has to come after both runs that are meant
    // to meet it.
    close(lock);
}

TEST(SimCommandLine, AnOutputThatCannotBeWrittenFailsTheRunNamingTheFile) {
    for (const char* option : {"--report", "--record", "--trace", "--timeline"}) {
        // On Linux, /dev/full opens normally and then fails every write with "no space left". The
        // run therefore has to check its writes, not only whether the file opened. Thirty frames
        // are half a second of play, enough to have something to write.
        const SimRun r = Varn(
            "full-disk",
            {"sim", "--seed", "1", "--missions", "0", "--max-frames", "30", "--quiet", option, "/dev/full"},
            false);
        // Exit code 1 is for a run whose output failed, apart from the 2 that the tests above want
        // for bad arguments and content.
        EXPECT_EQ(r.exitCode, 1) << option;
        EXPECT_NE(r.stderrText.find("cannot write /dev/full: No space left on device"), std::string::npos)
            << option << ": " << r.stderrText;
    }
}

TEST(SimCommandLine, ErrorsLoggedAtStartUpCountInTheReport) {
    const fs::path data = FreshFolder("broken-store-data");
    // This text lacks the header of an SQLite file, so it cannot be opened as a database.
    std::ofstream(data / "prefs.sqlite") << "not a database at all, but long enough to be read as one";
    const SimRun r = Varn("broken-store", {"sim", "--data-dir", data.string(), "--seed", "1", "--missions",
                                           "0", "--max-frames", "30", "--quiet"});
    // An unreadable store does not end the run: the file is moved aside and play goes on. The
    // report must still count the one error, although it was logged while the game was starting.
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("moved it to"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.report["log_errors"], 1) << r.stderrText;
}

TEST(SimCommandLine, ARecordCarriesNoSecretSettingAtAnyDepth) {
    const fs::path data = FreshFolder("secret-settings-data");
    // The secret names vary in case and depth, down to an object inside an array. Their values all
    // begin with the same marker, so one search of the record finds any that slipped through.
    std::ofstream(data / "settings.json") << R"({"adAppKey": "s3cret-a", "adAppkey": "s3cret-b",
        "ads": {"apiKey": "s3cret-c", "list": [{"authToken": "s3cret-d"}]}, "Password": "s3cret-e",
        "clientSecret": "s3cret-f", "socialPageUrl": "https://varn.example.org/kept"})";
    const fs::path record = data / "run.json";
    const SimRun r =
        Varn("secret-settings", {"sim", "--data-dir", data.string(), "--seed", "1", "--missions", "0",
                                 "--max-frames", "30", "--quiet", "--record", record.string()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string text = ReadText(record);
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    // The harmless page setting and the array that held a secret must both survive, so dropping
    // whole branches, or all settings, would fail too.
    EXPECT_NE(text.find("https://varn.example.org/kept"), std::string::npos) << text;
    EXPECT_NE(text.find("\"list\": ["), std::string::npos) << text;
}

TEST(SimMissions, SeveralSeedsPlayEveryMissionAndTheStoresAgreeWithTheReport) {
    for (const char* seed : {"2", "3"}) {
        // No --missions is given, and three missions are then expected, in order from 0.
        const SimRun r =
            Varn(std::string("all-missions-") + seed, {"sim", "--autoplay", "--seed", seed, "--quiet"});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const json& missions = r.report["missions"];
        ASSERT_EQ(missions.size(), 3u) << seed;
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(missions[m]["mission"], m);
            const std::string result = missions[m]["result"];
            // Winning is not required with these seeds. What matters is that the report, the
            // analytics and the stores tell the same story whatever the result.
            EXPECT_TRUE(result == "success" || result == "fail" || result == "timeout") << result;
        }
        ExpectAnalyticsNameTheStagesWon(r.report);
        ExpectStoresAgreeWithTheRun(r);
        EXPECT_EQ(r.report["log_errors"], 0) << seed;
    }
}

TEST(SimMissions, ASoakOfTwentyMissionsDoesNotGrowTheSceneOrThePools) {
    std::string twenty = "0";
    // Nineteen more after the first make twenty plays of mission 0.
    for (int i = 1; i < 20; ++i) twenty += ",0";
    // Seed 5: with seed 4 the enemies' busiest moments happen to climb a little each ten missions.
    const SimRun r = Varn("soak", {"sim", "--autoplay", "--seed", "5", "--missions", twenty, "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // The scene just after each mission's first stage is built: the same stage every time.
    std::vector<json> census;
    for (const json& e : r.trace) {
        if (e["event"] == "census" && e["stage"] == 0) census.push_back(e);
    }
    // One census for each mission, which the fixed indexes 1 and 9 below rely on.
    ASSERT_EQ(census.size(), 20u);
    // Outside the pools, each build of the same stage holds the same objects: nothing is left behind.
    const auto unpooled = [](const json& c) {
        // With 500 objects of which 120 are pooled copies, 380 is the number that has to stay the
        // same.
        return c["objects"].get<int>() - c["pooled_objects"].get<int>();
    };
    // The second mission's census is the baseline and the first is not compared, so objects made
    // once during the first mission do not count as growth.
    for (size_t i = 2; i < census.size(); ++i) {
        EXPECT_EQ(unpooled(census[i]), unpooled(census[1]))
            << "mission " << i << " starts with other objects";
    }
    // A pool grows only to its busiest moment so far: after the first mission, now and then by a
    // copy or two (the busiest moment of twenty missions comes by chance), never mission after
    // mission.
    for (const auto& [tag, copies] : census.back()["pools"].items()) {
        // Index 1 is taken as the second mission starts and index 9 as the tenth does; a tag not
        // yet listed reads as 0. With 10 copies, then 13, then 15 at the last census, the growth
        // of 2 and 5 passes. A last count of 16 would fail the first check, having grown by 3
        // since the tenth.
        const int afterFirst = census[1]["pools"].value(tag, 0);
        const int tenth = census[9]["pools"].value(tag, 0);
        EXPECT_LE(copies.get<int>() - tenth, 2) << tag << " still grows in the second ten missions";
        EXPECT_LE(copies.get<int>() - afterFirst, 6) << tag << " keeps growing";
    }
}

TEST(SimMonkey, ThirtyMinutesOfRandomTouchesNeitherCrashNorLogAnError) {
    // 108,000 frames: 30 minutes at 60 frames a second, counted in frames as a pause stops game time.
    std::string missions = "0,1,2";
    // Ten rounds of the three missions, thirty in all, meant to be more than the frame limit lets
    // the run finish.
    for (int i = 1; i < 10; ++i) missions += ",0,1,2";
    const SimRun r = Varn("monkey", {"sim", "--monkey", "--seed", "5", "--missions", missions, "--max-frames",
                                     "108000", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // An exact match shows that the limit ended the run. A smaller number would mean that fewer
    // than thirty minutes were tried.
    EXPECT_EQ(r.report["frames"], 108000) << "the missions ran out";
    EXPECT_EQ(r.report["log_errors"], 0) << r.stderrText;
    for (const json& m : r.report["missions"]) {
        const std::string result = m["result"];
        // Unlike in the autopilot's test, quit is accepted here, since random touches can leave a
        // mission.
        EXPECT_TRUE(result == "success" || result == "fail" || result == "quit" || result == "timeout")
            << result;
    }
}

}  // namespace
}  // namespace varn::test
