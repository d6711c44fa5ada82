/*
 * Keeps accounts, sessions, saves and scores in standard containers behind the Store interface.
 * Each operation on them holds one mutex from start to end, so a check and the write that depends
 * on it are a single step when several workers call at once. Sessions and scores refer to accounts
 * by id, and the account with id n is at index n - 1 of the vector, so accounts must not be
 * removed or reordered. Ranks are not stored but worked out from the scores at each query.
 */
#pragma once
// A store in memory for the tests that run kwservices' listener inside the test process: the
// store's rules, none of its durability.
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "kwservices/store/Store.h"

namespace test {

// Results are copies and not references into the containers, so they stay valid after the lock is
// released.
class MemoryStore : public kwservices::Store {
public:
    int schemaVersion() override { return 1; }

    // Names are compared exactly, and a name already taken gives no account.
    std::optional<kwservices::Account> createAccount(const std::string& name, const std::string& hash) override {
        const std::lock_guard lock(mutex_);
        for (const auto& secret : accounts_)
            if (secret.account.name == name) return std::nullopt;
        // The size is read before the new entry is added, so ids start at 1: the third account
        // gets id 3 and index 2.
        accounts_.push_back({{static_cast<std::int64_t>(accounts_.size()) + 1, name}, hash});
        return accounts_.back().account;
    }
    std::optional<kwservices::AccountSecret> accountByName(const std::string& name) override {
        const std::lock_guard lock(mutex_);
        for (const auto& secret : accounts_)
            if (secret.account.name == name) return secret;
        return std::nullopt;
    }
    // The last argument is ignored: a session here lasts until removeSession.
    void addSession(std::int64_t accountId, const std::string& tokenHash, std::int64_t) override {
        const std::lock_guard lock(mutex_);
        sessions_[tokenHash] = accountId;
    }
    std::optional<kwservices::Account> accountOfSession(const std::string& tokenHash) override {
        const std::lock_guard lock(mutex_);
        const auto found = sessions_.find(tokenHash);
        if (found == sessions_.end()) return std::nullopt;
        // Id 1 is at index 0; at() throws if the id belongs to no account.
        return accounts_.at(static_cast<std::size_t>(found->second - 1)).account;
    }
    bool removeSession(const std::string& tokenHash) override {
        const std::lock_guard lock(mutex_);
        // erase counts what it removed, so an unknown token gives false.
        return sessions_.erase(tokenHash) > 0;
    }
    std::vector<kwservices::SavedGame> listSaves(std::int64_t accountId, int limit) override {
        const std::lock_guard lock(mutex_);
        std::vector<kwservices::SavedGame> out;
        for (const auto& [key, save] : saves_)
            if (key.first == accountId) out.push_back(save);
        // Newest first. The sort is stable, so saves with the same time stay in the map's order,
        // which is by name.
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a.modifiedUnixMs > b.modifiedUnixMs; });
        if (out.size() > static_cast<std::size_t>(limit)) out.resize(static_cast<std::size_t>(limit));
        return out;
    }
    std::optional<kwservices::SavedGame> loadSave(std::int64_t accountId, const std::string& name) override {
        const std::lock_guard lock(mutex_);
        const auto found = saves_.find({accountId, name});
        if (found == saves_.end()) return std::nullopt;
        return found->second;
    }
    std::optional<kwservices::CommitResult> commitSave(std::int64_t accountId, const kwservices::SaveCommit& commit,
                                                       int maxSaves) override {
        const std::lock_guard lock(mutex_);
        const auto found = saves_.find({accountId, commit.name});
        if (found == saves_.end()) {
            // The limit counts this account's saves and applies to new names only; an existing
            // save can still be overwritten when the account is full.
            const auto owned = std::count_if(saves_.begin(), saves_.end(),
                                             [accountId](const auto& entry) { return entry.first.first == accountId; });
            if (owned >= maxSaves) return std::nullopt;
        }
        // A new save counts as version 0, so its first commit is stored as version 1.
        const std::int64_t stored = found == saves_.end() ? 0 : found->second.version;
        // A commit based on another version than the stored one wins only with more play time.
        // With version 3 at 5000 ms stored, a commit based on version 2 with 5000 ms gets the
        // stored save back; with 5001 ms it replaces it.
        if (found != saves_.end() && commit.baseVersion != stored && commit.playTimeMs <= found->second.playTimeMs)
            return kwservices::CommitResult{found->second, kwservices::CommitKept::Stored};
        // The version follows the stored one and not the commit's base, so it goes up by one even
        // when a stale commit wins: in that example it becomes 4.
        kwservices::SavedGame save{commit.name, commit.description, commit.playTimeMs,
                                   stored + 1,  commit.nowUnixMs,   commit.data};
        saves_[{accountId, commit.name}] = save;
        return kwservices::CommitResult{save, kwservices::CommitKept::Incoming};
    }
    bool deleteSave(std::int64_t accountId, const std::string& name) override {
        const std::lock_guard lock(mutex_);
        return saves_.erase({accountId, name}) > 0;
    }
    std::int64_t submitScore(const std::string& board, std::int64_t accountId, std::int64_t score,
                             std::int64_t) override {
        const std::lock_guard lock(mutex_);
        auto& row = scores_[{board, accountId}];
        // reached_ is raised before it is used, so 0 marks a row just made by the lookup, and a
        // first score of 0 or less still counts. An equal score leaves the row alone and keeps its
        // earlier place.
        if (row.second == 0 || score > row.first) row = {score, ++reached_};
        return row.first;
    }
    std::vector<kwservices::ScoreEntry> topScores(const std::string& board, int limit) override {
        const std::lock_guard lock(mutex_);
        // Ranked in full before the cut, so the limit does not change the ranks.
        auto rows = ranked(board);
        if (rows.size() > static_cast<std::size_t>(limit)) rows.resize(static_cast<std::size_t>(limit));
        return rows;
    }
    std::optional<kwservices::ScoreEntry> scoreOf(const std::string& board, std::int64_t accountId) override {
        const std::lock_guard lock(mutex_);
        for (const auto& row : ranked(board))
            if (row.accountId == accountId) return row;
        return std::nullopt;
    }
    std::vector<kwservices::ScoreEntry> scoresAround(const std::string& board, std::int64_t accountId,
                                                     int count) override {
        const std::lock_guard lock(mutex_);
        const auto rows = ranked(board);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].accountId != accountId) continue;
            // Tested before subtracting because the index is unsigned and would wrap below 0. With
            // 5 rows, i = 1 and count = 2, `from` is 0 and `to` is 4: one row above, the account's
            // own and two below.
            const std::size_t from = i >= static_cast<std::size_t>(count) ? i - static_cast<std::size_t>(count) : 0;
            const std::size_t to = std::min(rows.size(), i + static_cast<std::size_t>(count) + 1);
            return {rows.begin() + static_cast<std::ptrdiff_t>(from), rows.begin() + static_cast<std::ptrdiff_t>(to)};
        }
        // An account with no score on the board has no neighbours either.
        return {};
    }

private:
    // Takes no lock itself: callers must hold mutex_, which is not recursive and would not allow a
    // second lock here.
    std::vector<kwservices::ScoreEntry> ranked(const std::string& board) const {
        std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> rows;  // score, reached, account
        for (const auto& [key, row] : scores_)
            if (key.first == board) rows.emplace_back(row.first, row.second, key.second);
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            // Higher scores first; among equal ones, the one reached earlier.
            return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) > std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
        });
        std::vector<kwservices::ScoreEntry> out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto [score, reached, account] = rows[i];
            // Equal scores share a rank and the next lower one skips ahead: 50, 40, 40, 30 get
            // ranks 1, 2, 2, 4.
            const std::int64_t rank =
                i > 0 && out.back().score == score ? out.back().rank : static_cast<std::int64_t>(i) + 1;
            out.push_back({rank, account, accounts_.at(static_cast<std::size_t>(account - 1)).account.name, score});
        }
        return out;
    }

    std::mutex mutex_;
    std::vector<kwservices::AccountSecret> accounts_;
    std::map<std::string, std::int64_t> sessions_;
    std::map<std::pair<std::int64_t, std::string>, kwservices::SavedGame> saves_;
    std::map<std::pair<std::string, std::int64_t>, std::pair<std::int64_t, std::int64_t>> scores_;  // best, reached
    // Counts up over all boards together; only the order of its values matters, and it stands in
    // for a clock when ties are broken.
    std::int64_t reached_ = 0;
};

}  // namespace test
