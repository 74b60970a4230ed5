/*
 * Checks that values can be set, read, listed and deleted alike on a file, under the folder's lock
 * and in memory, and that they outlast a reopen, a kill and unusual keys. The tests of lasting
 * values write through one store, let it go, and read through a second Open, so the answer has to
 * come from the file and not from the first object. The damage cases spoil the closed file before
 * Open and then look at what was moved, logged and made anew. A LogCapture has to exist before the
 * Open whose messages it should hold.
 */
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "support/Files.h"

namespace varn {
namespace {

using test::LogCapture;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// SQLite keeps its log beside this file under the same name with "-wal" added, and the tests build
// the log's path that way.
std::filesystem::path StoreFile(const TempFolder& folder) {
    return folder.path / PrefsStore::FileName;
}

// Files in folder whose names start with prefix.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // With start position 0, rfind can match only at the beginning of the name, which makes it
        // a prefix test.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    // A directory is listed in no fixed order. Sorting puts a moved database before its log, whose
    // name is the same with an ending added, and the damage test relies on that for moved[0] and
    // moved[1].
    std::sort(found.begin(), found.end());
    return found;
}

TEST(PrefsStoreTest, GetSetHasDeleteOnFileAndInMemory) {
    TempFolder folder;
    std::string refusal;
    // The first two openers share one folder, so each round must leave the store empty and closed
    // for the next. The DeleteAll at the end of the loop body and the store's destructor see to
    // that.
    const std::function<std::unique_ptr<PrefsStore>()> opens[] = {
        [&] { return PrefsStore::Open(folder.path); },
        [&] { return PrefsStore::OpenExclusive(folder.path, refusal); },
        [] { return PrefsStore::OpenInMemory(); },
    };
    for (const auto& open : opens) {
        std::unique_ptr<PrefsStore> store = open();
        ASSERT_TRUE(store) << refusal;
        EXPECT_FALSE(store->HasKey("CoinString"));
        EXPECT_EQ(store->GetInt("CoinString", 50), 50);
        // Getting 0 here shows that the read before it did not store its default of 50.
        EXPECT_EQ(store->GetInt("CoinString"), 0);

        EXPECT_TRUE(store->SetInt("CoinString", 120));
        EXPECT_TRUE(store->SetInt("CoinString", -7));
        EXPECT_TRUE(store->SetInt("UnlockedLevels", 2));
        EXPECT_TRUE(store->SetInt("POWERCARD90", INT32_MAX));
        EXPECT_TRUE(store->HasKey("CoinString"));
        EXPECT_EQ(store->GetInt("CoinString", 50), -7);
        EXPECT_EQ(store->GetInt("POWERCARD90"), INT32_MAX);

        EXPECT_TRUE(store->DeleteKey("CoinString"));
        // Deleting a key that was never stored counts as success.
        EXPECT_TRUE(store->DeleteKey("NeverStored"));
        EXPECT_FALSE(store->HasKey("CoinString"));
        EXPECT_EQ(store->GetInt("CoinString", 50), 50);
        EXPECT_EQ(store->Entries(),
                  (std::map<std::string, int>{{"POWERCARD90", INT32_MAX}, {"UnlockedLevels", 2}}));

        EXPECT_TRUE(store->DeleteAll());
        EXPECT_TRUE(store->Entries().empty());
    }
}

TEST(PrefsStoreTest, ValuesAreKeptAcrossReopenInWalMode) {
    TempFolder folder;
    {
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
        EXPECT_FALSE(store->InMemory());
        EXPECT_EQ(store->Path(), StoreFile(folder).string());
        store->SetInt("UnlockedLevels", 1);
        // Looked for while the store is open, since SQLite normally removes the log when the last
        // connection closes.
        EXPECT_TRUE(std::filesystem::exists(StoreFile(folder).string() + "-wal"));
    }
    EXPECT_EQ(PrefsStore::Open(folder.path)->GetInt("UnlockedLevels"), 1);
}

TEST(PrefsStoreTest, KeysAreStoredVerbatim) {
    // The key with a zero byte is given its length, 10, because a string made from the bare
    // literal would end after "nul". The empty string is a key like the others.
    const std::string keys[] = {
        "it's",     "\"quoted\"", "'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs; --", "%_*?",
        "key = ?1", "",           "spaced key\nwith a line", std::string("nul\0inside", 10),    "Münze",
    };
    TempFolder folder;
    {
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
        store->SetInt("CoinString", 99);
        // Each key gets its own index as value, so two keys mixed up or merged would show when
        // read back.
        for (size_t i = 0; i < std::size(keys); ++i) EXPECT_TRUE(store->SetInt(keys[i], static_cast<int>(i)));
    }
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(store->HasKey(keys[i])) << i;
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i)) << i;
    }
    EXPECT_EQ(store->GetInt("CoinString"), 99);
    EXPECT_EQ(store->Entries().size(), std::size(keys) + 1);
    // A key cut off at its zero byte would be found under this name.
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_TRUE(store->DeleteKey("'; DROP TABLE prefs; --"));
    // The ten keys and CoinString made 11 entries; the delete removes exactly one, and the quoted
    // SQL did no harm to the table.
    EXPECT_EQ(store->Entries().size(), std::size(keys));
}

TEST(PrefsStoreTest, SetSurvivesKillRightAfterItReturns) {
    TempFolder folder;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
        const char done = store->SetInt("CoinString", 1234) && store->SetInt("POWERCARD91", 4) ? 'y' : 'n';
        // Sent only after both sets have returned, so the parent cannot kill the child before
        // then.
        if (write(report[1], &done, 1) != 1) _exit(1);
        while (true) pause();  // killed here, with the store still open
    }
    // With the parent's own copy of the write end closed, the read below ends if the child dies
    // early, where it would otherwise wait forever.
    close(report[1]);
    char done = 0;
    ASSERT_EQ(read(report[0], &done, 1), 1);
    // SIGKILL lets no destructor run, so the values read later owe nothing to an orderly close.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(report[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(done, 'y');

    std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetInt("CoinString"), 1234);
    EXPECT_EQ(store->GetInt("POWERCARD91"), 4);
}

// Leaves a store of many pages (so damage inside it hits real data) closed in folder.
void FillStore(const TempFolder& folder) {
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
    // Each key has at least 52 characters (11 + 1 + 40), so 1500 of them take 78,000 bytes or
    // more, about 19 pages of 4096 bytes.
    for (int i = 0; i < 1500; ++i) store->SetInt("filler-key-" + std::to_string(i) + std::string(40, 'x'), i);
    store->SetInt("CoinString", 77);
}

void Overwrite(const std::filesystem::path& file, std::streamoff at, const std::string& bytes) {
    // Opening for both reading and writing keeps the contents; an output stream alone would empty
    // the file first.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(at);
    out << bytes;
}

TEST(PrefsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreMade) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> damage;
    };
    const Case cases[] = {
        {"garbage with a stale log",
         [](const TempFolder& f) {
             WriteFile(StoreFile(f), std::string(5000, '#') + "not a database");
             WriteFile(StoreFile(f).string() + "-wal", "stale log of the garbage");
         }},
        {"header cut short",
         [](const TempFolder& f) {
             FillStore(f);
             // A SQLite header is 100 bytes long, so 60 bytes leave only a part of it.
             std::filesystem::resize_file(StoreFile(f), 60);
         }},
        {"truncated to half",
         [](const TempFolder& f) {
             FillStore(f);
             std::filesystem::resize_file(StoreFile(f), std::filesystem::file_size(StoreFile(f)) / 2);
         }},
        {"a damaged page",
         [](const TempFolder& f) {
             FillStore(f);
             // Starts 100 bytes into the fifth page, counting 4096 bytes a page, and leaves the
             // header on the first page whole.
             Overwrite(StoreFile(f), 4096 * 4 + 100, std::string(400, '\xde'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        c.damage(folder);
        // Contents and log are noted before Open, which moves the damaged files away and puts a
        // new database under the old name.
        const std::string damaged = ReadFile(StoreFile(folder));
        const bool hadLog = std::filesystem::exists(StoreFile(folder).string() + "-wal");

        LogCapture log;
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder.path);
        EXPECT_FALSE(store->InMemory());
        const auto moved = FilesStartingWith(folder.path, "prefs.sqlite.corrupt-");
        ASSERT_EQ(moved.size(), hadLog ? 2u : 1u);
        EXPECT_EQ(ReadFile(moved[0]), damaged);
        if (hadLog) {
            // The log must follow its database under the matching new name, or SQLite would no
            // longer pair the two.
            EXPECT_EQ(moved[1].string(), moved[0].string() + "-wal");
        }
        EXPECT_TRUE(
            log.HasAll(LogLevel::Error, {StoreFile(folder).string(), "corrupt", "moved", moved[0].string()}));

        EXPECT_FALSE(store->HasKey("CoinString"));
        EXPECT_TRUE(store->SetInt("CoinString", 5));
        // Closes the new store, so that the 5 is read back from the file.
        store.reset();
        EXPECT_EQ(PrefsStore::Open(folder.path)->GetInt("CoinString"), 5);
    }
}

TEST(PrefsStoreTest, UnusableFolderGivesAStoreInMemoryAndTouchesNothing) {
    TempFolder folder;
    const std::filesystem::path notAFolder = folder.path / "plain-file";
    WriteFile(notAFolder, "player data");
    LogCapture log;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(notAFolder);
    EXPECT_TRUE(store->InMemory());
    EXPECT_TRUE(log.HasAll(LogLevel::Error, {(notAFolder / "prefs.sqlite").string(), "in memory"}));
    EXPECT_TRUE(store->SetInt("CoinString", 3));
    EXPECT_EQ(store->GetInt("CoinString"), 3);
    // The file in the folder's place must keep its contents, since it may hold something of the
    // player's.
    EXPECT_EQ(ReadFile(notAFolder), "player data");
}

}  // namespace
}  // namespace varn
