/*
 * Turns a unit's kind and orientation into the cells around its anchor. The shapes live in one
 * table, offsetsOf: of adds its offsets to the anchor and names the resulting cells, while steps
 * hands out the bare offsets, so both agree on shape and on role order.
 */
#include "battle/Footprint.h"

#include <array>

namespace {

struct Offset {
    int dRow = 0, dCol = 0;
    bool used = false;
};

// Offsets of the before, after, before-left and before-right cells from the anchor.
std::array<Offset, 4> offsetsOf(int cells, bool left) {
    const Offset none{};
    switch (cells) {
    case 2: return {none, left ? Offset{1, 0, true} : Offset{0, 1, true}, none, none};
    case 3:
        return left ? std::array<Offset, 4>{Offset{-1, 0, true}, Offset{1, 0, true}, none, none}
                    : std::array<Offset, 4>{Offset{0, -1, true}, Offset{0, 1, true}, none, none};
    // Kind 3 with two more cells, one on either side of the before cell.
    case 5:
        return left ? std::array<Offset, 4>{Offset{-1, 0, true}, Offset{1, 0, true}, Offset{-1, -1, true},
                                            Offset{-1, 1, true}}
                    : std::array<Offset, 4>{Offset{0, -1, true}, Offset{0, 1, true}, Offset{1, -1, true},
                                            Offset{-1, -1, true}};
    default: return {none, none, none, none};
    }
}

bool knownKind(int cells) { return cells == 1 || cells == 2 || cells == 3 || cells == 5; }

bool onBoard(int v, int n) { return v >= 1 && v <= n; }

}  // namespace

Footprint Footprint::of(int cells, bool leftOriented, const std::string& rowLetter, int row,
                        const std::string& colLetter, int col, int n) {
    Footprint fp;
    if (!knownKind(cells)) return fp;
    if (!onBoard(row, n) || !onBoard(col, n)) return fp;
    const auto offsets = offsetsOf(cells, leftOriented);
    // Same order as the array from offsetsOf, since index k pairs an offset with its name.
    std::array<std::string*, 4> roles{&fp.avant, &fp.apres, &fp.avantGa, &fp.avantDr};
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        if (!offsets[k].used) continue;
        const int r = row + offsets[k].dRow, c = col + offsets[k].dCol;
        // A fresh value drops names already written: kind 3, not left, on column 9 of 9 has its
        // before cell named when column 10 fails.
        if (!onBoard(r, n) || !onBoard(c, n)) return Footprint{};
        *roles[k] = rowLetter + std::to_string(r) + colLetter + std::to_string(c);
    }
    fp.fits = true;
    return fp;
}

std::vector<Footprint::Step> Footprint::steps(int cells, bool leftOriented) {
    if (!knownKind(cells)) return {};
    std::vector<Step> out{{0, 0}};
    for (const Offset& o : offsetsOf(cells, leftOriented))
        if (o.used) out.push_back({o.dRow, o.dCol});
    return out;
}
