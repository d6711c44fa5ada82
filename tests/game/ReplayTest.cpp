// Replays: a solo battle played by AutoPlayer writes one, and a playback in a second engine ends
// with the same winner and the same cells fired at; so do those both devices of a local-network
// battle write, which agree; damaged or foreign files are refused; the local-network command line
// checks the host it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/OptionChecks.h"
#include "battle/AutoPlayer.h"
#include "battle/BattleJournal.h"
#include "battle/OwnedCardsCodec.h"
#include "battle/ReplayCheck.h"
#include "battle/ReplayDirector.h"
#include "battle/ReplayError.h"
#include "battle/ReplayFile.h"
#include "battle/cartesManager.h"
#include "battle/plateau.h"
#include "battle/sharedData.h"
#include "game/LanBattleFixture.h"
#include "scenes/ReplayGameScene.h"
#include "support/CommandRun.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Upper limit handed to runUntil both when a battle is first played and when it is played back.
// The wait ends as soon as its condition holds, so a larger value costs nothing unless a battle
// hangs.
constexpr double kBattleSeconds = 3000;

// A missing "replays" folder gives an empty list, because directory_iterator would throw on it.
// The last test below relies on this to show that no replay was written. The order of the paths is
// unspecified, so callers may use the count, or the single entry, but not a position.
std::vector<fs::path> replaysIn(const fs::path& dataDir) {
    std::vector<fs::path> files;
    if (!fs::exists(dataDir / "replays")) return files;
    for (const auto& entry : fs::directory_iterator(dataDir / "replays")) files.push_back(entry.path());
    return files;
}

// A player who has seen the tutorial, owns every card and may play five, at the home screen's
// choice of mode.
void prepare(test::Harness& h, int level, bool cards) {
    h.returningPlayer();
    h.prefs().setInt("neplg", 1);
    h.prefs().setInt("rkcoef", 5);
    ownedcards::Entries owned;
    // The index into the entries doubles as the card id, and each slot gets the marker built from
    // that id and the ownership multiplier, so no card is left out whatever the size of the table.
    for (std::size_t id = 0; id < owned.size(); ++id)
        owned[id] = ownedcards::markerOf(static_cast<int>(id), cartesManager::kOwnershipMultiplier);
    h.prefs().setString("poca", ownedcards::encode(owned));
    h.chooseMode({.computerLevel = level, .cards = cards});
}

// Loads "SoloGame" with AutoPlayer playing player one.
void startAutoplayedBattle(test::Harness& h) {
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper. The
    // callers therefore put their own ASSERT on the runUntil that follows.
    ASSERT_TRUE(h.loadScene("SoloGame"));
    // createGameObject is not told which engine to use, so the harness is entered first and the
    // scope is held until the component has been added.
    auto scope = h.enter();
    engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
}

// Throws rather than asserts, since ASSERT macros cannot be used in a function that returns a
// value. GoogleTest reports the exception as a failure of the running test.
ReplayRecord onlyReplay(test::Harness& h) {
    const std::vector<fs::path> files = replaysIn(h.dataDir());
    // None and several are both errors: a battle that wrote nothing and one that wrote twice each
    // stop here, with the number found in the message.
    if (files.size() != 1) throw std::runtime_error(std::to_string(files.size()) + " replays written, not one");
    return ReplayFile::read(files.front());
}

// Plays the record back in an engine of its own; the state the playback ended in. The player's
// own record of battles is left as it was.
ReplayResult playBack(const ReplayRecord& record, bool& matched) {
    // This harness is separate from the one that played the battle, which may still be alive in
    // the caller. The verdict goes out through `matched` and the end state is returned, so a
    // caller can check the director's judgement and the result independently.
    test::Harness h;
    // These two values are markers, read again once the playback is over: a playback that wrote
    // either preference would show as a change from 7 or 1. "lastWinner" is never set here, so it
    // must still be absent afterwards.
    h.prefs().setInt("kwNbPL", 7);
    h.prefs().setInt("kwHQbEG", 1);
    {
        // The record is handed over before "ReplayGame" is loaded, and the inner block leaves the
        // engine again before loadScene is called.
        auto scope = h.enter();
        setReplayToPlay(record, false);
    }
    EXPECT_TRUE(h.loadScene("ReplayGame"));
    // The verdict is an optional that stays empty while the playback runs, so the wait ends on a
    // match and on a difference alike. EXPECT is used because the function returns a value and
    // must go on to its end.
    EXPECT_TRUE(h.runUntil([] { return ReplayDirector::verdict().has_value(); }, kBattleSeconds));
    EXPECT_EQ(h.prefInt("kwNbPL"), 7);
    EXPECT_EQ(h.prefInt("kwHQbEG"), 1);
    EXPECT_FALSE(h.hasPref("lastWinner"));
    auto scope = h.enter();
    // A playback that never reached a verdict counts as not matching.
    matched = ReplayDirector::verdict().value_or(false);
    // Without a manager there is no board to read, and an empty result is returned in place of a
    // crash, so the caller's comparison reports the failure.
    const GamePlateauManager* m = sharedData::manager();
    return m ? ReplayCheck::resultOf(*m) : ReplayResult{};
}

// One set of parameters for the test below. `computerCards` is kept apart from `cards` because
// allowing cards does not by itself mean that the computer plays one.
struct BattleCase {
    int level;
    bool cards;
    bool computerCards;  // the computer plays cards in this battle (the easy one does in half)
};

class ReplayOfBattle : public ::testing::TestWithParam<BattleCase> {};

TEST_P(ReplayOfBattle, PlaysBackToTheSameEnd) {
    test::Harness h;
    prepare(h, GetParam().level, GetParam().cards);
    startAutoplayedBattle(h);
    // The instance is tested first because the predicate may run while no board exists.
    ASSERT_TRUE(h.runUntil([] { return plateau::Instance && plateau::Instance->gameState == gameStateEnum::GameOver; },
                           kBattleSeconds));
    // runUntil returns as soon as the state is GameOver; the engine runs a little longer before
    // the replay is looked for on disk.
    h.seconds(0.1);
    const ReplayRecord record = onlyReplay(h);
    EXPECT_TRUE(record.finished);
    EXPECT_EQ(record.mode, "solo");
    EXPECT_EQ(record.level, GetParam().level);
    EXPECT_EQ(record.cards, GetParam().cards);
    EXPECT_NE(record.result.winner, "none");
    // Index 0 is playerOne's side and index 1 playerTwo's, in layouts as in results.
    EXPECT_FALSE(record.layouts[1].units.empty());
    bool computerActed = false;
    std::array<bool, 2> cardPlayed{false, false};
    for (const ReplayAction& action : record.actions) {
        computerActed = computerActed || action.side == playerTurnEnum::playerTwo;
        // Card ids start at 0 and -1 stands for an action without a card, so the test is >= 0:
        // card 0 counts as played.
        if (action.card >= 0) cardPlayed[sideIndex(action.side)] = true;
    }
    EXPECT_TRUE(computerActed);
    // Works both ways: with cards allowed AutoPlayer must have played at least one, and with cards
    // off the record must hold none for its side.
    EXPECT_EQ(cardPlayed[0], GetParam().cards);
    EXPECT_EQ(cardPlayed[1], GetParam().computerCards);

    bool matched = false;
    // Two checks on one playback: the director's own verdict, then the end state compared here
    // with the recorded one. A verdict that was wrongly positive would still be caught by the
    // second.
    const ReplayResult played = playBack(record, matched);
    EXPECT_TRUE(matched);
    EXPECT_EQ(played, record.result);
}

// Level 2 runs without and with cards, level 0 with cards. A case with `cards` false needs
// `computerCards` false too, since no card may then appear on either side.
INSTANTIATE_TEST_SUITE_P(Solo, ReplayOfBattle,
                         ::testing::Values(BattleCase{2, false, false}, BattleCase{2, true, true},
                                           BattleCase{0, true, true}));

// Leaving the scene takes the place of a game over: the replay must still be written, marked
// unfinished and with no winner, and its playback must match at the point where the battle
// stopped.
TEST(Replay, ABattleLeftBeforeItsEndIsWrittenUnfinishedAndPlaysBackToWhereItWasLeft) {
    test::Harness h;
    prepare(h, 1, true);
    startAutoplayedBattle(h);
    ASSERT_TRUE(h.runUntil(
        [] {
            // Both pointers may be null while the scene is starting. Six recorded actions make
            // sure there is something to play back, and the Playing state makes sure the battle
            // has not ended by itself.
            const ReplayRecord* record = BattleJournal::current();
            const plateau* m = plateau::Instance.get();
            return record && record->actions.size() >= 6 && m && m->gameState == gameStateEnum::Playing;
        },
        kBattleSeconds));
    ASSERT_TRUE(h.loadScene("Cartes"));
    const ReplayRecord record = onlyReplay(h);
    EXPECT_FALSE(record.finished);
    EXPECT_EQ(record.result.winner, "none");

    bool matched = false;
    const ReplayResult played = playBack(record, matched);
    EXPECT_TRUE(matched);
    EXPECT_EQ(played, record.result);
}

// A record nobody could have played: the playback stops at the action at fault and says why.
TEST(Replay, AnActionTheBattleCannotTakeEndsThePlaybackAsDiffering) {
    // `said` is the text expected in the log, where actions are numbered from 1: the single action
    // at index 0 is "action 1".
    struct Fault {
        ReplayAction action;
        const char* said;
    };
    // An action lists its side, cell, card (-1 for none) and three values. The same cell serves
    // both faults: R2C3 lies on playerOne's board, so playerOne may not fire at it. For playerTwo
    // it is a proper target, but the record keeps the default first turn, which is playerOne's.
    const std::vector<Fault> faults = {
        {{playerTurnEnum::playerOne, "R2C3", -1, {0, 0, 0}}, "action 1 fires at R2C3, on its own side's board"},
        {{playerTurnEnum::playerTwo, "R2C3", -1, {0, 0, 0}}, "action 1 is playerTwo's, but the turn is playerOne's"},
    };
    for (const Fault& fault : faults) {
        ReplayRecord record;
        record.level = 2;
        // The three strings are parallel lists split by '|': the first unit, TANK_1d, stands at
        // the first cell, R2C3, with the first orientation, 0. All three need the same number of
        // entries, six here.
        record.layouts[0] = {"TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d", "R2C3|R4C3|R6C2|R8C2|R5C7|R9C9",
                             "0|0|0|0|0|0"};
        record.layouts[1] = {"TANK_2d|RL_2d|VTB_2d|TRUCK_2d|CANNON_2d|VBL_2d", "K2Q3|K4Q3|K6Q2|K8Q2|K5Q7|K9Q9",
                             "0|0|0|0|0|0"};
        record.actions = {fault.action};
        // Created before the playback, so that the message logged during it is captured. Each
        // fault gets a fresh capture, and its count starts from nothing.
        const test::LogCapture log;
        bool matched = true;
        playBack(record, matched);
        EXPECT_FALSE(matched) << fault.said;
        // Exactly one: the playback must report the fault and stop, not repeat it on later frames.
        EXPECT_EQ(log.count(fault.said), 1) << fault.said;
    }
}

TEST(Replay, OnlyTheNewestReplaysAreKept) {
    const test::TempFolder folder("kw-replays");
    test::Harness h;
    auto scope = h.enter();
    std::vector<fs::path> written;
    // Three more than the limit are written, so the first three must be gone at the end and the
    // last must remain. They follow each other at once, so the pruning has to tell older from
    // newer even among files written almost together.
    for (std::size_t i = 0; i < BattleJournal::kKept + 3; ++i) {
        BattleJournal::open({});
        // The folder is passed explicitly, which keeps these files out of the harness's own data
        // folder. An empty path means that nothing was written.
        written.push_back(BattleJournal::close({}, false, folder.path()));
        ASSERT_FALSE(written.back().empty());
    }
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path());
    EXPECT_EQ(left.size(), BattleJournal::kKept);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(written[i])) << written[i];
    EXPECT_TRUE(fs::exists(written.back()));
}

// A small valid replay as JSON, for the refusals below to damage one field at a time.
json validReplay() {
    // Fields not set here keep their defaults, and encode writes them out, so the document is
    // complete. There are two actions, one for each side, so that a refusal can damage either and
    // check that the message names the right one.
    ReplayRecord record;
    record.layouts[0] = {"TANK_1d|VBL_1d", "R2C3|R9C9", "0|1"};
    record.layouts[1] = {"TANK_2d", "K5Q5", "1"};
    record.actions.push_back({playerTurnEnum::playerOne, "K5Q5", -1, {0, 1, 2}});
    record.actions.push_back({playerTurnEnum::playerTwo, "R2C3", 3, {1, 0, 7}});
    return json::parse(ReplayFile::encode(record));
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    ReplayRecord record;
    record.mode = "local";
    record.cards = true;
    record.cardsAllowed = 2;
    // Above 2147483647, the largest signed 32-bit number, yet within the unsigned range: reading
    // the seed back as a signed int would fail here.
    record.seed = 4000000000u;
    record.firstTurn = playerTurnEnum::playerTwo;
    record.layouts[0] = {"TANK_1d", "R2C3", "0"};
    // Values at the edges: 15 is the highest card accepted, and the three numbers include a
    // negative one and the largest 32-bit int.
    record.actions.push_back({playerTurnEnum::playerTwo, "K1Q9", 15, {-1, 2147483647, 0}});
    record.finished = true;
    // The first pair of lists holds the destroyed units of each side, the second the cells fired
    // at on each board. One side's destroyed list is empty on purpose, since an empty list must
    // survive the round trip too.
    record.result = {"playerTwo", {{{"TANK_1d"}, {}}}, {{{"R2C3", "R2C4"}, {"K1Q1"}}}};
    const ReplayRecord back = ReplayFile::decode(ReplayFile::encode(record));
    // Comparing the texts covers whatever encode writes. The actions and the result are then
    // compared as structures, which also catches a value that encode left out, as both texts would
    // lack it and agree.
    EXPECT_EQ(ReplayFile::encode(back), ReplayFile::encode(record));
    EXPECT_EQ(back.actions, record.actions);
    EXPECT_EQ(back.result, record.result);
}

struct Refusal {
    const char* name;
    std::function<std::string()> text;
    const char* said;  // part of the message
};

// `change` is captured by copy because the returned function outlives the argument, which is a
// temporary at each call below. Every call starts from a new valid document, so one case's damage
// never reaches another.
std::function<std::string()> damaged(const std::function<void(json&)>& change) {
    return [change] {
        json document = validReplay();
        change(document);
        return document.dump();
    };
}

TEST(ReplayFileTest, RefusesWhatItCannotPlay) {
    // Several cases sit just past a limit: rows 0 and 10 on a board whose rows run from 1 to 9,
    // card 16 after 15, and 1LL << 40, which is 1099511627776 and does not fit a 32-bit int. In
    // the messages "actions[1]" and "value 2" count from 0.
    const std::vector<Refusal> refusals = {
        {"not JSON", [] { return std::string("{\"format\": "); }, "not JSON"},
        {"empty", [] { return std::string(); }, "not JSON"},
        {"a list", [] { return std::string("[1, 2]"); }, "not an object"},
        {"foreign", damaged([](json& d) { d["format"] = "other-game"; }), "not a replay of this game"},
        {"newer version", damaged([](json& d) { d["version"] = 2; }), "version 2"},
        {"no actions", damaged([](json& d) { d.erase("actions"); }), "no field 'actions'"},
        {"no result", damaged([](json& d) { d.erase("result"); }), "no field 'result'"},
        {"seed as text", damaged([](json& d) { d["seed"] = "12"; }), "'seed' is not a whole number"},
        {"unknown mode", damaged([](json& d) { d["mode"] = "online"; }), "not solo or local"},
        {"cell off the board", damaged([](json& d) { d["actions"][0]["cell"] = "K10Q5"; }), "K10Q5"},
        {"cell of no board", damaged([](json& d) { d["actions"][1]["cell"] = "Z1Y1"; }), "actions[1]"},
        {"card beyond 15", damaged([](json& d) { d["actions"][0]["card"] = 16; }), "'card' is 16"},
        {"two values", damaged([](json& d) {
             d["actions"][0]["values"] = {1, 2};
         }),
         "three numbers"},
        {"value too large", damaged([](json& d) { d["actions"][0]["values"][2] = 1LL << 40; }), "value 2"},
        {"unknown side", damaged([](json& d) { d["actions"][0]["side"] = "playerThree"; }), "playerThree"},
        {"layout off the board", damaged([](json& d) { d["layouts"]["playerTwo"]["cells"] = "K0Q1"; }), "K0Q1"},
        {"too many actions", damaged([](json& d) {
             // Added to the two actions already there, this makes kMaxActions + 2, over the limit
             // even though each action is valid by itself.
             for (std::size_t i = 0; i < ReplayRecord::kMaxActions; ++i) d["actions"].push_back(d["actions"][0]);
         }),
         "more than"},
    };
    // The undamaged document must be accepted first; otherwise the cases below could be refused
    // for a reason unrelated to their damage.
    EXPECT_NO_THROW(ReplayFile::decode(validReplay().dump()));
    for (const Refusal& refusal : refusals) {
        try {
            // Only ReplayError is caught, so decode has to turn the JSON library's own exceptions
            // into it. Any other type escapes the loop and fails the test.
            ReplayFile::decode(refusal.text());
            ADD_FAILURE() << refusal.name << ": accepted";
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(refusal.said), std::string::npos) << refusal.name << ": " << e.what();
        }
    }
}

TEST(ReplayFileTest, AMissingFileIsRefusedWithItsName) {
    try {
        ReplayFile::read("/nonexistent/kw-replay.json");
        ADD_FAILURE() << "accepted";
    } catch (const ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/kw-replay.json"), std::string::npos) << e.what();
    }
}

TEST(JoinOption, AcceptsHostsAndPortsAndRefusesTheRest) {
    // A CLI11 validator returns an empty string for input it accepts and the error message
    // otherwise.
    const CLI::Validator check = optionChecks::hostAndPort();
    // The port is optional and runs from 1 to 65535. An IPv6 address needs brackets when a port
    // follows, as in [::1]:9000; without them the whole of ::1 is the host.
    for (std::string good : {"192.168.1.20", "10.0.0.1", "127.0.0.1:47778", "game-box.local", "[::1]:9000", "::1",
                             "host:1", "host:65535"}) {
        EXPECT_EQ(check(good), "") << good;
    }
    // Next to the ports just out of range, 0 and 65536, stand an empty port, an empty host, an
    // unclosed bracket, a space and a host with a non-ASCII letter, written as its two UTF-8
    // bytes.
    for (std::string bad :
         {"", "host:0", "host:65536", "host:", "a b", "10.0.0.1:x", "[::1", ":47778", "host:-5", "h\xC3\xA9te"}) {
        EXPECT_NE(check(bad).find("expected HOST[:PORT]"), std::string::npos) << bad;
    }
}

// The app as a user runs it, its art cache and preferences in `folder`.
test::CommandRun runApp(const fs::path& folder, const std::string& arguments) {
    // The display variables are removed and SDL is given offscreen, software and dummy drivers, so
    // no screen or sound device is needed. Paths stand in single quotes so that spaces survive the
    // shell, while `arguments` is pasted as it is and callers quote their own paths. KW_APP_PATH
    // is a string literal, joined to its neighbours at compile time.
    return test::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
        "SDL_AUDIODRIVER=dummy XDG_CACHE_HOME='" +
        (folder / "cache").string() + "' '" KW_APP_PATH "' --data-dir '" + (folder / "data").string() + "' " +
        arguments);
}

TEST(ReplayApp, HelpListsTheReplayAndLocalNetworkOptions) {
    const test::TempFolder folder("kw-replay-app");
    const test::CommandRun help = runApp(folder.path(), "--help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    for (const char* option : {"--replay", "--host", "--join", "--lan-port", "--lan-discovery-port", "--lan-broadcast"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

TEST(ReplayApp, RefusesABadReplayOrJoinAddressWithExitCodeTwo) {
    const test::TempFolder folder("kw-replay-app");
    const fs::path bad = folder.path() / "bad.json";
    // The format is right and every other field is missing, so the version must be checked before
    // the fields for the message to say "version 9". The temporary stream closes at the end of the
    // statement, and the file is complete before the app reads it.
    std::ofstream(bad) << "{\"format\": \"kwbattle-replay\", \"version\": 9}";
    const test::CommandRun replay =
        runApp(folder.path(), "--offscreen --replay '" + bad.string() + "' --quit-after-battle");
    // Exit code 2 stands for input that was refused. It differs from 1, which the next test
    // expects for a replay that ran but ended otherwise.
    EXPECT_EQ(replay.exitCode, 2) << replay.output;
    EXPECT_NE(replay.output.find("version 9"), std::string::npos) << replay.output;
    const test::CommandRun join = runApp(folder.path(), "--offscreen --join 'host:99999'");
    EXPECT_EQ(join.exitCode, 2) << join.output;
    EXPECT_NE(join.output.find("expected HOST[:PORT]"), std::string::npos) << join.output;
}

// Headless, the exit code tells whether the playback ended as recorded.
TEST(ReplayApp, PlaysAReplayHeadlessAndExitsWithWhetherItMatched) {
    const test::TempFolder folder("kw-replay-app");
    ReplayRecord record;
    {
        // The harness lives in this block only: the record is copied out and the engine is gone
        // before the app is started.
        test::Harness h;
        prepare(h, 2, false);
        startAutoplayedBattle(h);
        ASSERT_TRUE(
            h.runUntil([] { return plateau::Instance && plateau::Instance->gameState == gameStateEnum::GameOver; },
                       kBattleSeconds));
        h.seconds(0.1);
        record = onlyReplay(h);
    }
    ASSERT_TRUE(ReplayFile::write(folder.path() / "good.json", record));
    // Removes one cell from those fired at on playerTwo's board. The actions are untouched, so the
    // playback runs as before and its end differs from the record by that cell alone.
    record.result.attackedCells[1].pop_back();
    ASSERT_TRUE(ReplayFile::write(folder.path() / "altered.json", record));
    // Begins with the quote that closes the path opened by "--replay '" in both commands below.
    const std::string options = "' --offscreen --width 320 --height 180 --quit-after-battle";
    const test::CommandRun good =
        runApp(folder.path(), "--replay '" + (folder.path() / "good.json").string() + options);
    EXPECT_EQ(good.exitCode, 0) << good.output;
    EXPECT_NE(good.output.find("matches the record"), std::string::npos) << good.output;
    const test::CommandRun altered =
        runApp(folder.path(), "--replay '" + (folder.path() / "altered.json").string() + options);
    EXPECT_EQ(altered.exitCode, 1) << altered.output;
    EXPECT_NE(altered.output.find("differs from the record: cells fired at on playerTwo's board"), std::string::npos)
        << altered.output;
}

// Names as the other device gives them: its own board (R, C) is this one's opponent board (K, Q),
// its own units (_1d) this one's opponent units (_2d), its player one this one's player two.
std::string otherUnit(std::string unit) {
    // One branch at most is taken, so a _1d turned into _2d is not turned back. TANK_1d becomes
    // TANK_2d, and a name with neither suffix is returned unchanged.
    if (const auto at = unit.rfind("_1d"); at != std::string::npos)
        unit.replace(at, 3, "_2d");
    else if (const auto theirs = unit.rfind("_2d"); theirs != std::string::npos)
        unit.replace(theirs, 3, "_1d");
    return unit;
}

std::string otherCell(std::string cells) {
    // Each letter is swapped once, from its original value, so R2C3|R4C3 becomes K2Q3|K4Q3. Digits
    // and separators pass through, which lets the same function take one cell or a joined list.
    for (char& c : cells) c = c == 'R' ? 'K' : c == 'K' ? 'R' : c == 'C' ? 'Q' : c == 'Q' ? 'C' : c;
    return cells;
}

std::vector<std::string> otherNames(std::vector<std::string> names, std::string (*rename)(std::string)) {
    std::transform(names.begin(), names.end(), names.begin(), rename);
    // Sorted after the renaming, because new names may order differently. The other record's list
    // is compared as it stands, so the lists in a result must already be sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// Unlike otherNames, this keeps the order: units, cells and orientations are matched by position,
// and sorting one of them would break the pairing.
std::string otherUnits(const std::string& joined) {
    std::string out;
    std::stringstream in(joined);
    for (std::string unit; std::getline(in, unit, '|');) out += (out.empty() ? "" : "|") + otherUnit(unit);
    return out;
}

playerTurnEnum otherSide(playerTurnEnum side) {
    return side == playerTurnEnum::playerOne ? playerTurnEnum::playerTwo : playerTurnEnum::playerOne;
}

// The same battle as the other device recorded it, each side seen from there.
void expectSameBattle(const ReplayRecord& mine, const ReplayRecord& theirs) {
    EXPECT_EQ(theirs.firstTurn, otherSide(mine.firstTurn));
    // Assumes that there is a winner: "none" would be mapped to "playerOne". The caller checks
    // this for both records first.
    EXPECT_EQ(theirs.result.winner, mine.result.winner == "playerOne" ? "playerTwo" : "playerOne");
    for (std::size_t i = 0; i < 2; ++i) {
        // A side's index is mirrored as well: what is at 0 in one record is at 1 in the other.
        const std::size_t other = 1 - i;
        EXPECT_EQ(otherUnits(mine.layouts[i].units), theirs.layouts[other].units);
        EXPECT_EQ(otherCell(mine.layouts[i].cells), theirs.layouts[other].cells);
        EXPECT_EQ(mine.layouts[i].orientations, theirs.layouts[other].orientations);
        EXPECT_EQ(otherNames(mine.result.attackedCells[i], otherCell), theirs.result.attackedCells[other]);
        EXPECT_EQ(otherNames(mine.result.destroyedUnits[i], otherUnit), theirs.result.destroyedUnits[other]);
    }
    // Every action reaches both devices in the order the host relays them, with the same fields.
    ASSERT_EQ(mine.actions.size(), theirs.actions.size());
    for (std::size_t i = 0; i < mine.actions.size(); ++i) {
        // Only the side is flipped. The cell is compared unrenamed, unlike the cells in layouts
        // and results, and so are the card and the three values.
        ReplayAction seenThere = mine.actions[i];
        seenThere.side = otherSide(seenThere.side);
        EXPECT_EQ(theirs.actions[i], seenThere) << "action " << i + 1;
    }
}

class LanReplay : public lan_pair::LanBattleFixture {};

// Both devices of a whole battle, AutoPlayer on each side.
TEST_F(LanReplay, BothDevicesWriteReplaysThatPlayBackToTheSameEndAndAgreeWithEachOther) {
    open(true);
    autoplay(host);
    autoplay(client);
    ASSERT_TRUE(both([this] { return over(host) && over(client); }, 900)) << "the battle did not end";
    // The predicate is never true, so this runs both devices for the full 0.2 s; its result is
    // ignored on purpose.
    both([] { return false; }, 0.2);
    // Each device has a data folder of its own, so each must hold exactly one replay.
    const ReplayRecord hostRecord = onlyReplay(host), clientRecord = onlyReplay(client);
    for (const ReplayRecord* record : {&hostRecord, &clientRecord}) {
        EXPECT_EQ(record->mode, "local");
        EXPECT_TRUE(record->cards);
        EXPECT_TRUE(record->finished);
        EXPECT_NE(record->result.winner, "none");
        bool matched = false;
        // playBack sets `matched`, so this line has to come before the check of it.
        EXPECT_EQ(playBack(*record, matched), record->result);
        EXPECT_TRUE(matched);
    }
    expectSameBattle(hostRecord, clientRecord);

    const test::TempFolder folder("kw-replay-app");
    ASSERT_TRUE(ReplayFile::write(folder.path() / "local.json", clientRecord));
    const test::CommandRun run =
        runApp(folder.path(), "--replay '" + (folder.path() / "local.json").string() +
                                  "' --offscreen --width 320 --height 180 --quit-after-battle");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("matches the record"), std::string::npos) << run.output;
}

TEST_F(LanReplay, ABattleWonBecauseTheOtherLeftDuringThePlacementWritesNoReplay) {
    open(false);
    both([] { return false; }, 1);  // the waiting dialog goes
    host.tap("boutonRetour");
    // The host has left, and the client must be told so within the time limit before its dialog
    // can be tapped away.
    ASSERT_TRUE(both([this] { return dialogShown(client, true); }, 4));
    client.tap("HasLeftOk");
    ASSERT_TRUE(both([this] { return over(client) && dialogShown(client, false); }, 2));
    // Gives the host time to get back to the menu before the folders are read; the outcome of the
    // wait itself is not checked.
    both([this] { return host.activeScene() == "MainMenu"; }, 3);
    // The client's battle does count as over here, so the end of a battle alone must not be enough
    // to write a replay.
    EXPECT_TRUE(replaysIn(client.dataDir()).empty());
    EXPECT_TRUE(replaysIn(host.dataDir()).empty());
}

}  // namespace
