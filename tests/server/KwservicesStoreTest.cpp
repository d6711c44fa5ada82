// kwservices' stores, each run through the same cases on a fresh database of its own: accounts,
// sessions, the saved games' conflict rule and limit, leaderboard ranks, migrations, and commits
// racing from several threads.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kwservices/store/Migrations.h"
#include "kwservices/store/Store.h"
#include "support/PostgresProcess.h"
#include "support/TempFolder.h"

namespace {

using kwservices::CommitKept;
using kwservices::CommitResult;
using kwservices::SavedGame;
using kwservices::ScoreEntry;
using kwservices::Store;

constexpr int kMaxSaves = 16;
const std::string kBoard = "kw_experience";

// A fresh, empty database of one kind for one test.
class Database {
public:
    virtual ~Database() = default;
    virtual std::string location() const = 0;  // what openStore takes
    virtual int latestVersion() const = 0;
    // Runs SQL on the database directly, as another program would.
    virtual void execute(const std::string& sql) = 0;
};

class SqliteDatabase : public Database {
public:
    std::string location() const override { return "sqlite:" + file(); }
    int latestVersion() const override { return kwservices::sqliteMigrations().back().version; }
    void execute(const std::string& sql) override {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

private:
    std::string file() const { return (folder_.path() / "kwservices.sqlite").string(); }
    test::TempFolder folder_{"kw-store"};
};

// A database of its own on the test program's one PostgreSQL server.
class PostgresDatabase : public Database {
public:
    PostgresDatabase() : conninfo_(server().createDatabase("kw_store_" + std::to_string(++made_))) {}
    std::string location() const override { return "postgres:" + conninfo_; }
    int latestVersion() const override { return kwservices::postgresMigrations().back().version; }
    void execute(const std::string& sql) override {
        pqxx::connection db(conninfo_);
        pqxx::work work(db);
        work.exec(sql);
        work.commit();
    }

private:
    static test::PostgresProcess& server() {
        test::PostgresProcess* shared = test::PostgresProcess::shared();
        if (!shared->ready()) throw std::runtime_error("PostgreSQL did not start:\n" + shared->log());
        return *shared;
    }

    static inline int made_ = 0;
    std::string conninfo_;
};

struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<Database>()> make;
    bool installed = true;
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class KwservicesStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (!GetParam().installed)
            GTEST_SKIP() << GetParam().name << " is not installed here (" << test::PostgresProcess::kBin
                         << "/postgres)";
        database = GetParam().make();
        store = kwservices::openStore(database->location());
    }

    std::int64_t account(const std::string& name) {
        const auto created = store->createAccount(name, "hash of " + name);
        EXPECT_TRUE(created) << name;
        return created ? created->id : 0;
    }

    CommitResult commit(std::int64_t accountId, const std::string& name, std::int64_t base, std::int64_t playTimeMs,
                        const std::string& data, std::int64_t now = 1000) {
        const auto result = store->commitSave(accountId, {name, "desc", data, base, playTimeMs, now}, kMaxSaves);
        EXPECT_TRUE(result) << name;
        return result.value_or(CommitResult{});
    }

    // Accounts "p0".. with these scores, each reached one millisecond after the one before.
    std::vector<std::int64_t> board(const std::vector<std::int64_t>& scores) {
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            ids.push_back(account("p" + std::to_string(i)));
            store->submitScore(kBoard, ids.back(), scores[i], static_cast<std::int64_t>(i));
        }
        return ids;
    }

    // `body(store, thread)` on several threads at once, each with a store of its own, as other
    // kwservices nodes or processes on the same database.
    void onThreads(int count, const std::function<void(Store&, int)>& body) {
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(count));
        for (int t = 0; t < count; ++t)
            threads.emplace_back([&, t] {
                try {
                    const auto own = kwservices::openStore(database->location());
                    body(*own, t);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "thread " << t << ": " << e.what();
                }
            });
        for (std::thread& thread : threads) thread.join();
    }

    std::unique_ptr<Database> database;
    std::unique_ptr<Store> store;
};

std::vector<std::string> namesOf(const std::vector<ScoreEntry>& rows) {
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const ScoreEntry& row : rows) names.push_back(row.name);
    return names;
}

std::vector<std::int64_t> ranksOf(const std::vector<ScoreEntry>& rows) {
    std::vector<std::int64_t> ranks;
    ranks.reserve(rows.size());
    for (const ScoreEntry& row : rows) ranks.push_back(row.rank);
    return ranks;
}

TEST_P(KwservicesStoreTest, AFreshStoreIsAtTheLatestSchemaAndReopensWithItsData) {
    EXPECT_EQ(store->schemaVersion(), database->latestVersion());
    const std::int64_t id = account("Alice");
    store.reset();
    store = kwservices::openStore(database->location());
    EXPECT_EQ(store->schemaVersion(), database->latestVersion());
    const auto alice = store->accountByName("Alice");
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->account.id, id);
}

TEST_P(KwservicesStoreTest, AStoreOfANewerSchemaIsRefused) {
    store.reset();
    database->execute("INSERT INTO schema_version VALUES (" + std::to_string(database->latestVersion() + 1) +
                      ", 'newer', 0)");
    try {
        kwservices::openStore(database->location());
        FAIL() << "a newer store was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
}

TEST_P(KwservicesStoreTest, AStoreOfTheFirstSchemaIsMigratedWithItsData) {
    const std::unique_ptr<Database> older = GetParam().make();
    const bool sqlite = GetParam().name == "Sqlite";
    older->execute(
        "CREATE TABLE schema_version (version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at BIGINT NOT NULL);" +
        std::string(sqlite ? kwservices::sqliteMigrations()[0].sql : kwservices::postgresMigrations()[0].sql) +
        "INSERT INTO schema_version VALUES (1, '001_initial', 0);"
        "INSERT INTO accounts (name, password_hash) VALUES ('Alice', 'a'), ('Bob', 'b');"
        "INSERT INTO scores SELECT 'kw_experience', id, 10 * id, 0 FROM accounts;");
    const auto migrated = kwservices::openStore(older->location());
    EXPECT_EQ(migrated->schemaVersion(), older->latestVersion());
    const auto alice = migrated->accountByName("Alice");
    ASSERT_TRUE(alice);
    EXPECT_EQ(migrated->scoreOf(kBoard, alice->account.id)->rank, 2);
    migrated->submitScore(kBoard, alice->account.id, 1000, 1);
    EXPECT_EQ(migrated->scoreOf(kBoard, alice->account.id)->rank, 1);
}

TEST_P(KwservicesStoreTest, AccountsHaveUniqueNamesWhateverTheirCase) {
    const auto alice = store->createAccount("Alice", "argon2 hash");
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->name, "Alice");
    EXPECT_FALSE(store->createAccount("Alice", "other"));
    EXPECT_FALSE(store->createAccount("aLICE", "other"));
    const auto bob = store->createAccount("Bob", "bob's hash");
    ASSERT_TRUE(bob);
    EXPECT_NE(bob->id, alice->id);

    const auto found = store->accountByName("Alice");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->account.id, alice->id);
    EXPECT_EQ(found->passwordHash, "argon2 hash");
    // Signing in takes the name as it was made: a variant of it names no one.
    EXPECT_FALSE(store->accountByName("alice"));
    EXPECT_FALSE(store->accountByName("Carol"));
}

TEST_P(KwservicesStoreTest, SessionsAreFoundByTheirHashUntilRemoved) {
    const std::int64_t alice = account("Alice");
    const std::int64_t bob = account("Bob");
    store->addSession(alice, "hash-a", 1);
    store->addSession(bob, "hash-b", 2);

    const auto found = store->accountOfSession("hash-a");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, alice);
    EXPECT_EQ(found->name, "Alice");
    EXPECT_FALSE(store->accountOfSession("hash-c"));

    EXPECT_TRUE(store->removeSession("hash-a"));
    EXPECT_FALSE(store->accountOfSession("hash-a"));
    EXPECT_FALSE(store->removeSession("hash-a"));
    EXPECT_TRUE(store->accountOfSession("hash-b")) << "another session went with it";
}

TEST_P(KwservicesStoreTest, CommitsOnTheStoredVersionAreKeptAndCountUp) {
    const std::int64_t alice = account("Alice");
    const CommitResult first = commit(alice, "slot", 0, 100, "one", 5000);
    EXPECT_EQ(first.kept, CommitKept::Incoming);
    EXPECT_EQ(first.save.version, 1);

    // A fresh base wins even with a shorter play time: it is the same device going on.
    const CommitResult second = commit(alice, "slot", 1, 50, "two", 6000);
    EXPECT_EQ(second.kept, CommitKept::Incoming);
    EXPECT_EQ(second.save.version, 2);

    const auto loaded = store->loadSave(alice, "slot");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->data, "two");
    EXPECT_EQ(loaded->description, "desc");
    EXPECT_EQ(loaded->playTimeMs, 50);
    EXPECT_EQ(loaded->version, 2);
    EXPECT_EQ(loaded->modifiedUnixMs, 6000);
    EXPECT_FALSE(store->loadSave(alice, "other"));
}

TEST_P(KwservicesStoreTest, AStaleCommitKeepsTheLongerPlayTimeAndTheStoredOneOnATie) {
    struct Case {
        std::int64_t base;
        std::int64_t playTimeMs;
        CommitKept kept;
    };
    // The stored copy is at version 2 with 1000 ms played.
    const std::vector<Case> cases = {
        {1, 1001, CommitKept::Incoming}, {1, 999, CommitKept::Stored}, {1, 1000, CommitKept::Stored},
        {0, 5000, CommitKept::Incoming}, {0, 10, CommitKept::Stored},  {7, 10, CommitKept::Stored},
    };
    const std::int64_t alice = account("Alice");
    int slot = 0;
    for (const Case& c : cases) {
        const std::string name = "slot" + std::to_string(slot++);
        commit(alice, name, 0, 1, "first");
        commit(alice, name, 1, 1000, "stored");
        const CommitResult result = commit(alice, name, c.base, c.playTimeMs, "incoming");
        SCOPED_TRACE(name);
        EXPECT_EQ(result.kept, c.kept);
        const auto loaded = store->loadSave(alice, name);
        ASSERT_TRUE(loaded);
        const bool incoming = c.kept == CommitKept::Incoming;
        EXPECT_EQ(loaded->data, incoming ? "incoming" : "stored");
        EXPECT_EQ(loaded->version, incoming ? 3 : 2);
        // The answer holds the winner's record, so that the device can take it.
        EXPECT_EQ(result.save.data, loaded->data);
        EXPECT_EQ(result.save.version, loaded->version);
        EXPECT_EQ(result.save.playTimeMs, loaded->playTimeMs);
    }
}

TEST_P(KwservicesStoreTest, AnAccountHasAtMostTheLimitOfSaves) {
    const std::int64_t alice = account("Alice");
    for (int i = 0; i < 3; ++i) commit(alice, "slot" + std::to_string(i), 0, 1, "x");
    EXPECT_FALSE(store->commitSave(alice, {"slot3", "", "x", 0, 1, 1}, 3));
    EXPECT_TRUE(store->commitSave(alice, {"slot0", "", "y", 1, 1, 1}, 3)) << "an existing save is still written";
    EXPECT_TRUE(store->deleteSave(alice, "slot1"));
    EXPECT_TRUE(store->commitSave(alice, {"slot3", "", "x", 0, 1, 1}, 3)) << "a deleted save frees its place";
    EXPECT_EQ(store->listSaves(alice, 10).size(), 3u);
}

TEST_P(KwservicesStoreTest, SavesOfOneNameBelongToEachAccountApart) {
    const std::int64_t alice = account("Alice");
    const std::int64_t bob = account("Bob");
    commit(alice, "slot", 0, 100, "alice's");
    EXPECT_FALSE(store->loadSave(bob, "slot"));
    EXPECT_FALSE(store->deleteSave(bob, "slot"));
    // Bob's first commit of the name is his own first version, not a stale one of Alice's.
    const CommitResult bobs = commit(bob, "slot", 0, 1, "bob's");
    EXPECT_EQ(bobs.kept, CommitKept::Incoming);
    EXPECT_EQ(bobs.save.version, 1);
    EXPECT_EQ(store->loadSave(alice, "slot")->data, "alice's");
    EXPECT_TRUE(store->deleteSave(bob, "slot"));
    EXPECT_TRUE(store->loadSave(alice, "slot"));
}

TEST_P(KwservicesStoreTest, SavesAreListedMostRecentFirstAndDeletedOnce) {
    const std::int64_t alice = account("Alice");
    commit(alice, "old", 0, 1, "a", 1000);
    commit(alice, "newest", 0, 1, "b", 3000);
    commit(alice, "middle", 0, 1, "c", 2000);
    const std::vector<SavedGame> saves = store->listSaves(alice, 10);
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].name, "newest");
    EXPECT_EQ(saves[1].name, "middle");
    EXPECT_EQ(saves[2].name, "old");
    EXPECT_EQ(saves[0].modifiedUnixMs, 3000);
    EXPECT_EQ(store->listSaves(alice, 2).size(), 2u);

    EXPECT_TRUE(store->deleteSave(alice, "middle"));
    EXPECT_FALSE(store->deleteSave(alice, "middle"));
    EXPECT_FALSE(store->loadSave(alice, "middle"));
    // A device that read the deleted save writes it anew.
    const CommitResult again = commit(alice, "middle", 4, 1, "d");
    EXPECT_EQ(again.kept, CommitKept::Incoming);
    EXPECT_EQ(again.save.version, 1);
}

TEST_P(KwservicesStoreTest, TheBestScoreIsKeptPerBoard) {
    const std::int64_t alice = account("Alice");
    EXPECT_EQ(store->submitScore(kBoard, alice, 50, 1), 50);
    EXPECT_EQ(store->submitScore(kBoard, alice, 30, 2), 50);
    EXPECT_EQ(store->submitScore(kBoard, alice, 70, 3), 70);
    EXPECT_EQ(store->submitScore("other", alice, 5, 4), 5);
    EXPECT_EQ(store->scoreOf(kBoard, alice)->score, 70);
    EXPECT_EQ(store->scoreOf("other", alice)->score, 5);
}

TEST_P(KwservicesStoreTest, EqualScoresShareARankInTheOrderTheyWereReached) {
    const std::int64_t alice = account("Alice");
    const std::int64_t bob = account("Bob");
    const std::int64_t carol = account("Carol");
    const std::int64_t dave = account("Dave");
    store->submitScore(kBoard, carol, 80, 10);
    store->submitScore(kBoard, dave, 50, 11);
    store->submitScore(kBoard, bob, 80, 12);
    store->submitScore(kBoard, alice, 100, 13);
    // A lower score later does not move Carol behind Bob.
    store->submitScore(kBoard, carol, 10, 14);

    const std::vector<ScoreEntry> top = store->topScores(kBoard, 10);
    EXPECT_EQ(namesOf(top), (std::vector<std::string>{"Alice", "Carol", "Bob", "Dave"}));
    EXPECT_EQ(ranksOf(top), (std::vector<std::int64_t>{1, 2, 2, 4}));
    EXPECT_EQ(top[1].accountId, carol);
    EXPECT_EQ(top[1].score, 80);
    EXPECT_EQ(namesOf(store->topScores(kBoard, 2)), (std::vector<std::string>{"Alice", "Carol"}));

    const auto bobs = store->scoreOf(kBoard, bob);
    ASSERT_TRUE(bobs);
    EXPECT_EQ(bobs->rank, 2);
    EXPECT_EQ(bobs->name, "Bob");
    EXPECT_EQ(store->scoreOf(kBoard, dave)->rank, 4);
}

TEST_P(KwservicesStoreTest, TheRowsAroundAPlayerStopAtTheEndsOfTheBoard) {
    const std::vector<std::int64_t> ids = board({90, 80, 70, 70, 70, 40, 30});
    struct Case {
        std::size_t player;
        int count;
        std::vector<std::string> names;
        std::vector<std::int64_t> ranks;
    };
    const std::vector<Case> cases = {
        {0, 2, {"p0", "p1", "p2"}, {1, 2, 3}},
        {6, 2, {"p4", "p5", "p6"}, {3, 6, 7}},
        {3, 2, {"p1", "p2", "p3", "p4", "p5"}, {2, 3, 3, 3, 6}},
        {4, 1, {"p3", "p4", "p5"}, {3, 3, 6}},
        {5, 0, {"p5"}, {6}},
        {3, 10, {"p0", "p1", "p2", "p3", "p4", "p5", "p6"}, {1, 2, 3, 3, 3, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("p" + std::to_string(c.player) + " count " + std::to_string(c.count));
        const std::vector<ScoreEntry> around = store->scoresAround(kBoard, ids[c.player], c.count);
        EXPECT_EQ(namesOf(around), c.names);
        EXPECT_EQ(ranksOf(around), c.ranks);
    }
}

TEST_P(KwservicesStoreTest, RanksFollowEveryChangeOfTheBoardFromThisStoreOrAnother) {
    const std::vector<std::int64_t> ids = board({50, 40, 30});
    const auto other = kwservices::openStore(database->location());
    EXPECT_EQ(store->scoreOf(kBoard, ids[2])->rank, 3);
    EXPECT_EQ(other->scoreOf(kBoard, ids[2])->rank, 3);

    store->submitScore(kBoard, ids[2], 45, 10);
    store->submitScore(kBoard, ids[1], 35, 11);  // no change
    EXPECT_EQ(store->scoreOf(kBoard, ids[2])->rank, 2);
    EXPECT_EQ(other->scoreOf(kBoard, ids[2])->rank, 2);

    other->submitScore(kBoard, ids[1], 60, 12);
    const std::int64_t newcomer = account("newcomer");
    other->submitScore(kBoard, newcomer, 50, 13);
    for (Store* reader : {store.get(), other.get()}) {
        const std::vector<ScoreEntry> around = reader->scoresAround(kBoard, ids[0], 1);
        EXPECT_EQ(namesOf(around), (std::vector<std::string>{"p1", "p0", "newcomer"}));
        EXPECT_EQ(ranksOf(around), (std::vector<std::int64_t>{1, 2, 2}));
        EXPECT_EQ(reader->scoreOf(kBoard, ids[2])->rank, 4);
    }
}

TEST_P(KwservicesStoreTest, AnAccountWithoutAScoreHasNoRowOnTheBoard) {
    board({10, 20});
    const std::int64_t alice = account("Alice");
    EXPECT_FALSE(store->scoreOf(kBoard, alice));
    EXPECT_TRUE(store->scoresAround(kBoard, alice, 2).empty());
    EXPECT_FALSE(store->scoreOf(kBoard, 424242));
    EXPECT_TRUE(store->topScores("empty", 10).empty());
}

TEST_P(KwservicesStoreTest, ConnectionsLostWhenTheDatabaseRestartsAreMadeAgain) {
    if (GetParam().name == "Sqlite") GTEST_SKIP() << "a SQLite file has no connections to lose";
    const std::int64_t alice = account("Alice");
    commit(alice, "slot", 0, 1, "before");
    // What a restart or a failover does to every session of the store.
    database->execute(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_EQ(commit(alice, "slot", 1, 2, "after").save.version, 2);
    EXPECT_EQ(store->loadSave(alice, "slot")->data, "after");
}

TEST_P(KwservicesStoreTest, CommitsRacingOnOneSaveLoseNoWinner) {
    const std::int64_t alice = account("Alice");
    constexpr int kThreads = 6;
    constexpr int kCommits = 25;
    struct Attempt {
        std::int64_t playTimeMs;
        CommitResult result;
    };
    std::vector<std::vector<Attempt>> attempts(kThreads);
    onThreads(kThreads, [&](Store& own, int t) {
        for (int i = 0; i < kCommits; ++i) {
            // Each device read some version a while ago; play times differ across all commits.
            const std::int64_t base = own.loadSave(alice, "slot").value_or(SavedGame{}).version;
            const std::int64_t playTime = (i * kThreads + t) * (i % 2 ? 1 : 3) + 1;
            const auto r = own.commitSave(alice, {"slot", "", std::to_string(playTime), base, playTime, i}, 16);
            if (r) attempts[static_cast<std::size_t>(t)].push_back({playTime, *r});
        }
    });

    std::set<std::int64_t> versionsWritten;
    std::size_t kept = 0;
    for (const auto& own : attempts) {
        EXPECT_EQ(own.size(), static_cast<std::size_t>(kCommits));
        for (const Attempt& a : own) {
            if (a.result.kept == CommitKept::Stored) {
                EXPECT_GE(a.result.save.playTimeMs, a.playTimeMs) << "a longer play time lost";
                continue;
            }
            EXPECT_EQ(a.result.save.playTimeMs, a.playTimeMs);
            ++kept;
            versionsWritten.insert(a.result.save.version);
        }
    }
    const auto final = store->loadSave(alice, "slot");
    ASSERT_TRUE(final);
    // Every kept commit got a version of its own, one after another, and the last one written
    // is what the store holds.
    EXPECT_EQ(versionsWritten.size(), kept);
    EXPECT_EQ(final->version, static_cast<std::int64_t>(kept));
    EXPECT_EQ(final->data, std::to_string(final->playTimeMs));
}

TEST_P(KwservicesStoreTest, NewSavesRacingForTheLastPlacesStayWithinTheLimit) {
    const std::int64_t alice = account("Alice");
    std::atomic<int> made{0};
    onThreads(6, [&](Store& own, int t) {
        for (int i = 0; i < 5; ++i)
            if (own.commitSave(alice, {"s" + std::to_string(t) + "_" + std::to_string(i), "", "x", 0, 1, 1}, 16))
                ++made;
    });
    EXPECT_EQ(made.load(), 16);
    EXPECT_EQ(store->listSaves(alice, 100).size(), 16u);
}

TEST(KwservicesStoreLocationTest, ALocationNamingNoUsableStoreIsRefusedWithoutRepeatingAPassword) {
    const std::vector<std::string> refused = {
        "mysql://kw:s3cret@127.0.0.1/kw",
        "sqlite:",
        "sqlite::memory:",
        // Nothing listens on port 1 of loopback.
        "postgres:host=127.0.0.1 port=1 user=kw password=s3cret connect_timeout=2",
        "postgres:postgresql://kw:s3cret@127.0.0.1:1/kw?connect_timeout=2",
    };
    for (const std::string& location : refused) {
        try {
            kwservices::openStore(location);
            ADD_FAILURE() << location << " was opened";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
        }
    }
}

const StoreKind kSqlite{"Sqlite", [] { return std::make_unique<SqliteDatabase>(); }};
const StoreKind kPostgres{"Postgres", [] { return std::make_unique<PostgresDatabase>(); },
                          test::PostgresProcess::installed()};

INSTANTIATE_TEST_SUITE_P(Stores, KwservicesStoreTest, ::testing::Values(kSqlite, kPostgres),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) { return kind.param.name; });

}  // namespace
