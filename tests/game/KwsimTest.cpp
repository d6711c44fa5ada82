// kwsim's reference strategies on seeded fleets, and the program itself: its report depends on
// the seed only, never on the number of threads, and --json is one object.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Fleet.h"
#include "ShotStrategy.h"
#include "battle/Footprint.h"
#include "support/CommandRun.h"

namespace {

// Our six units (1, 2, 2, 3, 3 cells and the five-cell T) placed at random without overlap.
std::vector<FleetUnit> randomFleet(unsigned seed) {
    // The order of draws from this one generator (row, column, then direction, once per attempt)
    // settles the layout, so an added or moved draw gives each seed another fleet. The
    // distribution's mapping is left to the standard library, so layouts may also differ between
    // toolchains.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(0, Fleet::kSide - 1);
    std::vector<bool> taken(Fleet::kCells, false);
    std::vector<FleetUnit> units;
    // These sizes add up to 16 cells, the lower bound the tests below use.
    for (const int size : {5, 3, 3, 2, 2, 1}) {
        for (;;) {
            const int row = coordinate(rng), col = coordinate(rng);
            FleetUnit unit{"unit" + std::to_string(units.size()), {}, 0};
            // The direction is drawn once, before the first step. A step off the board or onto a
            // taken cell ends the walk and leaves the unit short.
            for (const Footprint::Step s : Footprint::steps(size, rng() % 2 == 0)) {
                const int r = row + s.dRow, c = col + s.dCol;
                if (r < 0 || r >= Fleet::kSide || c < 0 || c >= Fleet::kSide) break;
                // Cells are numbered row by row: on a side of 9, row 2 column 3 is cell 21.
                const int cell = r * Fleet::kSide + c;
                if (taken[static_cast<std::size_t>(cell)]) break;
                unit.cells.push_back(cell);
            }
            // A short unit, such as a three-cell one stopped by the edge after two, is dropped and
            // drawn again. Cells are marked as taken only after this check, so a failed attempt
            // blocks nothing.
            if (unit.cells.size() != static_cast<std::size_t>(size)) continue;
            for (int cell : unit.cells) taken[static_cast<std::size_t>(cell)] = true;
            units.push_back(std::move(unit));
            break;
        }
    }
    return units;
}

// Shots to destroy the fleet of `seed`; the fleet refuses a cell fired twice or off the board.
int shotsToWin(const std::string& name, unsigned seed) {
    Fleet fleet(randomFleet(seed));
    // The sizes must match those in randomFleet, since the strategy is told of them apart from the
    // fleet. An unknown name gives null, which the next line would dereference.
    const auto strategy = ShotStrategy::create(name, seed, {5, 3, 3, 2, 2, 1});
    return ShotStrategy::play(*strategy, fleet);
}

using KwsimRun = test::CommandRun;

KwsimRun kwsim(const std::string& arguments) {
    // KWSIM_PATH must be a string literal to join its neighbours. The quotes keep a path with
    // spaces as one word, while the arguments stay outside them to be split, and SDL's dummy
    // driver needs no sound device.
    return test::runCommand("SDL_AUDIODRIVER=dummy '" KWSIM_PATH "' " + arguments);
}

nlohmann::json report(const std::string& arguments) {
    const KwsimRun run = kwsim(arguments + " --json");
    // EXPECT is used because ASSERT cannot return from a function with a result. Output that is
    // not JSON then makes parse throw, which fails the test as well.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = nlohmann::json::parse(run.output);
    // Speeds change from run to run and "threads" echoes the option, so they go before reports are
    // compared. Erasing an absent key does nothing.
    for (const char* timing : {"battles_per_second", "battles_per_second_per_thread", "game_time_ratio", "threads"})
        r.erase(timing);
    return r;
}

}  // namespace

TEST(ReferenceStrategies, FireOnlyFreshCellsOnTheBoardUntilEveryUnitIsDestroyed) {
    for (const char* name : {"random", "hunt", "density"})
        for (unsigned seed = 1; seed <= 12; ++seed) {
            int shots = 0;
            // The fleet reports a repeated or off-board shot by throwing, so a strategy that fires
            // one fails here with its name and seed.
            ASSERT_NO_THROW(shots = shotsToWin(name, seed)) << name << " seed " << seed;
            EXPECT_GE(shots, 16) << name;  // every cell of every unit
            EXPECT_LE(shots, Fleet::kCells) << name;
        }
}

TEST(ReferenceStrategies, DensityBeatsHuntWhichBeatsRandomOnAverage) {
    double random = 0, hunt = 0, density = 0;
    // All three strategies meet the same 40 fleets, so comparing totals is the same as comparing
    // averages.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        random += shotsToWin("random", seed);
        hunt += shotsToWin("hunt", seed);
        density += shotsToWin("density", seed);
    }
    EXPECT_LT(density, hunt);
    EXPECT_LT(hunt, random);
}

TEST(ReferenceStrategies, SameSeedSameGame) { EXPECT_EQ(shotsToWin("density", 7), shotsToWin("density", 7)); }

TEST(ReferenceStrategies, FleetRefusesRepeatedAndOffBoardShotsAndOverlappingUnits) {
    Fleet fleet({{"a", {0, 1}, 0}});
    EXPECT_EQ(fleet.fire(0), FleetShot::Hit);
    EXPECT_THROW(fleet.fire(0), std::invalid_argument);
    EXPECT_THROW(fleet.fire(-1), std::invalid_argument);
    // kCells is one past the last cell, as numbering starts at 0.
    EXPECT_THROW(fleet.fire(Fleet::kCells), std::invalid_argument);
    EXPECT_EQ(fleet.fire(1), FleetShot::Destroyed);
    EXPECT_TRUE(fleet.allDestroyed());
    // The three refused shots are not counted.
    EXPECT_EQ(fleet.shots(), 2);
    EXPECT_THROW(Fleet({{"a", {3}, 0}, {"b", {3, 4}, 0}}), std::invalid_argument);
    EXPECT_EQ(ShotStrategy::create("psychic", 1, {}), nullptr);
}

TEST(Kwsim, ReportIsTheSameWhateverTheNumberOfThreads) {
    const nlohmann::json one = report("--games 4 --level 2 --cards --seed 11 --threads 1");
    const nlohmann::json three = report("--games 4 --level 2 --cards --seed 11 --threads 3");
    // Four games do not divide evenly among three threads, so this also covers an uneven share.
    EXPECT_EQ(one, three);
    EXPECT_EQ(one["ended"], 4);
    EXPECT_GT(one["game_seconds"].get<double>(), 0);
}

TEST(Kwsim, ReferenceStrategyCountsItsShotsOnTheComputersPlacement) {
    const nlohmann::json r = report("--games 3 --level 2 --strategy density --seed 5 --threads 2");
    EXPECT_EQ(r["strategy"], "density");
    EXPECT_EQ(r["ended"], 3);
    EXPECT_GE(r["median_shots_to_win"].get<double>(), 16);
    EXPECT_LE(r["median_shots_to_win"].get<double>(), 81);
}

TEST(Kwsim, RefusesStrategiesWithCardsAndUnknownStrategies) {
    // This calls kwsim directly because report expects exit code 0 and JSON.
    const KwsimRun withCards = kwsim("--games 1 --strategy hunt --cards");
    EXPECT_NE(withCards.exitCode, 0);
    EXPECT_NE(withCards.output.find("without cards"), std::string::npos) << withCards.output;
    EXPECT_NE(kwsim("--games 1 --strategy psychic").exitCode, 0);
}
