/*
 * Reads a battle manager's lists into a ReplayResult and puts into words how two such results
 * differ. The names are sorted as they are gathered, because lists are compared entry by entry and
 * the set differences need sorted input. A recorded result must therefore hold its names in the
 * same order.
 */
#include "battle/ReplayCheck.h"

#include <algorithm>
#include <vector>

#include "battle/GamePlateauManager.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"

namespace {

// A unit counts once its hits reach the cells it occupies: 3 hits on 3 cells do, 2 on 3 do not.
// Null references and objects without a kwUnits are skipped.
std::vector<std::string> destroyed(const std::vector<engine::Ref<engine::GameObject>>& units) {
    std::vector<std::string> names;
    for (const auto& object : units) {
        const kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (unit && unit->nombreDeCasesHit >= unit->nombreDeCasesOcupees) names.push_back(unit->name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> attacked(const engine::OrderedMap<std::string, engine::Ref<kwCase>>& cells) {
    std::vector<std::string> names;
    for (const auto& [name, cell] : cells)
        if (cell && cell->Attacked) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// The entries in one list and not in the other, at most a few, for a message a person reads.
std::string listDifference(const std::vector<std::string>& recorded, const std::vector<std::string>& played) {
    // With A and B recorded and B and C played, the text is "recorded only A, played only C". An
    // empty side reads "none".
    std::vector<std::string> onlyRecorded, onlyPlayed;
    std::set_difference(recorded.begin(), recorded.end(), played.begin(), played.end(),
                        std::back_inserter(onlyRecorded));
    std::set_difference(played.begin(), played.end(), recorded.begin(), recorded.end(), std::back_inserter(onlyPlayed));
    auto join = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
        return text.empty() ? std::string("none") : text;
    };
    return "recorded only " + join(onlyRecorded) + ", played only " + join(onlyPlayed);
}

}  // namespace

ReplayResult ReplayCheck::resultOf(const GamePlateauManager& manager) {
    ReplayResult result;
    const ShotResolver rules = manager.shotResolver();
    // The winner is named by the other side's loss. While neither side has lost, the field keeps
    // the value a new ReplayResult starts with.
    if (rules.lost(playerTurnEnum::playerTwo))
        result.winner = "playerOne";
    else if (rules.lost(playerTurnEnum::playerOne))
        result.winner = "playerTwo";
    result.destroyedUnits = {destroyed(manager.gameUnitsList), destroyed(manager.AiGameUnitsList)};
    result.attackedCells = {attacked(manager.cellsListJ1), attacked(manager.cellsListJ2)};
    return result;
}

std::string ReplayCheck::differences(const ReplayResult& recorded, const ReplayResult& played) {
    std::string text;
    auto add = [&text](const std::string& what) { text += (text.empty() ? "" : "; ") + what; };
    // Only the record's winner is named here, since the director's closing log line gives the
    // played one.
    if (recorded.winner != played.winner) add("the record's winner is " + recorded.winner);
    for (const playerTurnEnum side : {playerTurnEnum::playerOne, playerTurnEnum::playerTwo}) {
        const std::size_t i = sideIndex(side);
        if (recorded.destroyedUnits[i] != played.destroyedUnits[i])
            add(std::string("destroyed units of ") + sideName(side) + ": " +
                listDifference(recorded.destroyedUnits[i], played.destroyedUnits[i]));
        if (recorded.attackedCells[i] != played.attackedCells[i])
            add(std::string("cells fired at on ") + sideName(side) +
                "'s board: " + listDifference(recorded.attackedCells[i], played.attackedCells[i]));
    }
    return text;
}
