/*
 * Runs the preferences store against real SQLite files and checks what a second store reads back
 * from the same path. Most tests follow one pattern: open a store, change values, end it by scope
 * or reset so that its destructor writes what is pending, then open the path again. The others
 * disturb the file in between, by a killed process, overwritten pages, an injected write fault, a
 * foreign lock or a folder put in its place. In those cases the values must stay readable in
 * memory, the log must say so once, and a later save must bring the file up to date.
 */
#include "platform/prefs/PreferencesStore.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "support/LogCapture.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;
using engine::PreferencesStore;

namespace {

using test::LogCapture;
using test::ScopedEnv;

// Reads the whole file without newline translation, so comparisons are byte for byte. A file that
// cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the file's contents and closes it before returning, so a store opened next sees the
// complete bytes. The string is written by its length, so NUL bytes inside it are kept.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The process id and two random numbers keep the folders of parallel or repeated runs
        // apart, so no run starts with an older run's store.
        dir_ = fs::temp_directory_path() /
               ("kw-prefs-" + std::to_string(getpid()) + "-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The overload taking an error code doesn't throw, so a failed clean-up cannot turn a
        // finished test into a failure.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string file(const std::string& relative = "prefs.sqlite") const { return (dir_ / relative).string(); }

    // The files beside `path` named "<path>.damaged-<digits>".
    static std::vector<fs::path> damagedCopies(const std::string& path) {
        // The parent folder must exist, as the directory iterator throws otherwise. With
        // "prefs.sqlite", a file "prefs.sqlite.damaged-1700" is counted, while
        // "prefs.sqlite.damaged-1700-journal" is not, because its ending holds more than digits.
        const fs::path p(path);
        const std::string prefix = p.filename().string() + ".damaged-";
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(p.parent_path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // starts-with test.
            if (name.rfind(prefix, 0) != 0) continue;
            const std::string stamp = name.substr(prefix.size());
            if (!stamp.empty() && stamp.find_first_not_of("0123456789") == std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
};

TEST_F(PreferencesStoreTest, ValuesOfEachKindSurviveAReopen) {
    const std::string path = file("nested/deeper/prefs.sqlite");  // folders are created
    {
        auto store = PreferencesStore::open(path);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->path(), path);
        store->setInt("tune", 1234);
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setFloat("mainMusic", 0.75f);
        store->setFloat("inf", std::numeric_limits<float>::infinity());
        // SQLite stores a NaN bound as a number as NULL, so this value comes back only if the
        // store carries it across the file with care for that case.
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setString("kWUserNkName", "Renée");
        store->setString("empty", "");
        store->setString("replacedKind", "text");
        store->setInt("replacedKind", 9);  // a later set of another kind wins
        EXPECT_TRUE(store->save());
    }
    auto store = PreferencesStore::open(path);
    EXPECT_EQ(store->getInt("tune"), 1234);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_FLOAT_EQ(store->getFloat("mainMusic"), 0.75f);
    EXPECT_EQ(store->getFloat("inf"), std::numeric_limits<float>::infinity());
    // A NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    EXPECT_EQ(store->getString("kWUserNkName"), "Renée");
    EXPECT_TRUE(store->hasKey("empty"));
    // An empty text is a stored value: the default must not replace it.
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->getInt("replacedKind"), 9);
    EXPECT_FALSE(store->hasKey("neverSet"));
    EXPECT_EQ(store->getInt("neverSet", -3), -3);
}

TEST_F(PreferencesStoreTest, KeysAndTextsFromOutsideAreStoredVerbatim) {
    // Texts that break a store which builds SQL by joining strings, stops at a NUL or assumes
    // short values. The NUL text is given its length, 3 + 1 + 6 = 10, because a string made from
    // the bare literal would end after "nul".
    const std::vector<std::string> texts{
        "",
        "it's \"quoted\"",
        "x'); DROP TABLE prefs; --",
        std::string("nul\0inside", 10),
        "日本語 ✓ émoji 🎯",
        std::string(300000, 'z'),  // spans overflow pages
    };
    {
        auto store = PreferencesStore::open(file());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Each text serves as key and as value. The "n" in front keeps the number's key apart
            // from the text's own key; for the empty text it is just "n".
            store->setString(texts[i], texts[i]);
            store->setInt("n" + texts[i], static_cast<int>(i));
        }
        ASSERT_TRUE(store->save());
    }
    auto store = PreferencesStore::open(file());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->getString(texts[i], "missing"), texts[i]);
        EXPECT_EQ(store->getInt("n" + texts[i], -1), static_cast<int>(i));
    }
    // The NUL key is its own key, not a prefix of another.
    EXPECT_FALSE(store->hasKey("nul"));
}

// No save is called after the second round of changes in the first block, so what the next store
// reads was written by the destructor. "a" was already in the file and its deletion must reach it.
TEST_F(PreferencesStoreTest, DestructionWritesPendingSetsAndDeletions) {
    {
        auto store = PreferencesStore::open(file());
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->setInt("c", 3);
        ASSERT_TRUE(store->save());
        store->deleteKey("a");
        store->setInt("d", 4);
        store->setInt("e", 5);
        store->deleteKey("e");  // set and deleted between saves: never reaches the file
    }
    {
        auto store = PreferencesStore::open(file());
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_FALSE(store->hasKey("e"));
        EXPECT_EQ(store->getInt("b"), 2);
        EXPECT_EQ(store->getInt("d"), 4);
        // The order matters: deleteAll must clear the rows saved by the earlier stores, and the
        // value set after it must survive. Writing the two the other way round would lose "after".
        store->deleteAll();
        store->setString("after", "kept");
    }
    auto store = PreferencesStore::open(file());
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_FALSE(store->hasKey("c"));
    EXPECT_FALSE(store->hasKey("d"));
    EXPECT_EQ(store->getString("after"), "kept");
}

// A process killed in the middle of a save, with part of the rows already spilled to the file,
// must leave exactly the previous save behind.
TEST_F(PreferencesStoreTest, CrashInTheMiddleOfASaveLeavesThePreviousSave) {
    const std::string path = file();
    {
        auto store = PreferencesStore::open(path);
        store->setInt("coins", 100);
        store->setString("name", "first");
        ASSERT_TRUE(store->save());
    }
    // The first store is closed before the fork and the child opens its own, since an SQLite
    // connection must not be carried into a child process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = PreferencesStore::open(path);
        store->setInt("coins", 999);
        store->deleteKey("name");
        // 64 values of 256 KiB make 16 MiB, far more than SQLite's default page cache of about 2
        // MB, so pages have to go to the file before the commit.
        for (int i = 0; i < 64; ++i)
            store->setString("big" + std::to_string(i), std::string(std::size_t{256} * 1024, 'b'));
        // The hook is called during the save with the number of writes so far. Leaving through
        // _exit with 0 from inside it is the proof the parent looks for that the save was under
        // way.
        store->setWriteFaultForTesting([](std::size_t written) {
            if (written == 48) _exit(0);  // dies here: no rollback, no destructor
            return false;
        });
        store->save();
        // Reached only if save returned, and 3 tells the parent so. _exit also keeps the child
        // from going on into the test framework and TearDown, which would delete the folder both
        // processes use.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not stop inside its save";
    // The journal holds the old contents of overwritten pages. SQLite finds it at the next open
    // and rolls the half-written transaction back, which is what brings "coins" back to 100 below.
    EXPECT_TRUE(fs::exists(path + "-journal")) << "the interrupted transaction left no journal";

    auto store = PreferencesStore::open(path);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("coins"), 100);
    EXPECT_EQ(store->getString("name"), "first");
    for (int i = 0; i < 64; ++i) ASSERT_FALSE(store->hasKey("big" + std::to_string(i))) << i;
    // Recovery must come from the journal. Setting the file aside as damaged would also give a
    // working store, but without the previous save.
    EXPECT_TRUE(damagedCopies(path).empty());
}

// Each path fails for a different reason, and in each case open still returns a usable store that
// keeps values in memory. The store must also leave alone whatever it found at the path.
TEST_F(PreferencesStoreTest, UnopenablePathPlaysOnInMemory) {
    std::error_code ec;
    writeFile(dir_ / "plainFile", "not a folder");
    fs::create_directories(dir_ / "aFolder");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"parent is a regular file", file("plainFile/prefs.sqlite")},
        {"path is a folder", file("aFolder")},
        {"path links to a device", file("toDevice")},
        {"empty path", ""},
    };
    // The table above holds only path texts, so the link can be made after it, as long as it
    // exists before the loop opens it.
    fs::create_symlink("/dev/null", dir_ / "toDevice");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto store = PreferencesStore::open(c.path);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->path(), c.path);
        EXPECT_EQ(log.count("Preferences store " + c.path + " cannot be opened"), 1);
        store->setInt("vctr", 7);
        store->setString("kWUserNkName", "Ann");
        EXPECT_EQ(store->getInt("vctr"), 7);
        EXPECT_EQ(store->getString("kWUserNkName"), "Ann");
        EXPECT_FALSE(store->save());
        // This shorter text matches "cannot be opened" as well as "cannot be written", so the
        // failed save after the failed open must not add a line of its own.
        EXPECT_EQ(log.count("cannot be"), 1) << "one line, not one per save";
    }
    EXPECT_EQ(readFile(dir_ / "plainFile"), "not a folder");
    EXPECT_TRUE(fs::is_empty(dir_ / "aFolder"));
    EXPECT_FALSE(fs::exists(file("toDevice-journal"), ec)) << "a journal was left beside the device";
    EXPECT_TRUE(fs::is_symlink(dir_ / "toDevice"));
    EXPECT_TRUE(damagedCopies(file("aFolder")).empty());
}

TEST_F(PreferencesStoreTest, DamagedFileIsKeptAsideAndAFreshStoreWorks) {
    // A real store with one page overwritten keeps a valid header. Page 2 is the table's root, which
    // loading reads; page 3 is the key index's root, which only the integrity check reads.
    auto realStoreWithBrokenPage = [this](int pageNumber) {
        const std::string source = file("source" + std::to_string(pageNumber) + ".sqlite");
        {
            // The inner block ends the store, whose destructor writes the rows, before the file is
            // read below.
            auto store = PreferencesStore::open(source);
            for (int i = 0; i < 200; ++i) store->setString("k" + std::to_string(i), std::string(100, 'v'));
        }
        std::string bytes = readFile(source);
        const std::size_t page = 4096;
        const std::size_t begin = page * static_cast<std::size_t>(pageNumber - 1);
        if (bytes.size() < begin + page) return std::string("store too small to damage");
        // The cast keeps the low eight bits, so the pattern varies from byte to byte. At byte 4096
        // the product 28672 has a low byte of 0 and the page starts with 0xA5, which is no valid
        // SQLite page type.
        for (std::size_t i = begin; i < begin + page; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "this is not a database at all\n"},
        {"SQLite magic then garbage", std::string("SQLite format 3\0", 16) + std::string(8192, '\x7f')},
        {"table page broken", realStoreWithBrokenPage(2)},
        {"index page broken", realStoreWithBrokenPage(3)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file("case" + std::to_string(n++) + ".sqlite");
        writeFile(path, c.bytes);
        LogCapture log;
        {
            auto store = PreferencesStore::open(path);
            EXPECT_TRUE(store->persistent());
            // With only the index page broken the rows themselves are still in the file, yet the
            // store starts empty: a file that fails the check is replaced as a whole.
            EXPECT_FALSE(store->hasKey("k0"));
            EXPECT_EQ(log.count("Preferences store " + path + " is damaged"), 1);
            EXPECT_EQ(log.count("cannot be"), 0);
            store->setInt("rkcoef", 3);
            EXPECT_TRUE(store->save());
        }
        const auto copies = damagedCopies(path);
        ASSERT_EQ(copies.size(), 1u);
        // The copy must equal the damaged file byte for byte, so that its contents can still be
        // recovered by hand.
        EXPECT_EQ(readFile(copies[0]), c.bytes);

        auto reopened = PreferencesStore::open(path);
        EXPECT_TRUE(reopened->persistent());
        EXPECT_EQ(reopened->getInt("rkcoef"), 3);
        EXPECT_EQ(damagedCopies(path).size(), 1u) << "the fresh store was taken for damaged";
    }
}

// SQLite takes a file of zero bytes for an empty database, so nothing is set aside and the first
// save fills it.
TEST_F(PreferencesStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    writeFile(file(), "");
    {
        auto store = PreferencesStore::open(file());
        EXPECT_TRUE(store->persistent());
        store->setInt("nepl", 1);
    }
    EXPECT_TRUE(damagedCopies(file()).empty());
    EXPECT_EQ(PreferencesStore::open(file())->getInt("nepl"), 1);
}

// A getter returns the stored value only when its kind matches. Even the number 5 is not widened
// for getFloat, which gives its default 2.5, while hasKey looks at the key alone.
TEST_F(PreferencesStoreTest, ValueOfAnotherKindReadsAsTheDefault) {
    {
        auto store = PreferencesStore::open(file());
        store->setInt("int", 5);
        store->setFloat("float", 1.5f);
        store->setString("string", "12");
    }
    auto store = PreferencesStore::open(file());  // the kinds come back from the file too
    EXPECT_EQ(store->getString("int", "d"), "d");
    EXPECT_FLOAT_EQ(store->getFloat("int", 2.5f), 2.5f);
    EXPECT_EQ(store->getInt("float", 7), 7);
    EXPECT_EQ(store->getString("float", "d"), "d");
    EXPECT_EQ(store->getInt("string", 7), 7);  // no parsing of "12"
    EXPECT_FLOAT_EQ(store->getFloat("string", 2.5f), 2.5f);
    EXPECT_TRUE(store->hasKey("string"));
}

// Twelve changes are pending: one deletion, a new value for "kept" and ten new keys. The fault in
// the middle must undo those already written, and the store must still hold the full list for the
// retry.
TEST_F(PreferencesStoreTest, FailedSaveRollsBackEveryRowAndALaterSaveRetries) {
    const std::string path = file();
    auto store = PreferencesStore::open(path);
    store->setInt("a", 1);
    store->setInt("kept", 1);
    ASSERT_TRUE(store->save());

    store->deleteKey("a");
    store->setInt("kept", 2);
    for (int i = 0; i < 10; ++i) store->setInt("new" + std::to_string(i), i);
    bool failing = true;
    // Returning true makes the save fail at that write. The flag is captured by reference so the
    // test can end the fault later, and the reset further down ends the store before the flag goes
    // out of scope.
    store->setWriteFaultForTesting([&failing](std::size_t written) { return failing && written == 5; });

    LogCapture log;
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(store->save());
    EXPECT_EQ(log.count("Preferences store " + path + " cannot be written"), 1);
    // persistent follows the latest attempt to write: it is false after the failure and true again
    // once a save succeeds.
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getInt("kept"), 2);
    EXPECT_EQ(store->getInt("new9"), 9);
    {
        // A second store on the same path sees the file as it is on disk: still the first save,
        // with "a" present and none of the new keys.
        auto reader = PreferencesStore::open(path);
        EXPECT_EQ(reader->getInt("a"), 1);
        EXPECT_EQ(reader->getInt("kept"), 1);
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(reader->hasKey("new" + std::to_string(i))) << i;
    }

    failing = false;
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(store->persistent());
    store.reset();
    auto reader = PreferencesStore::open(path);
    EXPECT_FALSE(reader->hasKey("a"));
    EXPECT_EQ(reader->getInt("kept"), 2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(reader->getInt("new" + std::to_string(i), -1), i);
}

// Another process holding the file: an exclusive lock, as a second game or a backup tool takes.
class ForeignLock {
public:
    // SQLite keeps the locks of two connections apart even inside one process, so this connection
    // shuts the store out as another program would. The checks are EXPECT because the ASSERT
    // macros return from the function, which a constructor does not allow.
    explicit ForeignLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~ForeignLock() { release(); }
    // Ending the transaction gives up the lock. The pointer is cleared so that the destructor does
    // nothing after an explicit release.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Covers a lock present when the store opens and one taken later. While the file cannot be read,
// changes are kept in memory; after the release the first save must read the file's rows and lay
// those changes over them.
TEST_F(PreferencesStoreTest, LockedFileIsWrittenOnceTheLockIsGone) {
    const std::string path = file();
    {
        auto store = PreferencesStore::open(path);
        store->setInt("tune", 10);
        store->setInt("vctr", 3);
        store->setInt("dfts", 1);
    }
    LogCapture log;
    ForeignLock lockedAtStart(path);
    auto store = PreferencesStore::open(path);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.count("Preferences store " + path + " is locked by another process"), 1);
    EXPECT_EQ(log.count("cannot be opened"), 0);
    store->setInt("vctr", 4);
    // The row for "dfts" has not been read yet, so the store has to remember the deletion itself.
    // Otherwise the value 1 would come back when the file is read in.
    store->deleteKey("dfts");
    store->setString("kWUserNkName", "Ann");
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(store->save());

    lockedAtStart.release();
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("tune"), 10) << "the file's rows are read in once it opens";
    EXPECT_EQ(store->getInt("vctr"), 4) << "what the run changed wins over the file";
    EXPECT_FALSE(store->hasKey("dfts"));

    // A lock taken in the middle of the run: the save fails at once and the last save lands it.
    ForeignLock lockedMidRun(path);
    store->setInt("xprc", 20);
    EXPECT_FALSE(store->save());
    EXPECT_EQ(store->getInt("xprc"), 20);
    lockedMidRun.release();
    // The destructor makes the last save, now that the lock is gone, and this is what puts "xprc"
    // into the file.
    store.reset();

    auto reopened = PreferencesStore::open(path);
    EXPECT_EQ(reopened->getInt("tune"), 10);
    EXPECT_EQ(reopened->getInt("vctr"), 4);
    EXPECT_FALSE(reopened->hasKey("dfts"));
    EXPECT_EQ(reopened->getString("kWUserNkName"), "Ann");
    EXPECT_EQ(reopened->getInt("xprc"), 20);
    EXPECT_TRUE(damagedCopies(path).empty()) << "a locked file was taken for damaged";
    EXPECT_EQ(log.count("cannot be opened"), 0);
}

// The file vanishes and a folder takes its name, so writing fails until the folder is removed. The
// store must then write "tune" again, although it was saved once and not changed since.
TEST_F(PreferencesStoreTest, FileReplacedByAFolderKeepsValuesInMemoryUntilItCanWrite) {
    const std::string path = file();
    auto store = PreferencesStore::open(path);
    store->setInt("tune", 10);
    ASSERT_TRUE(store->save());

    fs::remove(path);
    fs::create_directory(path);
    store->setInt("xprc", 20);
    LogCapture log;
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(store->save());
    EXPECT_EQ(log.count("Preferences store " + path + " cannot be written"), 1);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getInt("tune"), 10);
    EXPECT_EQ(store->getInt("xprc"), 20);

    // Removing a folder this way works only when it is empty, so this also fails if a save left
    // something inside it.
    fs::remove(path);
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(store->persistent());
    store.reset();
    // The new file holds every value, not only those changed since the failure.
    auto reopened = PreferencesStore::open(path);
    EXPECT_EQ(reopened->getInt("tune"), 10);
    EXPECT_EQ(reopened->getInt("xprc"), 20);
}

TEST_F(PreferencesStoreTest, FolderRemovedMidGameIsWrittenAnewWithEveryValue) {
    const std::string path = file("data/prefs.sqlite");
    auto store = PreferencesStore::open(path);
    store->setInt("tune", 10);
    ASSERT_TRUE(store->save());

    // The store must notice that its file is gone. If it went on writing to a deleted file, save
    // could report success while the reopened store found neither value.
    fs::remove_all(dir_ / "data");
    store->setInt("xprc", 20);
    EXPECT_TRUE(store->save());
    store.reset();
    auto reopened = PreferencesStore::open(path);
    EXPECT_EQ(reopened->getInt("tune"), 10);
    EXPECT_EQ(reopened->getInt("xprc"), 20);
}

TEST_F(PreferencesStoreTest, InMemoryStoreNeedsNoFile) {
    auto store = PreferencesStore::inMemory();
    EXPECT_FALSE(store->persistent());
    store->setString("poca", "1|2");
    // With no file to write, save has nothing that can fail and returns true. This differs from a
    // store whose path could not be opened, where it returns false.
    EXPECT_TRUE(store->save());
    EXPECT_EQ(store->getString("poca"), "1|2");
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("poca"));
}

// A missing optional stands for an unset variable, which is a different input from an empty one;
// the table checks that both lead to the same fallback. With neither folder usable, the file name
// joins the application's name and lands in the working folder.
TEST(PreferencesStoreDefaultPath, FollowsXdgThenHomeThenWorkingFolder) {
    const struct {
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {"/x/data", "/home/u", "/x/data/kw/prefs.sqlite"},
        {std::nullopt, "/home/u", "/home/u/.local/share/kw/prefs.sqlite"},
        {"", "/home/u", "/home/u/.local/share/kw/prefs.sqlite"},              // empty means unset
        {"relative/dir", "/home/u", "/home/u/.local/share/kw/prefs.sqlite"},  // relative is invalid
        {std::nullopt, std::nullopt, "./kw-prefs.sqlite"},
        {std::nullopt, "", "./kw-prefs.sqlite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " xdg=" + c.xdg.value_or("<unset>") + " home=" + c.home.value_or("<unset>"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferencesStore::defaultPath("kw"), c.expected);
    }
}

}  // namespace
