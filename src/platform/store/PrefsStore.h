// The preferences store: integers under string keys, kept in SQLite so that each write survives a crash.
#pragma once

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varn {

class PrefsStore {
public:
    static constexpr const char* FileName = "prefs.sqlite";
    // Held (flock) by the one game that writes a data folder's store.
    static constexpr const char* LockFileName = "varn.lock";

    // Opens prefs.sqlite in folder, creating it when missing. A corrupt or foreign file is moved
    // aside (with its -wal and -shm) and a fresh store made; a file that can be read but not
    // written (read-only file or folder) is opened for reading, so saved progress still shows;
    // when no file can be used at all the store lives in memory for this run. Either way the
    // error is logged and a store is returned. A write beyond the process's file size limit
    // fails like a full disk rather than ending the process.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& folder);
    // Open for the one game that may write the folder: also takes the folder's lock, held while
    // the store lives. Null, with refusal set to a message for the player, when another process
    // holds it.
    static std::unique_ptr<PrefsStore> OpenExclusive(const std::filesystem::path& folder,
                                                     std::string& refusal);
    // Opens the folder's store for reading only, beside a game that may be writing it. Every
    // write fails. Null (error logged) when there is no store to read.
    static std::unique_ptr<PrefsStore> OpenReadOnly(const std::filesystem::path& folder);
    // A store that keeps nothing after the process ends (headless tests).
    static std::unique_ptr<PrefsStore> OpenInMemory();
    // An in-memory store that starts with this one's values: a scratch copy to play in (the demo)
    // that leaves this one untouched.
    std::unique_ptr<PrefsStore> ScratchCopy() const;

    // The game's store. Until the app installs one, an in-memory store.

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The game's own store (holding the folder's lock) and a store in memory answer reads from
    // what they last read or committed; a store beside another process asks the file each time.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    // Each write is one committed transaction; false (and an error logged) when it failed.
    bool SetInt(std::string_view key, int value);
    // Stores value under key unless the key holds one already; then returns what it holds (value
    // when the write failed). One statement, so two processes cannot both decide to write.
    int GetOrSetInt(std::string_view key, int value);
    // Reads the value under key (absentValue when absent) and stores change(value), in one
    // immediate transaction, so no other writer comes between the read and the write. A change
    // that returns nothing stores nothing. Returns the stored value after the change; nothing
    // when the change declined or the write failed (the stored value is then as it was).
    std::optional<int> Update(std::string_view key, int absentValue,
                              const std::function<std::optional<int>(int)>& change);
    // Adds delta to the value under key (absentValue when absent), counting a stored value below
    // lowest as lowest and saturating at lowest and INT_MAX instead of overflowing.
    std::optional<int> AddInt(std::string_view key, int delta, int absentValue = 0, int lowest = INT_MIN);
    // Takes amount (>= 0) from the value under key only when it holds at least that much; false
    // when it does not or the write failed, and then nothing is taken.
    bool Spend(std::string_view key, int amount, int absentValue = 0);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every stored key and value, in key order (for reports and debugging).
    std::map<std::string, int> Entries() const;

    // The database file, or ":memory:" for a store kept in memory.
    const std::string& Path() const;
    bool InMemory() const;
    // False once the store knows that what is written will not be kept: opened read-only, fallen
    // back to memory for a folder it could not use, or a write failed.
    bool Saving() const;

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace varn
