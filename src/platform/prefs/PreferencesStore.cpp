#include "platform/prefs/PreferencesStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Values of the kind column.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

std::string errorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// A save waits this long for another connection's lock before it gives up until the next save:
// long enough to ride over a reader, short enough not to stall a frame.
constexpr int kSaveBusyMs = 10;
// The last save of a run draws no frame, so it may wait for a lock much longer.
constexpr int kFinalSaveBusyMs = 2000;

std::string columnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

int bindText(sqlite3_stmt* st, int index, const std::string& text) {
    return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // Relative values are invalid for XDG and would depend on the working directory.
    return value && fs::path(value).is_absolute() ? value : "";
}

}  // namespace

PreferencesStore::PreferencesStore(std::string path, bool backedByFile)
    : path_(std::move(path)), backedByFile_(backedByFile), busyTimeoutMs_(kSaveBusyMs) {}

PreferencesStore::OpenResult PreferencesStore::failureOf(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return OpenResult::Damaged;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenResult::Busy;
    return OpenResult::Failed;
}

std::unique_ptr<PreferencesStore> PreferencesStore::open(const std::string& path) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore(path, true));
    std::string reason;
    switch (store->attach(true, reason)) {
    case OpenResult::Ok: store->loaded_ = true; break;
    case OpenResult::Busy:
        // A lock passes: every later save tries the file again, and its rows are read in then.
        store->writeFailing_ = true;
        spdlog::warn(
            "Preferences store {} is locked by another process ({}); progress is kept in memory and "
            "saved once it is free",
            path, reason);
        break;
    default:
        spdlog::warn("Preferences store {} cannot be opened: {}; playing on without saving", path, reason);
        store->openFailed_ = true;
        break;
    }
    return store;
}

std::unique_ptr<PreferencesStore> PreferencesStore::inMemory() {
    return std::unique_ptr<PreferencesStore>(new PreferencesStore("", false));
}

std::string PreferencesStore::defaultPath(const std::string& appName) {
    if (const std::string xdg = absoluteEnv("XDG_DATA_HOME"); !xdg.empty())
        return (fs::path(xdg) / appName / "prefs.sqlite").string();
    if (const std::string home = absoluteEnv("HOME"); !home.empty())
        return (fs::path(home) / ".local" / "share" / appName / "prefs.sqlite").string();
    return "./" + appName + "-prefs.sqlite";
}

PreferencesStore::~PreferencesStore() {
    busyTimeoutMs_ = kFinalSaveBusyMs;
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs_);
    try {
        save();
    } catch (const std::exception& e) {  // a destructor must not throw: the run ends anyway
        spdlog::error("The last save couldn't complete: {}", e.what());
    }
    closeFile();
}

// Opens the file at path_, moving a damaged one aside once; on success db_ is ready to write.
PreferencesStore::OpenResult PreferencesStore::attach(bool loadRows, std::string& reason) {
    // SQLite reads these two names as a temporary and an in-memory database: nothing would last.
    if (path_.empty() || path_ == ":memory:") {
        reason = "it names no file";
        return OpenResult::Failed;
    }
    std::error_code ec;
    // A device or a pipe (often through a symlink) would take writes into nowhere, and SQLite
    // would leave its journal beside the link.
    if (const fs::file_status status = fs::status(path_, ec); fs::exists(status) && !fs::is_regular_file(status)) {
        reason = "it is not a regular file";
        return OpenResult::Failed;
    }
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            reason = "cannot create folder " + parent.string() + ": " + ec.message();
            return OpenResult::Failed;
        }
    }
    OpenResult result = openFile(loadRows, reason);
    if (result == OpenResult::Damaged) {
        std::string aside;
        std::string moveReason;
        if (!moveAside(aside, moveReason)) {
            reason = "it is damaged (" + reason + ") and cannot be moved aside: " + moveReason;
            return OpenResult::Failed;
        }
        spdlog::warn("Preferences store {} is damaged ({}); kept it as {} and starting a fresh store", path_, reason,
                     aside);
        result = openFile(loadRows, reason);
    }
    return result == OpenResult::Damaged ? OpenResult::Failed : result;
}

PreferencesStore::OpenResult PreferencesStore::openFile(bool loadAll, std::string& reason) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = errorOf(db_);
        closeFile();
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    // quick_check is the first read: a file that is not SQLite fails here.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW && columnText(check, 0) != "ok") {
            reason = "integrity check: " + columnText(check, 0);
            sqlite3_finalize(check);
            closeFile();
            return OpenResult::Damaged;
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reason = errorOf(db_);
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        closeFile();
        return failureOf(rc);
    }

    // The default rollback journal keeps the store to one file at rest; FULL syncs every commit.
    char* message = nullptr;
    rc = sqlite3_exec(db_,
                      "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER,"
                      " fval REAL, sval TEXT)",
                      nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        reason = message ? message : errorOf(db_);
        sqlite3_free(message);
        closeFile();
        return failureOf(rc);
    }

    OpenResult result = checkSchema(reason);
    if (result == OpenResult::Ok && loadAll) result = loadRows(reason);
    if (result == OpenResult::Ok) {
        const int a = sqlite3_prepare_v2(
            db_, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)", -1, &upsert_,
            nullptr);
        const int b = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
        if (a != SQLITE_OK || b != SQLITE_OK) {
            reason = errorOf(db_);
            result = OpenResult::Failed;
        }
    }
    if (result != OpenResult::Ok) closeFile();
    return result;
}

// A table of the same name but another layout (an older or foreign file) cannot hold our rows.
PreferencesStore::OpenResult PreferencesStore::checkSchema(std::string& reason) {
    sqlite3_stmt* info = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &info, nullptr);
    int found = 0;
    bool keyIsPrimary = false;
    int primaryColumns = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(info)) == SQLITE_ROW) {
        const std::string name = columnText(info, 1);
        const int pk = sqlite3_column_int(info, 5);
        if (pk != 0) ++primaryColumns;
        if (name == "key") keyIsPrimary = pk == 1;
        if (name == "key" || name == "kind" || name == "ival" || name == "fval" || name == "sval") ++found;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) {
        reason = errorOf(db_);
        return failureOf(rc);
    }
    if (found != 5 || !keyIsPrimary || primaryColumns != 1) {
        reason = "its prefs table has another layout";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

PreferencesStore::OpenResult PreferencesStore::loadRows(std::string& reason) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &select, nullptr);
    std::unordered_map<std::string, Value> loaded;
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string key = columnText(select, 0);
        switch (sqlite3_column_int(select, 1)) {
        case kKindInt: {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v < INT_MIN || v > INT_MAX) {
                spdlog::debug("Preferences key '{}' holds an int out of range; ignored", key);
                continue;
            }
            loaded[std::move(key)] = static_cast<int>(v);
            break;
        }
        case kKindFloat:
            // SQLite stores NaN as NULL.
            loaded[std::move(key)] = sqlite3_column_type(select, 3) == SQLITE_NULL
                                         ? std::numeric_limits<float>::quiet_NaN()
                                         : static_cast<float>(sqlite3_column_double(select, 3));
            break;
        case kKindString: loaded[std::move(key)] = columnText(select, 4); break;
        default: spdlog::debug("Preferences key '{}' has an unknown kind; ignored", key); break;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        reason = errorOf(db_);
        return failureOf(rc);
    }
    // Rows read late (the file was locked at start) yield to what the run has changed since.
    if (clearAll_) loaded.clear();
    for (const std::string& key : dirty_) {
        if (const auto it = values_.find(key); it != values_.end())
            loaded[key] = it->second;
        else
            loaded.erase(key);
    }
    values_.swap(loaded);
    return OpenResult::Ok;
}

bool PreferencesStore::moveAside(std::string& asidePath, std::string& reason) const {
    const std::string base = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    asidePath = base;
    for (int n = 1; fs::exists(asidePath, ec); ++n) asidePath = base + "-" + std::to_string(n);
    fs::rename(path_, asidePath, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // A journal left beside the damaged file would be played back into the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (!fs::exists(path_ + suffix, ec)) continue;
        fs::rename(path_ + suffix, asidePath + suffix, ec);
        if (ec) fs::remove(path_ + suffix, ec);
    }
    return true;
}

bool PreferencesStore::fileHasMoved() const {
    int moved = 0;
    return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool PreferencesStore::save() {
    if (!backedByFile_) return true;
    if (openFailed_) return false;

    if (!ensureAttached()) return false;
    if (dirty_.empty() && !clearAll_ && !rewriteAll_) return true;
    std::string reason;
    if (!writePending(reason)) {
        reportWriteFailure(reason);
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    rewriteAll_ = false;
    if (writeFailing_) {
        writeFailing_ = false;
        spdlog::info("Preferences store {} is written again", path_);
    }
    return true;
}

// Opens the path again when the file is not open (locked at start, or unwritable at the last
// save) or has moved: writing to a removed or replaced file would silently lose the save.
bool PreferencesStore::ensureAttached() {
    if (db_ && !fileHasMoved()) return true;
    const bool moved = db_ != nullptr;
    closeFile();
    std::string reason;
    if (attach(!loaded_, reason) != OpenResult::Ok) {
        reportWriteFailure(moved ? "the file was removed or replaced and " + reason : reason);
        return false;
    }
    if (moved) spdlog::info("Preferences store {} was removed or replaced; writing it anew", path_);
    // A file read just now keeps its rows; one opened anew receives every value held in memory.
    rewriteAll_ = loaded_;
    loaded_ = true;
    return true;
}

bool PreferencesStore::writePending(std::string& reason) {
    auto fail = [&](const std::string& why) {
        reason = why;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock up front, so a busy file fails before any row is written.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(errorOf(db_));
    if ((clearAll_ || rewriteAll_) && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(errorOf(db_));

    std::vector<const std::string*> keys;
    if (rewriteAll_) {
        for (const auto& entry : values_) keys.push_back(&entry.first);
    } else {
        for (const auto& key : dirty_) keys.push_back(&key);
    }

    std::size_t written = 0;
    for (const std::string* key : keys) {
        if (writeFault_ && writeFault_(written)) return fail("simulated write fault");
        const auto it = values_.find(*key);
        sqlite3_stmt* st = it == values_.end() ? erase_ : upsert_;
        bindText(st, 1, *key);
        if (it != values_.end()) {
            const Value& v = it->second;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(st, 2, kKindInt);
                sqlite3_bind_int(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, kKindFloat);
                sqlite3_bind_double(st, 4, *f);
            } else {
                sqlite3_bind_int(st, 2, kKindString);
                bindText(st, 5, std::get<std::string>(v));
            }
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) return fail(errorOf(db_));
        ++written;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(errorOf(db_));
    return true;
}

void PreferencesStore::reportWriteFailure(const std::string& reason) {
    if (writeFailing_) return;
    writeFailing_ = true;
    spdlog::warn("Preferences store {} cannot be written: {}; progress is kept in memory", path_, reason);
}

void PreferencesStore::closeFile() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PreferencesStore::persistent() const { return db_ != nullptr && !writeFailing_; }

int PreferencesStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    spdlog::debug("Preferences key '{}' does not hold an int; reading the default", key);
    return defaultValue;
}

float PreferencesStore::getFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    spdlog::debug("Preferences key '{}' does not hold a float; reading the default", key);
    return defaultValue;
}

std::string PreferencesStore::getString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    spdlog::debug("Preferences key '{}' does not hold a string; reading the default", key);
    return defaultValue;
}

void PreferencesStore::set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    dirty_.insert(key);
}

void PreferencesStore::setInt(const std::string& key, int value) { set(key, value); }
void PreferencesStore::setFloat(const std::string& key, float value) { set(key, value); }
void PreferencesStore::setString(const std::string& key, std::string value) { set(key, std::move(value)); }

bool PreferencesStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferencesStore::deleteKey(const std::string& key) {
    // Before the file's rows are read (it was locked), the key may be there: the delete must reach it.
    if (values_.erase(key) != 0 || !loaded_) dirty_.insert(key);
}

void PreferencesStore::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

}  // namespace engine
