#pragma once
// The game's persistent key/value store. Values live in memory and reach one SQLite file in a
// single transaction per save, so a crash or a full disk never leaves half a save on disk. A file
// that cannot be opened or written is reported once and the game plays on from memory.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferencesStore {
public:
    // Never null. A file that cannot be opened (or is not a regular file) gives a store in memory
    // only; a damaged file is kept aside as "<path>.damaged-<unix time>" and a fresh store is made
    // at the path. A file locked by another process is read and written at the first save after
    // the lock is gone; until then the store plays from memory.
    static std::unique_ptr<PreferencesStore> open(const std::string& path);
    static std::unique_ptr<PreferencesStore> inMemory();
    // $XDG_DATA_HOME/<app>/prefs.sqlite, else $HOME/.local/share/<app>/prefs.sqlite,
    // else ./<app>-prefs.sqlite.
    static std::string defaultPath(const std::string& appName);

    ~PreferencesStore();  // saves what is pending, waiting up to 2 s for another process's lock
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // A key holding a value of another kind reads as the default.
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every pending change in one transaction. False when changes stay in memory only:
    // the file cannot be written or is locked (the next save retries; a lock is waited for only
    // briefly, so a save never stalls a frame) or could never be opened.
    bool save();

    // False for a store in memory only, and while its file cannot be written.
    bool persistent() const;
    const std::string& path() const { return path_; }

    // Called before each row a save writes, with the count already written; returning true fails
    // the save at that row as a full disk would.
    void setWriteFaultForTesting(std::function<bool(std::size_t)> fault) { writeFault_ = std::move(fault); }

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, Damaged, Busy, Failed };

    PreferencesStore(std::string path, bool backedByFile);

    static OpenResult failureOf(int sqliteResult);
    OpenResult attach(bool loadRows, std::string& reason);
    bool ensureAttached();
    OpenResult openFile(bool loadRows, std::string& reason);
    OpenResult checkSchema(std::string& reason);
    OpenResult loadRows(std::string& reason);
    bool moveAside(std::string& asidePath, std::string& reason) const;
    bool fileHasMoved() const;
    bool writePending(std::string& reason);
    void reportWriteFailure(const std::string& reason);
    void closeFile();
    void set(const std::string& key, Value value);

    std::string path_;
    bool backedByFile_;        // false for inMemory()
    bool openFailed_ = false;  // the file cannot be opened: memory only for the run
    bool loaded_ = false;      // the file's rows have been read into memory
    bool writeFailing_ = false;
    int busyTimeoutMs_;  // how long SQLite waits for another connection's lock
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;

    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;  // set or deleted since the last save
    bool clearAll_ = false;                  // deleteAll() since the last save
    bool rewriteAll_ = false;                // the file was recreated: it must receive every value
    std::function<bool(std::size_t)> writeFault_;
};

}  // namespace engine
