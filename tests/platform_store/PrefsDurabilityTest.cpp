// A player's progress survives the game being killed at any moment, and a full disk: a child
// process writes coins, card stocks and unlocked missions in a tight loop and is killed with
// SIGKILL at random moments; after each kill the store opens clean, every value is one that was
// set, and none that a returned set had written is lost.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/Random.h"
#include "platform/store/PrefsStore.h"
#include "support/Files.h"

namespace varn {
namespace {

using test::LogCapture;
using test::TempFolder;

// The game's keys for coins, unlocked missions and the three power cards' stocks.
constexpr std::array<const char*, 5> kKeys = {"CoinString", "UnlockedLevels", "POWERCARD90", "POWERCARD91",
                                              "POWERCARD92"};

// What the child tells the parent after each set returned true.
struct Ack {
    int32_t key;
    int32_t value;
};

// The child: each key counts up from what the store holds, one committed set at a time, each
// acknowledged on the pipe once SetInt has returned. Runs until killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, int ackPipe) {
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder);
    if (store->InMemory()) _exit(2);
    std::array<int32_t, kKeys.size()> value{};
    for (size_t k = 0; k < kKeys.size(); ++k) value[k] = store->GetInt(kKeys[k]);
    for (uint32_t n = 0;; ++n) {
        const size_t k = n % kKeys.size();
        ++value[k];
        if (!store->SetInt(kKeys[k], value[k])) _exit(3);
        const Ack ack{static_cast<int32_t>(k), value[k]};
        if (write(ackPipe, &ack, sizeof ack) != sizeof ack) _exit(4);
    }
}

// Reads the acknowledgements that arrive until the deadline (or, with none, until the pipe closes).
class AckReader {
public:
    explicit AckReader(int fd) : fd(fd) {}

    // False when the pipe closed.
    bool ReadOne(std::array<int32_t, kKeys.size()>& acked) {
        Ack ack{};
        const ssize_t got = read(fd, &ack, sizeof ack);
        if (got != sizeof ack) return false;
        if (ack.key >= 0 && static_cast<size_t>(ack.key) < acked.size()) acked[ack.key] = ack.value;
        ++count;
        return true;
    }
    void ReadFor(std::chrono::microseconds span, std::array<int32_t, kKeys.size()>& acked) {
        const auto deadline = std::chrono::steady_clock::now() + span;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() < 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
            if (!ReadOne(acked)) return;
        }
    }
    int count = 0;

private:
    int fd;
};

bool AnyMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

TEST(PrefsDurabilityTest, KilledAtRandomMomentsAHundredTimesNothingIsLostOrDamaged) {
    TempFolder folder;
    Random random(20240613);
    std::array<int32_t, kKeys.size()> stored{};  // what the store held when the last round began
    int acknowledged = 0, landedUnacknowledged = 0;
    for (int round = 0; round < 100; ++round) {
        int ackPipe[2];
        ASSERT_EQ(pipe(ackPipe), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ackPipe[0]);
            WriteUntilKilled(folder.path, ackPipe[1]);
        }
        close(ackPipe[1]);
        std::array<int32_t, kKeys.size()> acked = stored;
        AckReader reader(ackPipe[0]);
        // Most rounds are killed in the middle of the writes; every fourth one maybe while opening.
        if (round % 4 != 0) {
            ASSERT_TRUE(reader.ReadOne(acked)) << "round " << round << ": the child wrote nothing";
        }
        reader.ReadFor(std::chrono::microseconds(random.Range(0, 15000)), acked);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the child ended by itself, status " << status;
        while (reader.ReadOne(acked)) {
        }
        close(ackPipe[0]);
        acknowledged += reader.count;

        LogCapture log;
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
        ASSERT_FALSE(store->InMemory()) << "round " << round;
        ASSERT_TRUE(log.lines.empty()) << "round " << round << ": " << log.lines.front().text;
        for (size_t k = 0; k < kKeys.size(); ++k) {
            const int32_t value = store->GetInt(kKeys[k]);
            // The acknowledged value, or the next one: set, committed, killed before it was told.
            EXPECT_TRUE(value == acked[k] || value == acked[k] + 1)
                << "round " << round << ": " << kKeys[k] << " is " << value << ", acknowledged " << acked[k];
            landedUnacknowledged += value == acked[k] + 1 ? 1 : 0;
            stored[k] = value;
        }
        EXPECT_LE(store->Entries().size(), kKeys.size()) << "round " << round;
    }
    EXPECT_FALSE(AnyMovedAside(folder.path));
    EXPECT_GT(acknowledged, 100);
    std::printf("durability: 100 kills, %d acknowledged sets, none lost; %d sets landed unacknowledged\n",
                acknowledged, landedUnacknowledged);
}

// The child: opens the store (the game's own, holding the folder, or one beside others), reads
// every value, then finds the disk full (no file may grow beyond a few bytes) and tries to change
// them. Exits 0 when every change failed and the old values still read back.
[[noreturn]] void WriteOnAFullDisk(const std::filesystem::path& folder, bool exclusive,
                                   const std::filesystem::path& logFile) {
    // The signal a write past the limit raises is left as it is: the store must survive it.
    std::string refusal;
    std::unique_ptr<PrefsStore> store =
        exclusive ? PrefsStore::OpenExclusive(folder, refusal) : PrefsStore::Open(folder);
    if (!store) _exit(2);
    for (const char* key : kKeys) store->GetInt(key);  // the game's store now answers from memory
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = 16;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    std::string lines;
    Log::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) lines += std::string(line) + "\n";
    });
    bool refused = true, kept = true;
    for (const char* key : kKeys) refused = !store->SetInt(key, 9999) && refused;
    refused =
        !store->AddInt(kKeys[0], 5) && !store->Spend(kKeys[1], 1) && !store->DeleteKey(kKeys[2]) && refused;
    for (size_t k = 0; k < kKeys.size(); ++k)
        kept = store->HasKey(kKeys[k]) && store->GetInt(kKeys[k]) == static_cast<int>(10 + k) && kept;
    Log::SetListener({});
    limit.rlim_cur = unlimited;
    setrlimit(RLIMIT_FSIZE, &limit);
    test::WriteFile(logFile, lines);
    _exit(refused && kept ? 0 : 1);
}

TEST(PrefsDurabilityTest, AFullDiskGivesAClearErrorAndKeepsTheOldValues) {
    const struct {
        const char* what;
        bool exclusive;
    } cases[] = {{"a store beside others", false}, {"the game's own store", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        {
            std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
            for (size_t k = 0; k < kKeys.size(); ++k)
                ASSERT_TRUE(store->SetInt(kKeys[k], static_cast<int>(10 + k)));
        }
        const std::filesystem::path logFile = folder.path / "child-errors.txt";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteOnAFullDisk(folder.path, c.exclusive, logFile);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a change succeeded on a full disk, or an old value was lost";
        const std::string errors = test::ReadFile(logFile);
        EXPECT_NE(errors.find("prefs.sqlite: writing key \"CoinString\" failed"), std::string::npos)
            << errors;
        EXPECT_NE(errors.find("is the disk full?"), std::string::npos) << errors;
        EXPECT_NE(errors.find("the stored value is unchanged"), std::string::npos) << errors;

        LogCapture log;
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
        EXPECT_FALSE(store->InMemory());
        EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
        for (size_t k = 0; k < kKeys.size(); ++k)
            EXPECT_EQ(store->GetInt(kKeys[k]), static_cast<int>(10 + k)) << kKeys[k];
        EXPECT_FALSE(AnyMovedAside(folder.path));
    }
}

}  // namespace
}  // namespace varn
