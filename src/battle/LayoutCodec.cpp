/*
 * Turns a list of unit placements into three bar-separated strings and back, pairing the fields by
 * position. read() is the strict way in: it checks the lengths, splits, then takes the entries in
 * order, tests each against the board's units, its cell names and the cells already claimed, and
 * counts the failures by kind. decode() shares the length check and the split but tests no names
 * or footprints. toBoard() needs a reading made with the same board, since it parses the cell
 * names again with that board's letters and side.
 */
#include "battle/LayoutCodec.h"

#include <algorithm>
#include <charconv>

namespace {

// An empty string gives no fields, not one empty field; otherwise there is one field more than
// there are bars, so "a||b" gives "a", "" and "b".
std::vector<std::string> splitFields(const std::string& joined) {
    std::vector<std::string> fields;
    if (joined.empty()) return fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = joined.find('|', start);
        // At the last field bar is npos, and substr cuts the huge count at the end of the string.
        fields.push_back(joined.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return fields;
}

std::string joinFields(const std::vector<LayoutEntry>& entries, std::string (*field)(const LayoutEntry&)) {
    std::string joined;
    for (const LayoutEntry& e : entries) {
        if (!joined.empty()) joined += '|';
        joined += field(e);
    }
    return joined;
}

// Reads a positive decimal without sign or leading zero at `at`; advances past it.
bool readNumber(const std::string& s, std::size_t& at, int& value) {
    // from_chars itself would take "-3" or "03"; refusing them leaves one spelling per cell, which
    // anyClaimed needs because it compares names as text. A number too large for int fails below.
    if (at >= s.size() || s[at] < '1' || s[at] > '9') return false;
    const char* begin = s.data() + at;
    const auto [end, error] = std::from_chars(begin, s.data() + s.size(), value);
    if (error != std::errc{}) return false;
    at += static_cast<std::size_t>(end - begin);
    return true;
}

bool readLetters(const std::string& s, std::size_t& at, const std::string& letters) {
    // compare throws if at lies past the end, but at only moves over characters already matched,
    // so it is at most the size.
    if (s.compare(at, letters.size(), letters) != 0) return false;
    at += letters.size();
    return true;
}

std::vector<std::string> coveredCells(const LayoutEntry& entry, const Footprint& fp) {
    std::vector<std::string> covered{entry.cell};
    for (const std::string* role : {&fp.avant, &fp.apres, &fp.avantGa, &fp.avantDr})
        if (!role->empty()) covered.push_back(*role);
    return covered;
}

struct Fields {
    std::vector<std::string> units, cells, orientations;
    std::size_t longest() const { return std::max({units.size(), cells.size(), orientations.size()}); }
};

Fields splitAll(const LayoutStrings& s) {
    return {splitFields(s.units), splitFields(s.cells), splitFields(s.orientations)};
}

// Fields beyond the shortest list have no complete entry.
std::vector<LayoutEntry> entriesOf(const Fields& f) {
    const std::size_t count = std::min({f.units.size(), f.cells.size(), f.orientations.size()});
    std::vector<LayoutEntry> entries;
    entries.reserve(count);
    // An orientation other than "0" reads as left, an empty field included.
    for (std::size_t i = 0; i < count; ++i) entries.push_back({f.units[i], f.cells[i], f.orientations[i] != "0"});
    return entries;
}

bool anyClaimed(const std::vector<std::string>& cells, const std::vector<std::string>& claimed) {
    return std::any_of(cells.begin(), cells.end(), [&claimed](const std::string& c) {
        return std::find(claimed.begin(), claimed.end(), c) != claimed.end();
    });
}

}  // namespace

std::string LayoutReading::summary() const {
    if (refused)
        return "Saved layout refused: a list is longer than " + std::to_string(LayoutCodec::kMaxLength) + " characters";
    if (skipped() == 0) return "";
    return "Saved layout: " + std::to_string(skipped()) + " entries skipped (" + std::to_string(incomplete) +
           " incomplete, " + std::to_string(unknown) + " no such unit or cell, " + std::to_string(misfit) +
           " do not fit)";
}

LayoutStrings LayoutCodec::encode(const std::vector<LayoutEntry>& entries) {
    return {joinFields(entries, [](const LayoutEntry& e) { return e.unit; }),
            joinFields(entries, [](const LayoutEntry& e) { return e.cell; }),
            joinFields(entries, [](const LayoutEntry& e) { return std::string(e.left ? "1" : "0"); })};
}

bool LayoutCodec::tooLong(const LayoutStrings& s) {
    return std::max({s.units.size(), s.cells.size(), s.orientations.size()}) > kMaxLength;
}

std::vector<LayoutEntry> LayoutCodec::decode(const LayoutStrings& strings) {
    if (tooLong(strings)) return {};
    return entriesOf(splitAll(strings));
}

// On false, row and col may already be written: with side 9, "R3C12" sets 3 and 12 before the
// range test fails. The size test refuses trailing characters.
bool LayoutCodec::parseCell(const std::string& name, const LayoutBoard& board, int& row, int& col) {
    std::size_t at = 0;
    const bool read = readLetters(name, at, board.rowLetter) && readNumber(name, at, row) &&
                      readLetters(name, at, board.colLetter) && readNumber(name, at, col) && at == name.size();
    return read && row <= board.side && col <= board.side;
}

LayoutReading LayoutCodec::read(const LayoutStrings& strings, const LayoutBoard& board) {
    LayoutReading reading;
    if (tooLong(strings)) {
        reading.refused = true;
        return reading;
    }
    const Fields fields = splitAll(strings);
    const std::vector<LayoutEntry> entries = entriesOf(fields);
    // With 6 units, 6 cells and 4 orientations, 4 entries are formed and 2 count as incomplete.
    reading.incomplete = static_cast<int>(fields.longest() - entries.size());
    std::vector<std::string> claimed, kept;
    for (const LayoutEntry& entry : entries) {
        const auto size = board.unitSizes.find(entry.unit);
        int row = 0, col = 0;
        // The unit and cell are settled first because the footprint needs the unit's size and the
        // parsed row and column.
        if (size == board.unitSizes.end() || !parseCell(entry.cell, board, row, col)) {
            ++reading.unknown;
            continue;
        }
        const Footprint fp =
            Footprint::of(size->second, entry.left, board.rowLetter, row, board.colLetter, col, board.side);
        const std::vector<std::string> covered = coveredCells(entry, fp);
        const bool again = std::find(kept.begin(), kept.end(), entry.unit) != kept.end();
        if (!fp.fits || again || anyClaimed(covered, claimed)) {
            ++reading.misfit;
            continue;
        }
        // Cells and name are claimed only once the tests have passed, so a skipped entry blocks
        // neither its cells nor a later entry for the same unit.
        claimed.insert(claimed.end(), covered.begin(), covered.end());
        kept.push_back(entry.unit);
        reading.placed.push_back({entry, fp});
    }
    return reading;
}

BoardState LayoutCodec::toBoard(const LayoutReading& reading, const LayoutBoard& board) {
    BoardState state(board.side);
    for (const LayoutPlacement& placement : reading.placed) {
        std::vector<int> cells;
        for (const std::string& name : coveredCells(placement.entry, placement.footprint)) {
            int row = 0, col = 0;
            if (parseCell(name, board, row, col)) cells.push_back(state.index(row, col));
        }
        state.place(placement.entry.unit, cells);
    }
    return state;
}
