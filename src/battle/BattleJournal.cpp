/*
 * Keeps at most one replay record for this engine and turns it into a file when the battle ends. A
 * record starts with open, gathers layouts, first turn and actions, and leaves through close,
 * which writes it and trims the folder, or through discard, which drops it. The recording calls
 * test for a record themselves, so callers need not ask first.
 */
#include "battle/BattleJournal.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "battle/ReplayFile.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"

void BattleJournal::recordLayout(playerTurnEnum side, const std::string& units, const std::string& cells,
                                 const std::string& orientation) {
    // The reference reaches into the engine's own optional, and the condition then tests whether
    // it holds a record. A second layout for the same side replaces the first.
    if (std::optional<ReplayRecord>& record = record_.value())
        record->layouts[sideIndex(side)] = LayoutStrings{units, cells, orientation};
}

void BattleJournal::recordFirstTurn(playerTurnEnum side) {
    if (std::optional<ReplayRecord>& record = record_.value()) record->firstTurn = side;
}

void BattleJournal::recordAction(playerTurnEnum side, const std::string& tile, int card, int rndm1, int rndm2,
                                 int rndm3) {
    std::optional<ReplayRecord>& record = record_.value();
    if (!record) return;
    if (record->actions.size() >= ReplayRecord::kMaxActions) {
        // A replay so long would be refused on reading; what came before is still worth keeping.
        if (record->actions.size() == ReplayRecord::kMaxActions)
            spdlog::warn("The replay holds {} actions, its most: later ones are not recorded",
                         ReplayRecord::kMaxActions);
        return;
    }
    record->actions.push_back({side, tile, card, {rndm1, rndm2, rndm3}});
}

void BattleJournal::open(ReplayRecord header) { record_ = std::optional<ReplayRecord>(std::move(header)); }

bool BattleJournal::isOpen() { return record_.value().has_value(); }

const ReplayRecord* BattleJournal::current() {
    const std::optional<ReplayRecord>& record = record_.value();
    return record ? &*record : nullptr;
}

void BattleJournal::keepActions(std::size_t count) {
    std::optional<ReplayRecord>& record = record_.value();
    // Only shortens: with 12 actions and a count of 10 the last two go, while a count of 12 or
    // more changes nothing.
    if (record && record->actions.size() > count) record->actions.resize(count);
}

void BattleJournal::discard() { record_.value().reset(); }

std::filesystem::path BattleJournal::close(const ReplayResult& result, bool finished,
                                           const std::filesystem::path& folder) {
    // The journal is emptied before anything can fail, so a failed write leaves no record open and
    // a second close returns an empty path.
    std::optional<ReplayRecord> record = std::exchange(record_.value(), std::nullopt);
    if (!record) return {};
    // Cut short by the bound, the battle's end is not in the record.
    record->finished = finished && record->actions.size() < ReplayRecord::kMaxActions;
    record->result = result;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path path = freshName(folder, record->mode);
    // When the folder could not be made, the write is not even tried.
    if (error || !ReplayFile::write(path, *record)) {
        spdlog::error("The replay could not be written to {}", path.string());
        return {};
    }
    spdlog::info("Replay of the {} battle written to {}", record->mode, path.string());
    // Reached only after a successful write, so a failed one costs no older replay.
    removeOldest(folder);
    return path;
}

std::filesystem::path BattleJournal::defaultFolder() {
    return std::filesystem::path(engine::Engine::current().prefs().path()).parent_path() / "replays";
}

// "20261224-031522-123-001-solo.json": names sort in the order the battles ended.
std::filesystem::path BattleJournal::freshName(const std::filesystem::path& folder, const std::string& mode) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The part below a second, 0 to 999, which the time stamp cannot carry.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // UTC keeps the names in order when the local clock changes for summer time.
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char base[48];
    // Zero padding matters for sorting by name: 7 becomes 007 and comes before 123.
    std::snprintf(base, sizeof base, "%s-%03d", stamp, static_cast<int>(millis));
    // A sequence number keeps battles ended within one millisecond apart, and in order by name.
    std::filesystem::path path;
    // The empty path lets the first pass run; after that n rises for as long as the name is taken.
    for (int n = 1; path.empty() || std::filesystem::exists(path); ++n) {
        char sequence[16];
        std::snprintf(sequence, sizeof sequence, "%03d", n);
        path = folder / (std::string(base) + "-" + sequence + "-" + mode + ".json");
    }
    return path;
}

void BattleJournal::removeOldest(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> replays;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".json") replays.push_back(entry.path());
    if (replays.size() <= kKept) return;
    std::sort(replays.begin(), replays.end());
    // Adding kKept to i avoids an unsigned subtraction. With 23 files, i takes 0 to 2 and the
    // three oldest go.
    for (std::size_t i = 0; i + kKept < replays.size(); ++i) std::filesystem::remove(replays[i], error);
}
