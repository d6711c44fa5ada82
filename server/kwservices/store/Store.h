#pragma once
// Where kwservices keeps accounts, sessions, saved games and leaderboards. One interface, two
// stores: SQLite (the default: one file, nothing else to run) and PostgreSQL (several stateless
// kwservices nodes share one database). Every operation may be called from several threads at
// once; each is one transaction. Text reaches SQL only as bound parameters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwservices {

struct Account {
    std::int64_t id = 0;
    std::string name;  // the display name, unique
};

struct AccountSecret {
    Account account;
    std::string passwordHash;  // Argon2id, libsodium's encoded string
};

struct SavedGame {
    std::string name;
    std::string description;
    std::int64_t playTimeMs = 0;
    std::int64_t version = 0;  // 1 for the first commit, one more for each commit kept
    std::int64_t modifiedUnixMs = 0;
    std::string data;  // the record
};

struct SaveCommit {
    std::string name;
    std::string description;
    std::string data;
    std::int64_t baseVersion = 0;  // the version the client read; 0 when it read none
    std::int64_t playTimeMs = 0;
    std::int64_t nowUnixMs = 0;
};

enum class CommitKept { Incoming, Stored };

struct CommitResult {
    SavedGame save;  // what the store holds after the commit
    CommitKept kept = CommitKept::Incoming;
};

struct ScoreEntry {
    std::int64_t rank = 0;  // 1 + the number of strictly better scores
    std::int64_t accountId = 0;
    std::string name;
    std::int64_t score = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // The schema version the store migrated to when it opened.
    virtual int schemaVersion() = 0;

    // nullopt when the name is taken.
    virtual std::optional<Account> createAccount(const std::string& name, const std::string& passwordHash) = 0;
    virtual std::optional<AccountSecret> accountByName(const std::string& name) = 0;

    // Sessions are known only by the hash of their token.
    virtual void addSession(std::int64_t accountId, const std::string& tokenHash, std::int64_t nowUnixMs) = 0;
    virtual std::optional<Account> accountOfSession(const std::string& tokenHash) = 0;
    virtual bool removeSession(const std::string& tokenHash) = 0;

    // The account's saves, the most recently modified first, at most `limit`; their data is left
    // empty (a listing shows only what describes them).
    virtual std::vector<SavedGame> listSaves(std::int64_t accountId, int limit) = 0;
    virtual std::optional<SavedGame> loadSave(std::int64_t accountId, const std::string& name) = 0;
    // The commit is written when its base version is the stored one (0: none stored); on a stale
    // base the copy with the longer play time is kept (the stored one on a tie). nullopt when it
    // would make a new save beyond `maxSaves` of the account.
    virtual std::optional<CommitResult> commitSave(std::int64_t accountId, const SaveCommit& commit, int maxSaves) = 0;
    virtual bool deleteSave(std::int64_t accountId, const std::string& name) = 0;

    // Keeps the account's best score on the board; returns the best after this one.
    virtual std::int64_t submitScore(const std::string& board, std::int64_t accountId, std::int64_t score,
                                     std::int64_t nowUnixMs) = 0;
    // Best first; equal scores in the order they were reached.
    virtual std::vector<ScoreEntry> topScores(const std::string& board, int limit) = 0;
    virtual std::optional<ScoreEntry> scoreOf(const std::string& board, std::int64_t accountId) = 0;
    // Up to `count` rows on each side of the account's row, its own included, best first.
    virtual std::vector<ScoreEntry> scoresAround(const std::string& board, std::int64_t accountId, int count) = 0;
};

// "sqlite:PATH" or "postgres:CONNINFO" (libpq's key=value or URI form). Throws
// std::runtime_error with a reason that never repeats a password.
std::unique_ptr<Store> openStore(const std::string& location);

}  // namespace kwservices
