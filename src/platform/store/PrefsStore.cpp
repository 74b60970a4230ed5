#include "platform/store/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/PersistentStorage.h"

namespace varn {

namespace {

constexpr const char* MemoryPath = ":memory:";

// Why a database could not be used, and whether the file itself is to blame (then it is moved aside).
struct OpenFailure {
    std::string reason;
    bool fileDamaged = false;
};

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Keys come from outside: quote and escape them so a log line stays one readable line.
std::string Quoted(std::string_view key) {
    return nlohmann::json(std::string(key)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames path (and its -wal and -shm, which belong to it) to a free "<path>.corrupt-<stamp>" name.
std::optional<std::string> MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::string target = base;
    for (int n = 1; std::filesystem::exists(target) || std::filesystem::exists(target + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        Log::Error("Preferences store " + path + " could not be moved aside: " + error.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!std::filesystem::exists(path + suffix)) continue;
        std::filesystem::rename(path + suffix, target + suffix, error);
        if (error) {
            // A stale log left beside a fresh database would be replayed into it: remove it instead.
            std::filesystem::remove(path + suffix, error);
        }
    }
    return target;
}

// A damage report when path holds something other than an SQLite database (a missing or empty
// file is a new store).
std::optional<OpenFailure> ForeignFile(const std::string& path) {
    static constexpr char Magic[] = "SQLite format 3";  // with its NUL: the file's first 16 bytes
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A FIFO would block the open for ever; a device is no database either.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return OpenFailure{"not a regular file", true};
    }
    std::ifstream in(path, std::ios::binary);
    char header[sizeof Magic] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0 || std::equal(header, header + sizeof header, Magic)) return std::nullopt;
    return OpenFailure{"not an SQLite database", true};
}

// path as an SQLite file URI for reading (characters with a meaning in a URI are escaped).
std::string FileUri(const std::string& path, const char* query) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += Hex[c >> 4];
            uri += Hex[c & 15];
        }
    }
    return uri + query;
}

// Past the file size limit (ulimit -f) the kernel ends a writer with SIGXFSZ. Ignored, the write
// fails with EFBIG instead, and SQLite rolls it back as it does on a full disk.
void SurviveFileSizeLimit() {
#ifdef SIGXFSZ
    static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignored;
#endif
}

// Resets a shared prepared statement when a call is done with it.
struct StatementUse {
    sqlite3_stmt* statement;
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

struct PrefsStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* insertIfAbsent = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    bool readOnly = false;
    bool saving = true;
    int lockFd = -1;  // the data folder's lock, when this store holds it
    // What keys hold, as read or committed (none: absent). Kept only while no other process can
    // change the file under us (this store holds the folder's lock, or lives in memory): the game
    // reads some keys every frame.
    bool remembers = false;
    std::map<std::string, std::optional<sqlite3_int64>, std::less<>> known;

    explicit Impl(std::string dbPath) : path(std::move(dbPath)) {}

    ~Impl() {
        Disconnect();
        if (lockFd >= 0) close(lockFd);
    }

    void Disconnect() {
        for (sqlite3_stmt** s : {&select, &upsert, &insertIfAbsent, &remove, &removeAll, &selectAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }

    bool InMemory() const { return path == MemoryPath; }

    OpenFailure Failure(int code) const {
        std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        const bool damaged = IsDamageCode(code) && !InMemory() && !readOnly && std::filesystem::exists(path);
        return {reason, damaged};
    }

    std::optional<OpenFailure> Exec(const char* sql) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(rc);
        return std::nullopt;
    }

    // Runs a pragma that answers with one text row and checks the answer.
    std::optional<OpenFailure> ExpectPragma(const char* sql, const char* expected, bool damagedOnMismatch) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) return Failure(rc);
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) {
            OpenFailure failure = Failure(rc);
            sqlite3_finalize(statement);
            return failure;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string answer = text ? text : "";
        sqlite3_finalize(statement);
        if (answer == expected) return std::nullopt;
        // quick_check lists every fault over many lines; the first few words are enough to log.
        std::replace(answer.begin(), answer.end(), '\n', ' ');
        if (answer.size() > 160) answer = answer.substr(0, 160) + "...";
        return OpenFailure{std::string(sql) + " answered " + answer, damagedOnMismatch};
    }

    std::optional<OpenFailure> Prepare(const char* sql, sqlite3_stmt** statement) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
        if (rc == SQLITE_OK) return std::nullopt;
        // Our own statements fail to prepare only on a table of another layout: not our file.
        OpenFailure failure = Failure(rc);
        failure.fileDamaged = !InMemory() && !readOnly;
        return failure;
    }

    std::optional<OpenFailure> Connect() {
        const int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Failure(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // SQLite opens a file it may not write for reading without a word: that is for the
        // read-only open to handle, which says so.
        if (sqlite3_db_readonly(db, "main") == 1) return OpenFailure{"the file is read-only", false};
        // A foreign file is first noticed here, when SQLite reads its header. A file that cannot
        // switch to WAL (read-only) is left alone: it may hold the player's progress.
        if (auto f = ExpectPragma("PRAGMA journal_mode=WAL", InMemory() ? "memory" : "wal", false)) return f;
        if (auto f = Exec("PRAGMA synchronous=NORMAL")) return f;
        if (auto f = ExpectPragma("PRAGMA quick_check", "ok", true)) return f;
        if (auto f = Exec("CREATE TABLE IF NOT EXISTS prefs ("
                          "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT")) {
            return f;
        }
        return PrepareAll();
    }

    // Opens an existing file for reading only; nothing about it is changed or judged damaged.
    // A WAL file in a folder that cannot be written has no shared-memory file to read it with:
    // then it is read as a file nobody changes, which in such a folder nobody can.
    std::optional<OpenFailure> ConnectReadOnly() {
        readOnly = true;
        std::optional<OpenFailure> failure = ConnectReadOnly("?mode=ro");
        if (!failure) return std::nullopt;
        Disconnect();
        return ConnectReadOnly("?immutable=1");
    }

    std::optional<OpenFailure> ConnectReadOnly(const char* query) {
        const int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) return Failure(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        if (auto f = ExpectPragma("PRAGMA quick_check", "ok", false)) return f;
        return PrepareAll();
    }

    std::optional<OpenFailure> PrepareAll() {
        if (auto f = Prepare("SELECT value FROM prefs WHERE key = ?1", &select)) return f;
        if (auto f = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                             &upsert)) {
            return f;
        }
        if (auto f = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO NOTHING",
                             &insertIfAbsent)) {
            return f;
        }
        if (auto f = Prepare("DELETE FROM prefs WHERE key = ?1", &remove)) return f;
        if (auto f = Prepare("DELETE FROM prefs", &removeAll)) return f;
        return Prepare("SELECT key, value FROM prefs ORDER BY key", &selectAll);
    }

    // False (error logged) when SQLite refuses the key, e.g. one beyond its length limit.
    bool BindKey(sqlite3_stmt* statement, std::string_view key) const {
        // An empty view may carry no pointer, which SQLite would bind as NULL rather than "".
        const char* text = key.empty() ? "" : key.data();
        const int rc = sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (rc == SQLITE_OK) return true;
        Log::Error("Preferences store " + path + ": key " + Quoted(key.substr(0, 80)) +
                   " refused: " + sqlite3_errstr(rc));
        return false;
    }

    // A stored value as an int; values another program stored beyond int range are refused.
    std::optional<int> InRange(sqlite3_int64 value, std::string_view key) const {
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
        Log::Error("Preferences store " + path + ": key " + Quoted(key) + " holds a value out of range");
        return std::nullopt;
    }

    std::optional<int> ReadValue(sqlite3_stmt* statement, int column, std::string_view key) const {
        return InRange(sqlite3_column_int64(statement, column), key);
    }

    // What key holds (none: absent) into stored; false when it could not be read (error logged).
    bool Read(std::string_view key, std::optional<sqlite3_int64>& stored) {
        if (remembers) {
            if (const auto it = known.find(key); it != known.end()) {
                stored = it->second;
                return true;
            }
        }
        if (!select) return false;
        StatementUse use{select};
        if (!BindKey(select, key)) return false;
        const int rc = sqlite3_step(select);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            Log::Error("Preferences store " + path + ": reading key " + Quoted(key) +
                       " failed: " + sqlite3_errmsg(db));
            return false;
        }
        stored = rc == SQLITE_ROW ? std::optional(sqlite3_column_int64(select, 0)) : std::nullopt;
        if (remembers) known.emplace(key, stored);
        return true;
    }

    // A write to key committed: it now holds value (none: deleted).
    void Remember(std::string_view key, std::optional<sqlite3_int64> value) {
        if (!remembers) return;
        known.insert_or_assign(std::string(key), value);
    }

    // A write to key failed or may have done something else than asked: read it from the file again.
    void Forget(std::string_view key) {
        if (const auto it = known.find(key); it != known.end()) known.erase(it);
    }

    // Runs a write statement (autocommit: it is its own transaction, committed on return, or
    // rolled back when it fails, so the stored value stays as it was).
    bool Write(sqlite3_stmt* statement, const std::string& what) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) {
            Committed();
            return true;
        }
        WriteFailed(rc, what);
        return false;
    }

    void WriteFailed(int rc, const std::string& what) {
        saving = false;
        // A file that cannot grow fails as "disk full" or, past a file size limit, as an I/O error.
        const bool noRoom = (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE;
        const bool locked = (rc & 0xff) == SQLITE_READONLY;
        Log::Error("Preferences store " + path + ": " + what + " failed: " + sqlite3_errmsg(db) +
                   (noRoom   ? " (is the disk full?)"
                    : locked ? " (the store is read-only)"
                             : "") +
                   "; the stored value is unchanged");
    }

    // A write reached the file: where the file lives in a page's memory, it is kept beyond it now.
    void Committed() const {
        if (!InMemory() && sqlite3_get_autocommit(db)) PersistentStorage::Committed();
    }

    // Ends an explicit transaction that failed: whatever it wrote is undone.
    void RollBack() {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    // The value under key inside a transaction: absentValue when absent, nothing when the read failed.
    std::optional<int> ReadForUpdate(std::string_view key, int absentValue) {
        StatementUse use{select};
        if (!BindKey(select, key)) return std::nullopt;
        const int rc = sqlite3_step(select);
        if (rc == SQLITE_DONE) return absentValue;
        if (rc == SQLITE_ROW) return ReadValue(select, 0, key).value_or(absentValue);
        Log::Error("Preferences store " + path + ": reading key " + Quoted(key) +
                   " failed: " + sqlite3_errmsg(db));
        return std::nullopt;
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& folder) {
    SurviveFileSizeLimit();
    const std::string path = (folder / FileName).string();
    auto impl = std::make_unique<Impl>(path);
    // A foreign file is caught before SQLite opens it: closing it would delete a -wal beside it.
    std::optional<OpenFailure> failure = ForeignFile(path);
    if (!failure) failure = impl->Connect();
    if (!failure) return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));

    if (failure->fileDamaged) {
        impl.reset();  // closes the file before it is renamed
        const std::optional<std::string> movedTo = MoveAside(path);
        if (movedTo) {
            Log::Error("Preferences store " + path + " is unreadable or corrupt (" + failure->reason +
                       "); moved it to " + *movedTo + " and started a fresh one");
            PersistentStorage::Damaged(*movedTo);
            impl = std::make_unique<Impl>(path);
            failure = impl->Connect();
            if (!failure) return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
        }
    } else if (std::filesystem::exists(path)) {
        // Saved progress that cannot be written is still the player's: read it, change nothing.
        impl = std::make_unique<Impl>(path);
        if (const std::optional<OpenFailure> readFailure = impl->ConnectReadOnly()) {
            failure->reason += "; reading it: " + readFailure->reason;
        } else {
            Log::Error("Preferences store " + path + " cannot be written (" + failure->reason +
                       "); saved progress is read, but nothing can be saved this run");
            impl->saving = false;
            return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
        }
    }
    Log::Error("Preferences store " + path + " cannot be used (" + failure->reason +
               "); preferences are kept in memory for this run only");
    std::unique_ptr<PrefsStore> store = OpenInMemory();
    store->impl->saving = false;
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenExclusive(const std::filesystem::path& folder,
                                                      std::string& refusal) {
    const std::string lockPath = (folder / LockFileName).string();
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // In a read-only folder an existing lock file still serves; without one, nobody can write here.
    if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            refusal = "another Varn game is using the data folder " + folder.string() +
                      "; close it first, or give this one another --data-dir";
            return nullptr;
        }
        fd = -1;  // a file system without locks: go on unguarded
    }
    std::unique_ptr<PrefsStore> store = Open(folder);
    store->impl->lockFd = fd;
    // The one writer: what it read or wrote stays true, so reads need not ask the file again.
    if (fd >= 0) store->impl->remembers = true;
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenReadOnly(const std::filesystem::path& folder) {
    const std::string path = (folder / FileName).string();
    if (!std::filesystem::exists(path)) return nullptr;
    auto impl = std::make_unique<Impl>(path);
    if (const std::optional<OpenFailure> failure = impl->ConnectReadOnly()) {
        Log::Error("Preferences store " + path + " cannot be read (" + failure->reason + ")");
        return nullptr;
    }
    impl->saving = false;
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::ScratchCopy() const {
    std::unique_ptr<PrefsStore> copy = OpenInMemory();
    for (const auto& [key, value] : Entries()) copy->SetInt(key, value);
    return copy;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    auto impl = std::make_unique<Impl>(MemoryPath);
    if (std::optional<OpenFailure> failure = impl->Connect()) {
        // Only an exhausted process gets here; there is nothing left to fall back to.
        Log::Error("Preferences store in memory cannot be made: " + failure->reason);
    }
    impl->remembers = true;  // no other process sees this store
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    std::optional<sqlite3_int64> stored;
    if (!impl->Read(key, stored) || !stored) return defaultValue;
    return impl->InRange(*stored, key).value_or(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::optional<sqlite3_int64> stored;
    return impl->Read(key, stored) && stored.has_value();
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    const std::string what = "writing key " + Quoted(key);
    if (!impl->upsert) {
        Log::Error("Preferences store " + impl->path + ": " + what + " failed: the store is not open");
        return false;
    }
    StatementUse use{impl->upsert};
    if (!impl->BindKey(impl->upsert, key)) return false;
    sqlite3_bind_int64(impl->upsert, 2, value);
    if (!impl->Write(impl->upsert, what)) {
        impl->Forget(key);
        return false;
    }
    impl->Remember(key, value);
    return true;
}

int PrefsStore::GetOrSetInt(std::string_view key, int value) {
    if (HasKey(key)) return GetInt(key, value);
    // A store that cannot keep the value is not asked again at every read.
    if (!impl->insertIfAbsent || !impl->saving) return value;
    StatementUse use{impl->insertIfAbsent};
    if (!impl->BindKey(impl->insertIfAbsent, key)) return value;
    sqlite3_bind_int64(impl->insertIfAbsent, 2, value);
    const bool written = impl->Write(impl->insertIfAbsent, "writing key " + Quoted(key));
    // The insert may have met a value after all: what the key holds is read back from the file.
    impl->Forget(key);
    if (!written) return value;
    return GetInt(key, value);
}

std::optional<int> PrefsStore::Update(std::string_view key, int absentValue,
                                      const std::function<std::optional<int>(int)>& change) {
    const std::string what = "changing key " + Quoted(key);
    if (!impl->select || !impl->upsert) {
        Log::Error("Preferences store " + impl->path + ": " + what + " failed: the store is not open");
        return std::nullopt;
    }
    // IMMEDIATE takes the write lock before the read: another writer waits (busy timeout) for
    // the commit rather than reading the old value.
    int rc = sqlite3_exec(impl->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        impl->WriteFailed(rc, what);
        return std::nullopt;
    }
    const std::optional<int> current = impl->ReadForUpdate(key, absentValue);
    const std::optional<int> next = current ? change(*current) : std::nullopt;
    if (!next) {
        impl->RollBack();
        return std::nullopt;
    }
    {
        StatementUse use{impl->upsert};
        if (!impl->BindKey(impl->upsert, key)) {
            impl->RollBack();
            return std::nullopt;
        }
        sqlite3_bind_int64(impl->upsert, 2, *next);
        rc = sqlite3_step(impl->upsert);
    }
    if (rc == SQLITE_DONE) rc = sqlite3_exec(impl->db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        impl->WriteFailed(rc, what);
        impl->RollBack();
        impl->Forget(key);
        return std::nullopt;
    }
    impl->Committed();
    impl->Remember(key, *next);
    return next;
}

std::optional<int> PrefsStore::AddInt(std::string_view key, int delta, int absentValue, int lowest) {
    return Update(key, absentValue, [delta, lowest](int value) -> std::optional<int> {
        const int64_t sum = static_cast<int64_t>(std::max(value, lowest)) + delta;
        return static_cast<int>(std::clamp<int64_t>(sum, lowest, INT_MAX));
    });
}

bool PrefsStore::Spend(std::string_view key, int amount, int absentValue) {
    return Update(key, absentValue,
                  [amount](int value) -> std::optional<int> {
                      if (amount < 0 || value < amount) return std::nullopt;
                      return value - amount;
                  })
        .has_value();
}

bool PrefsStore::DeleteKey(std::string_view key) {
    const std::string what = "deleting key " + Quoted(key);
    if (!impl->remove) {
        Log::Error("Preferences store " + impl->path + ": " + what + " failed: the store is not open");
        return false;
    }
    StatementUse use{impl->remove};
    if (!impl->BindKey(impl->remove, key)) return false;
    if (!impl->Write(impl->remove, what)) {
        impl->Forget(key);
        return false;
    }
    impl->Remember(key, std::nullopt);
    return true;
}

bool PrefsStore::DeleteAll() {
    if (!impl->removeAll) {
        Log::Error("Preferences store " + impl->path + ": deleting all keys failed: the store is not open");
        return false;
    }
    StatementUse use{impl->removeAll};
    const bool written = impl->Write(impl->removeAll, "deleting all keys");
    impl->known.clear();
    return written;
}

std::map<std::string, int> PrefsStore::Entries() const {
    std::map<std::string, int> entries;
    if (!impl->selectAll) return entries;
    StatementUse use{impl->selectAll};
    int rc;
    while ((rc = sqlite3_step(impl->selectAll)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl->selectAll, 0));
        const std::string key(text ? text : "", sqlite3_column_bytes(impl->selectAll, 0));
        if (const std::optional<int> value = impl->ReadValue(impl->selectAll, 1, key)) entries[key] = *value;
    }
    if (rc != SQLITE_DONE) {
        Log::Error("Preferences store " + impl->path + ": listing keys failed: " + sqlite3_errmsg(impl->db));
    }
    return entries;
}

const std::string& PrefsStore::Path() const {
    return impl->path;
}

bool PrefsStore::InMemory() const {
    return impl->InMemory();
}

bool PrefsStore::Saving() const {
    return impl->saving;
}

}  // namespace varn
