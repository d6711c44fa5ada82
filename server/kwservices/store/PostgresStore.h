#pragma once
// The store for when one machine is outgrown: PostgreSQL, shared by any number of stateless
// kwservices nodes. Each worker thread leases a connection of its own with the statements
// prepared on it; the rules that must hold across nodes (one winner per commit of a save, the
// limit of saves, the best score) rest on the database's row locks and upserts, not on this
// process.
#include <memory>
#include <string>

#include <pqxx/connection>

#include "kwservices/store/BoardCache.h"
#include "kwservices/store/ConnectionPool.h"
#include "kwservices/store/Store.h"

namespace kwservices {

class PostgresStore : public Store {
public:
    // Connects with libpq's CONNINFO (key=value or URI form) and migrates the database. Throws
    // std::runtime_error when it cannot, with a reason that never repeats the password, or when
    // the database's schema is newer than the program.
    explicit PostgresStore(const std::string& conninfo);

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
    using Pool = ConnectionPool<pqxx::connection>;

    std::unique_ptr<pqxx::connection> connect() const;
    void migrate(pqxx::connection& connection);
    // Runs `work(connection)` on a leased connection, again on a new one when it had broken.
    template <typename Work>
    auto withConnection(Work&& work);

    std::string conninfo_;
    Pool pool_;
    BoardCache cache_;
    int schemaVersion_ = 0;
};

}  // namespace kwservices
