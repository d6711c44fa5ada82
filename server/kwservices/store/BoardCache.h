#pragma once
// Every board's order kept in memory, so that a rank is a binary search instead of a count over
// the rows above. The database stays the truth: each board carries a version there, raised in the
// transaction of every change to it, and the cache answers only for the version a reader's
// transaction sees; a change from elsewhere (another process on the file, another node on the
// database) shows as a newer version and the board is read again.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kwservices {

class BoardCache {
public:
    // A row's place in the board's order.
    struct Key {
        std::int64_t invertedScore = 0;  // ~score: the better score first, and no overflow
        std::int64_t reachedAt = 0;
        std::int64_t accountId = 0;
        auto operator<=>(const Key&) const = default;
    };
    static Key keyOf(std::int64_t score, std::int64_t reachedAt, std::int64_t accountId) {
        return {~score, reachedAt, accountId};
    }
    // Before every row of `score`.
    static Key firstKeyOf(std::int64_t score);

    // The version of the board that the cache holds.
    std::optional<std::int64_t> versionOf(const std::string& board) const;
    // The number of rows before `key` on the board at `version`; nullopt when the cache holds
    // another version.
    std::optional<std::int64_t> countBefore(const std::string& board, std::int64_t version, const Key& key) const;
    // The whole board as read at `version`, unless the cache already holds a later one.
    void install(const std::string& board, std::int64_t version, std::vector<Key> keys);
    // One row moving from `removed` (none: a new row) to `added`, which made `version` of the
    // board; the board is dropped unless the cache held the version before.
    void apply(const std::string& board, std::int64_t version, const std::optional<Key>& removed, const Key& added);
    // A change whose row was not known before it: the board is read again.
    void forget(const std::string& board);

private:
    struct Board {
        std::int64_t version = 0;
        std::vector<Key> keys;  // sorted
    };

    mutable std::mutex mutex_;
    std::map<std::string, Board, std::less<>> boards_;
};

}  // namespace kwservices
