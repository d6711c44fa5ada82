// kwsim: plays whole battles of "SoloGame" headless, the computer against the auto-player, through
// the game's own scene and battle manager, and reports how they went. Each battle has its own
// engine and seed (the base seed plus its number), so the report is the same for a seed whatever
// the number of threads; only the timings differ. With a reference strategy (random firing,
// hunt-and-target, probability-density search) player one's shots are counted on the real
// battle's placement of the computer's units instead, up to the destruction of the last one.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "Fleet.h"
#include "FrameStepper.h"
#include "ShotStrategy.h"
#include "battle/AutoPlayer.h"
#include "battle/IaPlayer.h"
#include "battle/kwCase.h"
#include "battle/plateau.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/prefs/PreferencesStore.h"
#include "records/PersistentManagerScript.h"
#include "scenes/GameScenes.h"

namespace {

// Limit in game time, not wall-clock time. A battle that reaches it keeps ended false and stays
// out of the shot averages and the win rate.
constexpr double kMaxBattleSeconds = 7200;
// Used both as the stored "rkcoef" preference and as the starting count in recordEnd; the two must
// agree or the number of cards played comes out wrong.
constexpr int kCardsAllowed = 5;

struct Options {
    int games = 100;
    int level = 2;
    bool cards = false;
    std::uint32_t seed = 1;
    bool json = false;
    std::string strategy = "auto";
    float hitRate = 0.6f;
    // hardware_concurrency may return 0 when the count is unknown, and at least one thread is
    // needed.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
};

// Result of one battle. An \"auto\" run fills winnerShots and cardsPlayed, a reference strategy
// fills strategyShots; the fields of the other kind keep their defaults. gameSeconds is set even
// when the time limit was reached.
struct Battle {
    bool ended = false;
    bool computerWon = false;
    int winnerShots = 0;    // cells the winner fired at on the loser's board
    int strategyShots = 0;  // a reference strategy's shots to destroy the computer's units
    int cardsPlayed = 0;    // by both sides
    double gameSeconds = 0;
};

int attackedCells(const engine::OrderedMap<std::string, engine::Ref<kwCase>>& board) {
    int n = 0;
    for (const auto& [name, cell] : board) n += cell && cell->Attacked ? 1 : 0;
    return n;
}

// Cell index of a cell of the second board: "K" + row + "Q" + column.
int cellIndex(const std::string& name) {
    // "K3Q7" gives q = 2, row 3 and column 7, so (3 - 1) * 9 + 7 - 1 = 24. The name must have this
    // form, since std::stoi throws when it finds no number.
    const std::size_t q = name.find('Q');
    return (std::stoi(name.substr(1, q - 1)) - 1) * Fleet::kSide + std::stoi(name.substr(q + 1)) - 1;
}

// The computer's units where the battle placed them.
Fleet computerFleet(const plateau& m) {
    // Cells are grouped by the name in OccupiedBy, so two units sharing a name would merge into
    // one.
    std::map<std::string, FleetUnit> units;
    for (const auto& [name, cell] : m.cellsListJ2) {
        if (!cell || !cell->Occupied) continue;
        FleetUnit& unit = units[cell->OccupiedBy];
        unit.name = cell->OccupiedBy;
        unit.cells.push_back(cellIndex(name));
    }
    std::vector<FleetUnit> list;
    list.reserve(units.size());
    for (auto& [name, unit] : units) list.push_back(std::move(unit));
    return Fleet(std::move(list));
}

// The strategy is given only the unit sizes, not their places, and learns the rest from its shots.
// o.strategy must be a name that create knows, because the result is used without a null check;
// the option check in run and the \"auto\" branch in play see to that.
int strategyShots(const Options& o, std::uint32_t seed, const plateau& m) {
    Fleet fleet = computerFleet(m);
    std::vector<int> sizes;
    for (const FleetUnit& u : fleet.units()) sizes.push_back(static_cast<int>(u.cells.size()));
    const auto strategy = ShotStrategy::create(o.strategy, seed, sizes);
    return ShotStrategy::play(*strategy, fleet);
}

void recordEnd(const Options& o, const plateau& m, std::size_t deck, Battle& b) {
    b.ended = true;
    b.computerWon = m.totalP2UnitsLeft <= 0;
    // The winner's shots are the attacked cells on the loser's board, so a computer win is counted
    // on cellsListJ1.
    b.winnerShots = attackedCells(b.computerWon ? m.cellsListJ1 : m.cellsListJ2);
    // The computer's cards are those gone from its deck since the first step; without an IaPlayer
    // they count as 0. With a deck of 6 now at 4, and currentCardsLeft at 3, the sum is 2 + (5 -
    // 3) = 4.
    const std::size_t left = IaPlayer::Instance ? IaPlayer::Instance->IaDeck.size() : deck;
    b.cardsPlayed = static_cast<int>(deck - left) + (o.cards ? kCardsAllowed - m.currentCardsLeft : 0);
}

// A reference strategy needs the battle only until the computer has placed its units.
bool finished(const Options& o, const plateau* m) {
    // A missing battle manager means not finished, so play can dereference the pointer once this
    // returns true.
    if (!m) return false;
    if (o.strategy != "auto") return m->gameState == gameStateEnum::Playing;
    return m->gameState == gameStateEnum::GameOver;
}

// Plays one battle on an engine of its own. The seed, level and card settings are put in place
// before the scene loads, so that whatever it draws or reads while loading already depends on
// them. The auto-player is added to the loaded scene, and watch runs before the first step.
Battle play(const Options& o, std::uint32_t seed) {
    engine::EngineOptions options;
    options.assetDir = KW_DEFAULT_ASSET_DIR;
    engine::Engine e(std::make_unique<engine::HeadlessBackend>(), options);
    auto scope = e.enter();
    engine::Random::seed(seed);
    registerGameScenes(e.scenes());
    PersistentManagerScript::get().IA_Level = o.level;
    PersistentManagerScript::get().playWithCards = o.cards;
    e.prefs().setInt("rkcoef", kCardsAllowed);
    e.scenes().loadSceneNow("SoloGame");
    engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>().hitRate = o.hitRate;
    Battle b;
    FrameStepper stepper;
    stepper.watch(e);
    const double start = engine::Time::timeAsDouble();
    stepper.step(e);  // the components start in it: the computer has chosen its deck after it
    // Taken before the main loop, as recordEnd needs the full deck to tell how many cards were
    // used.
    const std::size_t deck = IaPlayer::Instance ? IaPlayer::Instance->IaDeck.size() : 0;
    while (engine::Time::timeAsDouble() - start < kMaxBattleSeconds) {
        stepper.step(e);
        // Fetched again after each step instead of being kept across frames, as the instance may
        // be null.
        const plateau* m = plateau::Instance.get();
        if (!finished(o, m)) continue;
        if (o.strategy == "auto") {
            recordEnd(o, *m, deck, b);
        } else {
            b.ended = true;
            b.strategyShots = strategyShots(o, seed, *m);
        }
        break;
    }
    // Reached after a finish and after a timeout alike. The first step is included, since start
    // was read before it.
    b.gameSeconds = engine::Time::timeAsDouble() - start;
    return b;
}

// Workers take battle numbers from a shared counter until it passes the last one. Results need no
// lock: the vector has its full size from the start and each number, hence each slot, goes to one
// worker. The seed comes from the number, not the thread, so seed 10 with three games plays 10, 11
// and 12 in whichever order.
std::vector<Battle> playAll(const Options& o) {
    std::vector<Battle> battles(static_cast<std::size_t>(o.games));
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < o.games; i = next++)
            battles[static_cast<std::size_t>(i)] = play(o, o.seed + static_cast<std::uint32_t>(i));
    };
    std::vector<std::thread> pool;
    // No more threads than battles: 3 games with 8 threads allowed start 3.
    for (unsigned t = 0; t < std::min<unsigned>(o.threads, static_cast<unsigned>(o.games)); ++t)
        pool.emplace_back(worker);
    // The workers hold references to next, battles and o, so they must end before this function
    // returns.
    for (auto& t : pool) t.join();
    return battles;
}

// Takes a copy because it sorts. For 38, 41, 44, 50 it returns (41 + 44) / 2.0 = 42.5; dividing by
// an integer would lose the half.
double median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

double mean(const std::vector<int>& v) {
    // The 0.0 start makes the sum a double; an int start would add up in int.
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

nlohmann::json report(const Options& o, const std::vector<Battle>& battles, double wallSeconds) {
    std::vector<int> shots, computerShots;
    int won = 0, ended = 0, cards = 0;
    double gameSeconds = 0;
    for (const Battle& b : battles) {
        // Added before the ended check, so battles that timed out still count towards the game
        // time simulated.
        gameSeconds += b.gameSeconds;
        if (!b.ended) continue;
        ++ended;
        won += b.computerWon ? 1 : 0;
        cards += b.cardsPlayed;
        shots.push_back(o.strategy == "auto" ? b.winnerShots : b.strategyShots);
        // Only recordEnd sets computerWon, so with a reference strategy this list stays empty and
        // the computer's win rate and shot figures are reported as 0.
        if (b.computerWon) computerShots.push_back(b.winnerShots);
    }
    const double perSecond = wallSeconds > 0 ? static_cast<double>(o.games) / wallSeconds : 0;
    // The ratio is game seconds per second of thread time: 600 game seconds in 10 s of wall time
    // with 4 threads give 600 / (10 * 4) = 15. Rates over ended battles or wall time fall back to
    // 0 when the divisor is 0.
    return {{"games", o.games},
            {"level", o.level},
            {"cards", o.cards},
            {"seed", o.seed},
            {"strategy", o.strategy},
            {"hit_rate", o.hitRate},
            {"ended", ended},
            {"computer_win_rate", ended ? static_cast<double>(won) / ended : 0.0},
            {"mean_shots_to_win", mean(shots)},
            {"median_shots_to_win", median(shots)},
            {"computer_mean_shots_to_win", mean(computerShots)},
            {"computer_median_shots_to_win", median(computerShots)},
            {"cards_per_battle", ended ? static_cast<double>(cards) / ended : 0.0},
            {"game_seconds", gameSeconds},
            {"threads", o.threads},
            {"battles_per_second", perSecond},
            {"battles_per_second_per_thread", perSecond / o.threads},
            {"game_time_ratio", wallSeconds > 0 ? gameSeconds / (wallSeconds * o.threads) : 0.0}};
}

}  // namespace

// Returns 0 once the report is printed, 2 for a refused combination of options, and CLI11's own
// exit code when parsing stops the run.
static int run(int argc, char** argv) {
    Options o;
    CLI::App cli{"kwsim: headless battles of the computer against the auto-player"};
    cli.add_option("--games", o.games, "Battles to play")->check(CLI::Range(1, 1000000));
    cli.add_option("--level", o.level, "Computer level: 0 easy, 1 normal, 2 hard")->check(CLI::Range(0, 2));
    cli.add_flag("--cards", o.cards, "Battles with cards");
    cli.add_option("--seed", o.seed, "Seed of the first battle (the next ones count up)");
    cli.add_option("--threads", o.threads, "Battles played at once (default: every core)")
        ->check(CLI::Range(1u, 1024u));
    cli.add_flag("--json", o.json, "Print one JSON object");
    cli.add_option("--strategy", o.strategy,
                   "Player one: auto (the auto-player, in a whole battle) or a reference strategy counted on the "
                   "computer's placement: random, hunt, density")
        ->check(CLI::IsMember({"auto", "random", "hunt", "density"}));
    cli.add_option("--hit-rate", o.hitRate, "Share of the auto-player's shots aimed at a unit")
        ->check(CLI::Range(0.0f, 1.0f));
    // Returns from run on a parse error or a help request. Past this line the range checks hold,
    // so games and threads are at least 1 and can be divided by or cast to unsigned.
    CLI11_PARSE(cli, argc, argv);
    if (o.strategy != "auto" && o.cards) {
        std::cerr << "kwsim: the reference strategies play without cards; drop --cards or use --strategy auto\n";
        return 2;
    }
    // Set before the battles start: spdlog's default logger writes to standard output, where
    // lesser messages would mix with the report.
    spdlog::set_level(spdlog::level::err);
    // steady_clock is not moved by changes to the system time, so the measured span cannot be
    // negative.
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<Battle> battles = playAll(o);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const nlohmann::json r = report(o, battles, wall);
    if (o.json) {
        std::cout << r.dump() << "\n";
        return 0;
    }
    // nlohmann::json keeps object keys sorted, so the lines come out alphabetically, not in the
    // order report lists them. String values print with their quotes.
    for (const auto& [key, value] : r.items()) std::cout << key << ": " << value << "\n";
    return 0;
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& ex) {
        std::cerr << "kwsim: " << ex.what() << "\n";
        return 1;
    }
}
