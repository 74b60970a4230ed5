// The store shared with other processes and kept within bounds: changes that read and write in one
// step, the data folder's lock, a store that can be read but not written, and values that
// saturate rather than wrap round.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/store/PrefsStore.h"
#include "support/Files.h"

namespace varn {
namespace {

using test::LogCapture;
using test::TempFolder;

// One AddInt call on an empty or prepared store. The expected number must come back from the call
// and also from a later read.
struct AddCase {
    int stored;  // INT_MIN: absent
    int delta;
    int lowest;
    int expected;
};

TEST(PrefsSharingTest, AddingSaturatesAtTheIntRangeAndCountsValuesBelowTheFloorAsTheFloor) {
    // The row for the bottom end starts at INT_MIN + 1 because INT_MIN itself marks an absent key.
    // The floor is applied before and after the sum: -7 with floor 0 counts as 0, so adding 1
    // gives 1 and not -6, while 3 - 10 = -7 is raised to 0.
    const AddCase cases[] = {
        {INT_MIN, 1, INT_MIN, 51},            // absent: the start value 50, plus one
        {100, 5, INT_MIN, 105},               //
        {INT_MAX - 1, 10, INT_MIN, INT_MAX},  // saturates at the top
        {INT_MAX, INT_MAX, INT_MIN, INT_MAX},
        {INT_MIN + 1, -10, INT_MIN, INT_MIN},  // and at the bottom
        {-7, 1, 0, 1},                         // a negative stock counts as none
        {3, -10, 0, 0},                        // and never goes below the floor
    };
    for (const AddCase& c : cases) {
        std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
        // Only a key left unset brings the start value 50 into play. If a stored value were
        // ignored, the second row would give 55 instead of 105.
        if (c.stored != INT_MIN) store->SetInt("K", c.stored);
        EXPECT_EQ(store->AddInt("K", c.delta, 50, c.lowest), c.expected) << c.stored << " + " << c.delta;
        // Shows that the limited result was stored and not just returned.
        EXPECT_EQ(store->GetInt("K"), c.expected) << c.stored << " + " << c.delta;
    }
}

TEST(PrefsSharingTest, ASpendTakesOnlyWhatIsThere) {
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    EXPECT_TRUE(store->Spend("CoinString", 50, 50));  // absent: the start value
    // The default -1 tells a stored 0 from a missing key; without it both would read as 0.
    EXPECT_EQ(store->GetInt("CoinString", -1), 0);
    // The key now exists with 0, so the start value 50 no longer counts and there is nothing to
    // spend.
    EXPECT_FALSE(store->Spend("CoinString", 1, 50));
    EXPECT_EQ(store->GetInt("CoinString", -1), 0);
    store->SetInt("CoinString", 70);
    EXPECT_FALSE(store->Spend("CoinString", -5));  // a negative spend would be a gift
    // 70 - 20 = 50 also proves that the refused -5 changed nothing; had it gone through, 55 would
    // be left.
    EXPECT_TRUE(store->Spend("CoinString", 20));
    EXPECT_EQ(store->GetInt("CoinString"), 50);
    EXPECT_EQ(store->GetOrSetInt("New", 2), 2);
    // The key holds 2 since the call before, so the 9 is ignored.
    EXPECT_EQ(store->GetOrSetInt("New", 9), 2);
}

// Two processes add to one value at once, as two games on one data folder would.
TEST(PrefsSharingTest, TwoWritersAddingAtOnceLoseNothing) {
    TempFolder folder;
    // This store is a temporary and is closed before the forks. A SQLite connection must not be
    // carried into a child process, so each child opens its own.
    PrefsStore::Open(folder.path)->SetInt("CoinString", 50);
    constexpr int kAdds = 400;
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
            for (int i = 0; i < kAdds; ++i) {
                // If reading and writing were separate steps, both children could read 50 and both
                // write 51, and one add would vanish.
                if (!store->AddInt("CoinString", 1, 50)) _exit(3);
            }
            // Leaving by _exit keeps the child from returning into the test, where the destructor
            // of TempFolder would delete the folder the others still use.
            _exit(0);
        }
    }
    // Waiting begins only after both children are started, so that their loops can overlap.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(PrefsStore::Open(folder.path)->GetInt("CoinString"), 50 + 2 * kAdds);
}

TEST(PrefsSharingTest, OneGameHoldsTheFolderAndReadersMayOpenItBeside) {
    TempFolder folder;
    std::string refusal;
    std::unique_ptr<PrefsStore> first = PrefsStore::OpenExclusive(folder.path, refusal);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->SetInt("CoinString", 75));

    // The lock also holds between two stores in the same process, not only between processes.
    EXPECT_FALSE(PrefsStore::OpenExclusive(folder.path, refusal));
    EXPECT_NE(refusal.find("another Varn game is using the data folder " + folder.path.string()),
              std::string::npos)
        << refusal;

    std::unique_ptr<PrefsStore> reader = PrefsStore::OpenReadOnly(folder.path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetInt("CoinString"), 75);
    EXPECT_FALSE(reader->Saving());
    {
        LogCapture log;
        EXPECT_FALSE(reader->SetInt("CoinString", 1));
        EXPECT_FALSE(reader->AddInt("CoinString", 1));
    }
    EXPECT_EQ(first->GetInt("CoinString"), 75);
    EXPECT_TRUE(first->Saving());

    first.reset();  // the lock goes with the store
    EXPECT_TRUE(PrefsStore::OpenExclusive(folder.path, refusal));
}

// The game keeps what it read in memory; a reader beside it still reads the file each time.
TEST(PrefsSharingTest, AReaderBesideTheGameSeesEachChangeAsItIsCommitted) {
    TempFolder folder;
    std::string refusal;
    std::unique_ptr<PrefsStore> game = PrefsStore::OpenExclusive(folder.path, refusal);
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->SetInt("CoinString", 75));
    std::unique_ptr<PrefsStore> reader = PrefsStore::OpenReadOnly(folder.path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetInt("CoinString"), 75);
    // Asked while the key is still missing, so that the later reads show the reader did not hold
    // on to its absence.
    EXPECT_FALSE(reader->HasKey("POWERCARD90"));

    EXPECT_EQ(game->GetOrSetInt("POWERCARD90", 2), 2);
    EXPECT_TRUE(game->SetInt("CoinString", 80));
    EXPECT_EQ(reader->GetInt("CoinString"), 80);
    EXPECT_EQ(reader->GetInt("POWERCARD90"), 2);
    EXPECT_EQ(game->AddInt("CoinString", 5), 85);
    EXPECT_TRUE(game->Spend("POWERCARD90", 1));
    EXPECT_EQ(reader->GetInt("CoinString"), 85);
    EXPECT_EQ(reader->GetInt("POWERCARD90"), 1);
    EXPECT_TRUE(game->DeleteKey("CoinString"));
    EXPECT_FALSE(reader->HasKey("CoinString"));
    EXPECT_FALSE(game->HasKey("CoinString"));
    EXPECT_TRUE(game->DeleteAll());
    EXPECT_TRUE(reader->Entries().empty());
    // The game's own memory must be emptied along with the file: a leftover copy would answer 1,
    // the stock after the spend.
    EXPECT_EQ(game->GetInt("POWERCARD90", -1), -1);
}

// What can and cannot be written in the child's view of the folder.
struct ReadOnlyCase {
    const char* what;
    // SQLite creates its log files beside the database, so a folder without write permission is a
    // case of its own even when the file may be written.
    mode_t folderMode;
    mode_t fileMode;
};

// Root writes through any mode bits: the child that opens the store runs as nobody then.
bool BecomeUnprivileged() {
    if (geteuid() != 0) return true;
    // The group is changed first, because once setuid has given up root, setgid to another group
    // is refused.
    return setgid(65534) == 0 && setuid(65534) == 0;
}

// Makes the child's user the owner, so that the owner bits of each case apply to it. If root kept
// the folder, mode 0755 would deny the child writing there, and the case with only the file
// read-only would test both at once. Without root the files already belong to the user who runs
// the test.
void GiveAway(const std::filesystem::path& folder) {
    if (geteuid() != 0) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (chown(entry.path().c_str(), 65534, 65534) != 0) ADD_FAILURE() << entry.path();
    }
    if (chown(folder.c_str(), 65534, 65534) != 0) ADD_FAILURE() << folder;
}

// Exit codes say which expectation failed.
[[noreturn]] void ReadOnlyChild(const std::filesystem::path& folder) {
    if (!BecomeUnprivileged()) _exit(10);
    LogCapture log;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder);
    // Falling back to an empty store in memory would hide the saved progress, so the file must
    // stay in use.
    if (store->InMemory()) _exit(11);
    if (store->GetInt("CoinString") != 123 || store->GetInt("UnlockedLevels") != 2) _exit(12);
    if (store->Saving()) _exit(13);
    if (!log.Mentions("saved progress is read, but nothing can be saved")) _exit(14);
    // A change that slipped through would leave 999, 128 or 73 in place of 123.
    if (store->SetInt("CoinString", 999) || store->AddInt("CoinString", 5) || store->Spend("CoinString", 50))
        _exit(15);
    if (store->GetInt("CoinString") != 123) _exit(16);
    _exit(0);
}

TEST(PrefsSharingTest, AStoreThatCannotBeWrittenIsReadAndRefusesEveryChange) {
    const ReadOnlyCase cases[] = {
        {"read-only file", 0755, 0444},
        {"read-only folder", 0555, 0644},
        {"both read-only", 0555, 0444},
    };
    for (const ReadOnlyCase& c : cases) {
        TempFolder folder;
        {
            // Closed at the end of this block, before owner and modes change. SQLite normally
            // folds its log into the database when the last connection closes, so the child finds
            // the values in the main file.
            std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
            store->SetInt("CoinString", 123);
            store->SetInt("UnlockedLevels", 2);
        }
        const std::filesystem::path file = folder.path / PrefsStore::FileName;
        GiveAway(folder.path);
        ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.path.c_str(), c.folderMode), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // Giving up root cannot be undone within a process, so it happens in a child and the
        // parent keeps the right to restore the modes.
        if (child == 0) ReadOnlyChild(folder.path);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Restored before the assertions, so that TempFolder can clean up even if one of them ends
        // the test. Deleting a file needs write permission on its folder, not on the file.
        chmod(folder.path.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
        EXPECT_EQ(PrefsStore::Open(folder.path)->GetInt("CoinString"), 123) << c.what;
        // Missing write permission must not be taken for damage, which would move the player's
        // file aside.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << c.what;
        }
    }
}

TEST(PrefsSharingTest, AStoreKeptInMemoryForAnUnusableFolderSaysItIsNotSaving) {
    TempFolder folder;
    // A plain file stands where the folder should be, so no database can be created under it.
    const std::filesystem::path notAFolder = folder.path / "file";
    test::WriteFile(notAFolder, "x");
    LogCapture log;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(notAFolder);
    EXPECT_TRUE(store->InMemory());
    EXPECT_FALSE(store->Saving());
    // Saving is not the opposite of InMemory: a store asked for in memory reports true, one that
    // fell back to memory reports false.
    EXPECT_TRUE(PrefsStore::OpenInMemory()->Saving());
}

TEST(PrefsSharingTest, AScratchCopyStartsWithTheValuesAndLeavesTheOriginalAlone) {
    TempFolder folder;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
    store->SetInt("CoinString", 80);
    std::unique_ptr<PrefsStore> scratch = store->ScratchCopy();
    EXPECT_TRUE(scratch->InMemory());
    EXPECT_TRUE(scratch->Saving());
    EXPECT_EQ(scratch->Entries(), store->Entries());
    scratch->SetInt("UnlockedLevels", 2);
    scratch->AddInt("CoinString", 5);
    // The copy went on to 85 and gained a second key; the original must still hold its single
    // entry.
    EXPECT_EQ(store->Entries(), (std::map<std::string, int>{{"CoinString", 80}}));
}

}  // namespace
}  // namespace varn
