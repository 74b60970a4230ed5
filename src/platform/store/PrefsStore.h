// The preferences store: integers under string keys, kept in SQLite so that each write survives a crash.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace varn {

class PrefsStore {
public:
    static constexpr const char* FileName = "prefs.sqlite";

    // Opens prefs.sqlite in folder, creating it when missing. A corrupt or foreign file is moved
    // aside (with its -wal and -shm) and a fresh store made; when no file can be used at all the
    // store lives in memory for this run. Either way the error is logged and a store is returned.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& folder);
    // A store that keeps nothing after the process ends (headless tests).
    static std::unique_ptr<PrefsStore> OpenInMemory();

    // The game's store. Until the app installs one, an in-memory store.
    static PrefsStore& Main();
    static void SetMain(std::unique_ptr<PrefsStore> store);

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    // Each write is one committed transaction; false (and an error logged) when it failed.
    bool SetInt(std::string_view key, int value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every stored key and value, in key order (for reports and debugging).
    std::map<std::string, int> Entries() const;

    // The database file, or ":memory:" for a store kept in memory.
    const std::string& Path() const;
    bool InMemory() const;

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace varn
