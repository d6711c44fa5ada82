#pragma once
// The embedded store: one SQLite file in WAL mode. Worker threads each lease a connection of
// their own, so reads run side by side; writes take turns, as SQLite allows one writer.
#include <mutex>
#include <string>

#include "kwservices/store/BoardCache.h"
#include "kwservices/store/ConnectionPool.h"
#include "kwservices/store/SqliteConnection.h"
#include "kwservices/store/Store.h"

namespace kwservices {

class SqliteStore : public Store {
public:
    // Opens the file, creating it when it does not exist, and migrates it. Throws
    // std::runtime_error when it cannot, or when the file's schema is newer than the program.
    explicit SqliteStore(const std::string& path);

    int schemaVersion() override { return schemaVersion_; }

    std::optional<Account> createAccount(const std::string& name, const std::string& passwordHash) override;
    std::optional<AccountSecret> accountByName(const std::string& name) override;

    void addSession(std::int64_t accountId, const std::string& tokenHash, std::int64_t nowUnixMs) override;
    std::optional<Account> accountOfSession(const std::string& tokenHash) override;
    bool removeSession(const std::string& tokenHash) override;

    std::vector<SavedGame> listSaves(std::int64_t accountId, int limit) override;
    std::optional<SavedGame> loadSave(std::int64_t accountId, const std::string& name) override;
    std::optional<CommitResult> commitSave(std::int64_t accountId, const SaveCommit& commit, int maxSaves) override;
    bool deleteSave(std::int64_t accountId, const std::string& name) override;

    std::int64_t submitScore(const std::string& board, std::int64_t accountId, std::int64_t score,
                             std::int64_t nowUnixMs) override;
    std::vector<ScoreEntry> topScores(const std::string& board, int limit) override;
    std::optional<ScoreEntry> scoreOf(const std::string& board, std::int64_t accountId) override;
    std::vector<ScoreEntry> scoresAround(const std::string& board, std::int64_t accountId, int count) override;

private:
    using Pool = ConnectionPool<SqliteConnection>;

    void migrate(SqliteConnection& connection);
    // Runs `work(connection)` in one transaction, committed when it returns.
    template <typename Work>
    auto inWriteTransaction(Work&& work);
    template <typename Work>
    auto inReadTransaction(Work&& work);

    std::string path_;
    Pool pool_;
    // Writers of this process queue here rather than in SQLite's busy handler, which sleeps in
    // steps of milliseconds; other processes on the same file still meet the busy timeout.
    std::mutex writer_;
    BoardCache cache_;
    int schemaVersion_ = 0;
};

}  // namespace kwservices
