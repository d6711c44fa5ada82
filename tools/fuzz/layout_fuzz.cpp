// Feeds arbitrary bytes to the reading of a saved layout or a network placement: the input is
// split at its first two newlines into the unit, cell and orientation lists.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/LayoutCodec.h"

namespace {

LayoutBoard board() {
    LayoutBoard b;
    b.unitSizes = {{"TANK_1d", 3}, {"RL_1d", 3}, {"VTB_1d", 2}, {"TRUCK_1d", 2}, {"CANNON_1d", 5}, {"VBL_1d", 1}};
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LayoutBoard kBoard = [] {
        spdlog::set_level(spdlog::level::off);
        return board();
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\n');
    const std::size_t second = first == std::string::npos ? std::string::npos : input.find('\n', first + 1);
    LayoutStrings strings;
    strings.units = input.substr(0, first);
    if (first != std::string::npos) strings.cells = input.substr(first + 1, second - first - 1);
    if (second != std::string::npos) strings.orientations = input.substr(second + 1);

    const LayoutReading reading = LayoutCodec::read(strings, kBoard);
    const BoardState placed = LayoutCodec::toBoard(reading, kBoard);
    // Every kept entry stands on the board clear of the others, so the board holds them all.
    if (placed.units().size() != reading.placed.size()) std::abort();
    if (reading.refused && !reading.placed.empty()) std::abort();
    // A kept layout written out again reads back the same.
    std::vector<LayoutEntry> kept;
    for (const LayoutPlacement& p : reading.placed) kept.push_back(p.entry);
    const LayoutReading again = LayoutCodec::read(LayoutCodec::encode(kept), kBoard);
    if (again.placed.size() != reading.placed.size() || again.skipped() != 0) std::abort();
    return 0;
}
