#pragma once
// The record of the battle being played in this engine, written as a replay file: the seed, both
// layouts and every action in the fields the devices exchange. The battle managers report to it
// through these calls, which do nothing while no journal is open.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "battle/BattleTypes.h"
#include "battle/ReplayRecord.h"
#include "platform/core/EngineLocal.h"

class BattleJournal {
public:
    // Replays kept in the folder; older ones are removed as new ones come.
    static constexpr std::size_t kKept = 20;

    // A side's placement in the saved-layout form ("|"-joined units, cells and orientations), as
    // named on this device's boards.
    static void recordLayout(playerTurnEnum side, const std::string& units, const std::string& cells,
                             const std::string& orientation);
    // Who fires first, from this device's point of view.
    static void recordFirstTurn(playerTurnEnum side);
    // One action as it arrived, before any renaming of its cell: the side that acts, the cell,
    // the card (-1 for none) and the three shared values.
    static void recordAction(playerTurnEnum side, const std::string& tile, int card, int rndm1, int rndm2, int rndm3);

    // Starts the record of a battle in this engine from its set-up (mode, seed); a record still
    // open is dropped.
    static void open(ReplayRecord header);
    static bool isOpen();
    static const ReplayRecord* current();
    // Drops the actions after the first `count` (those the battle was left in the middle of).
    static void keepActions(std::size_t count);
    // Ends the record without writing it.
    static void discard();
    // Ends the record in the state the battle is in and writes it into `folder`, named by date and
    // mode; the file's path, or empty when no record was open or it could not be written.
    static std::filesystem::path close(const ReplayResult& result, bool finished, const std::filesystem::path& folder);
    // The replays folder beside this engine's preferences store.
    static std::filesystem::path defaultFolder();

private:
    static std::filesystem::path freshName(const std::filesystem::path& folder, const std::string& mode);
    static void removeOldest(const std::filesystem::path& folder);
    static inline engine::EngineLocal<std::optional<ReplayRecord>> record_;
};
